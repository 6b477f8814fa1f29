// The cash book without windows: balances in day order read back through
// python3-dbf, amounts that do not fit, VAT, months, the spreadsheet
// import, the find and the period list's remembered choices.
#include "organiser/cash_book/cash_book_exchange.h"
#include "organiser/cash_book/cash_book_month.h"
#include "organiser/cash_book/cash_period_options.h"
#include "organiser/events/record_find.h"
#include "foundation/excel/import_rows.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/tables/period_tables.h"
#include "tests/organiser/money_books/money_fixture.h"

#include <QFileInfo>

#include <QThread>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Day and balance, the two fields the balance cases compare. The peer joins a row's fields with a
// bar, so one row reads as "01|100000".
const QStringList kDayBalance = {QStringLiteral("SLB01"), QStringLiteral("SLB13")};

// Shared ground for the cash book cases: one open month table and the record numbers of three
// known entries. A test opens a month, changes it through the organiser's own functions, closes
// the table and compares what python3-dbf then reads from the file.
class CashBookTest : public MoneyFolderTest {
 public:  // the cases below change the month through a reference
  // Days 01 (income 100,000), 03 (expense 30,000) and 02 (expense 20,000),
  // entered in that order, balances computed.
  void threeEntries(int month) {
    // The month must still be empty, since the expected lists in the tests name every row of the
    // file. Entering day 03 before day 02 makes file order differ from day order, so a balance
    // that wrongly ran in file order would show.
    openMonth(table, 2024, month);
    first = addEntry(table, "01", "매출", 100000, 0);
    third = addEntry(table, "03", "식대", 0, 30000);
    second = addEntry(table, "02", "교통비", 0, 20000);
    recalcCoinMonth(table);
  }

  // A month made before the balance took twelve places: its layout then.
  static void makeNineDigitBalanceMonth(int year, int month) {
    // This is a copy, so narrowing SLB13 leaves the shared layouts as they are for other callers.
    // It relies on the cash book month being the first layout in the list.
    QList<dbf::FieldDef> older = periodTableLayouts().front().fields;
    for (dbf::FieldDef& field : older)
      if (field.name == u"SLB13") field.width = 9;
    // The table is created directly and not through openMonth, so its folder has to be made first.
    ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/COIN")));
    dbf::Table::create(coinMonthFile(dataFolder(), {year, month}), older);
  }

  dbf::Table table;
  // Record numbers named after the day and not after the order of entry: after threeEntries, first
  // is record 1, third is record 2 and second is record 3. They stay 0 until threeEntries has run.
  qint64 first = 0, second = 0, third = 0;
};

// Each case starts from the same three entries, makes one change and lists the balances the file
// must then hold. Rows are listed in file order while the sums run by day: 100,000 on day 01,
// 80,000 after day 02 and 50,000 after day 03, which reads as 01, 03, 02.
TEST_F(CashBookTest, BalancesRunInDayOrderWithinEachMonth) {
  struct Case {
    const char* name;
    std::function<void(CashBookTest&)> change;
    QStringList expected;  // day|balance in file order
  };
  const QList<Case> cases = {
      {"computed in day order", [](CashBookTest&) {}, {"01|100000", "03|50000", "02|80000"}},
      {"a save on day 02 rewrites from the entry before it",
       [](CashBookTest& t) {
         // The entry before keeps whatever balance it holds.
         t.table.go(t.first);
         // The balance 7 is planted straight into the first entry, which no sum of the amounts
         // would give. The recompute from day 02 has to carry on from it: 7 - 10,000 = -9,993,
         // then -9,993 - 30,000 = -39,993 on day 03. A recompute of the whole month would put
         // 100,000 back.
         t.table.lockRecord();
         t.table.setNumber(u"SLB13", 7);
         t.table.unlockRecord();
         t.table.go(t.second);
         writeCoinEntry(t.table, {.day = "2", .item = "교통비", .expense = 10000});
         recalcCoinFromCurrent(t.table);
       },
       {"01|7", "03|-39993", "02|-9993"}},
      {"deleting the first entry recomputes from 0",
       [](CashBookTest& t) {
         // The table still stands on the deleted row when the recompute is called, so that row
         // serves as the starting point without being counted. Day 02 then begins at 0 - 20,000
         // and day 03 comes to -50,000.
         t.table.go(t.first);
         t.table.lockRecord();
         t.table.deleteRecord();
         t.table.unlockRecord();
         recalcCoinFromCurrent(t.table);
       },
       {"03|-50000", "02|-20000"}},
      {"an entry moved to a later day leaves the days it passed over",
       [](CashBookTest& t) {
         t.table.go(t.first);
         // Read before the write, because writeCoinEntry replaces SLB01. The recompute needs the
         // former day as well as the new one: days 02 and 03 lie between 01 and 07 and lose the
         // 100,000 they had counted, ending at -20,000 and -50,000, and day 07 comes to 50,000.
         const QString formerDay = t.table.text(u"SLB01");
         writeCoinEntry(t.table, {.day = "07", .item = "매출", .income = 100000});
         recalcCoinFromCurrent(t.table, formerDay);
       },
       {"07|50000", "03|-50000", "02|-20000"}},
      {"a new month starts from 0",
       [](CashBookTest& t) {
         // The fixture's table is switched to January 2025, so this case's 2024 month has to keep
         // its balances. The new month's own balance is checked after the loop.
         t.table.close();
         openMonth(t.table, 2025, 1);
         addEntry(t.table, "05", "잔돈", 5, 0);
         recalcCoinFromCurrent(t.table);
       },
       {"01|100000", "03|50000", "02|80000"}},
  };
  // Every case gets a month of its own, so no entries are left over from the case before. The
  // number is used as a calendar month, which leaves room for twelve cases.
  int month = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    threeEntries(month);
    c.change(*this);
    table.close();
    EXPECT_EQ(monthAsPeerReads(2024, month, kDayBalance), c.expected);
    ++month;
  }
  // The new month counts only its own 5. The 50,000 left at the end of the 2024 month is not
  // carried over.
  EXPECT_EQ(monthAsPeerReads(2025, 1, kDayBalance), QStringList{"05|5"});
}

// The recompute has to walk the entries by day, while the screen may be sorted by another field
// and stand on any row. Both the order and the row must be put back, or the user's list would jump
// after each save.
TEST_F(CashBookTest, TheRecomputeKeepsTheScreensOrderAndRow) {
  threeEntries(1);
  table.setOrder(table.orderOf(u"SLB03"));
  table.go(third);
  recalcCoinFromCurrent(table);
  EXPECT_EQ(table.orderTagName(), QStringLiteral("SLB03"));
  EXPECT_EQ(table.recNo(), third);
}

// Opened while no one else has it open, an older month takes the balance's
// twelve places, its entries kept, and a 999,999,999 expense balances; open
// elsewhere, it keeps its nine and a balance past them stops at its entry.
TEST_F(CashBookTest, AnOlderMonthTakesTheWideBalanceWhenNoOneElseHasItOpen) {
  // The file has to exist with the narrow balance before anything opens it, or openMonth would
  // create it in today's layout.
  makeNineDigitBalanceMonth(2024, 1);
  dbf::Table elsewhere;  // another PC's cash book on the month
  // Holding the month open here is what keeps openMonth from widening it, so the width read below
  // is still 9.
  xOpenCoinDB(dataFolder(), elsewhere, true, false, QStringLiteral("202401"));
  openMonth(table, 2024, 1);
  addEntry(table, "01", "큰돈", 999'999'999, 0, {{"SLB03", QStringLiteral("적요")}});
  addEntry(table, "02", "이자", 1, 0);
  addEntry(table, "03", "다음", 5, 0);
  EXPECT_EQ(table.fields().value(table.fieldIndex(u"SLB13")).width, 9);
  // The first balance, 999,999,999, just fills nine places. Adding the 1 of day 02 gives
  // 1,000,000,000, which needs ten, so the recompute throws and the message names that entry by
  // day and item.
  try {
    recalcCoinMonth(table);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_TRUE(failure.text().contains(QStringLiteral("02일 / 이자"))) << failure.text().toStdString();
  }
  table.close();
  // Day 01 keeps the balance written before the failure. Days 02 and 03 stay blank, as addEntry
  // stores no balance and the recompute never got past day 02.
  EXPECT_EQ(monthAsPeerReads(2024, 1, kDayBalance), (QStringList{"01|999999999", "02|", "03|"}));

  // With the other handle gone, the next open can widen the field, and the three entries must come
  // through with their texts and amounts unchanged.
  elsewhere.close();
  openMonth(table, 2024, 1);
  EXPECT_EQ(table.fields().value(table.fieldIndex(u"SLB13")).width, 12);
  addEntry(table, "04", "지출", 0, 999'999'999);
  addEntry(table, "05", "또 지출", 0, 999'999'999);
  recalcCoinMonth(table);
  table.close();
  // The sums go past nine places in both directions: 1,000,000,005 on day 03, minus 999,999,999
  // leaves 6 on day 04, and another 999,999,999 gives -999,999,993 on day 05, ten characters with
  // its sign.
  EXPECT_EQ(monthAsPeerReads(2024, 1, {"SLB01", "SLB02", "SLB03", "SLB11", "SLB12", "SLB13"}),
            (QStringList{"01|큰돈|적요|999999999|0|999999999", "02|이자||1|0|1000000000", "03|다음||5|0|1000000005",
                         "04|지출||0|999999999|6", "05|또 지출||0|999999999|-999999993"}));
}

// Two PCs open an older month at once: one widens it, held alone for a
// moment, and the other opens it once that moment is over.
TEST_F(CashBookTest, AMonthBeingWidenedElsewhereOpensOnceItIsDone) {
  makeNineDigitBalanceMonth(2024, 1);
  // Set by the other thread once it holds the file and polled by this one, so openMonth starts
  // while the exclusive hold is in force and not before it. It is captured by reference and must
  // outlive the thread, which the join below ensures.
  std::atomic<bool> held = false;
  std::thread otherPc([&] {
    dbf::Table alone;
    alone.setFolder(dataFolder() + QStringLiteral("/COIN"));
    alone.setTableName(QStringLiteral("DB202401.DBF"));
    alone.setExclusive(true);
    alone.open();
    held = true;
    // The hold ends when the local table is destroyed at the end of the thread. Until then
    // openMonth has to wait or try again, since a single attempt would meet the exclusive open.
    QThread::msleep(300);
  });
  while (!held) QThread::msleep(5);
  // An exception must not leave the test here: destroying a std::thread that has not been joined
  // ends the whole program, so a failure is recorded and the join still runs.
  EXPECT_NO_THROW(openMonth(table, 2024, 1));
  otherPc.join();
  EXPECT_TRUE(table.isOpen());
}

// The answer is the label of the amount that is too wide, or an empty string when all fit. A minus
// sign takes a place: income and expense have nine, so 999,999,999 and -99,999,999 fit while
// -100,000,000 does not. VAT has eight, so 99,999,999 is its largest.
TEST_F(CashBookTest, AmountsThatDoNotFitTheirFieldsAreNamed) {
  openMonth(table, 2024, 1);
  EXPECT_EQ(coinAmountThatDoesNotFit(table, {.income = 999'999'999, .expense = -99'999'999, .vatAmount = 99'999'999}),
            QString());
  EXPECT_EQ(coinAmountThatDoesNotFit(table, {.income = 1'000'000'000}), QStringLiteral("수입액"));
  EXPECT_EQ(coinAmountThatDoesNotFit(table, {.expense = -100'000'000}), QStringLiteral("지출액"));
  EXPECT_EQ(coinAmountThatDoesNotFit(table, {.vatAmount = 100'000'000}), QStringLiteral("부가세"));
}

// The VAT is the eleventh part contained in a gross amount, taken from whichever of the two
// amounts is filled: 11,000 gives 1,000, and 10,000 / 11 = 909.09 gives 909. Without the VAT flag
// it is 0. Kinds are told from amounts as displayed, with padding and thousands commas, and days
// are padded to two digits so that they sort as text.
TEST_F(CashBookTest, VatKindAndDay) {
  EXPECT_EQ(coinVatOf(true, 0, 11000), 1000);
  EXPECT_EQ(coinVatOf(true, 22000, 0), 2000);
  EXPECT_EQ(coinVatOf(false, 22000, 0), 0);
  EXPECT_EQ(coinVatOf(true, 10000, 0), 909);
  EXPECT_EQ(coinKindOf(QStringLiteral("         0")), QStringLiteral("수입"));
  EXPECT_EQ(coinKindOf(QStringLiteral(" 30,000")), QStringLiteral("지출"));
  EXPECT_EQ(coinDay(QStringLiteral(" 5")), QStringLiteral("05"));
}

TEST_F(CashBookTest, MonthsWrapAtTheYearAndOpenCreatesTheFile) {
  // The extra parentheses are needed because the preprocessor would otherwise split the macro's
  // arguments at the comma inside the braces.
  EXPECT_EQ((CoinMonth{2024, 1}.previous()), (CoinMonth{2023, 12}));
  EXPECT_EQ((CoinMonth{2023, 12}.next()), (CoinMonth{2024, 1}));
  EXPECT_EQ((CoinMonth{2024, 3}.period()), QStringLiteral("202403"));
  EXPECT_FALSE(QFileInfo::exists(coinMonthFile(dataFolder(), {2023, 12})));
  openMonth(table, 2023, 12);
  EXPECT_TRUE(QFileInfo::exists(dataFolder() + QStringLiteral("/COIN/DB202312.DBF")));
  EXPECT_TRUE(table.eof());
}

// The answers are N for an appended row, D for one already there, E for a row without day and
// item, and X followed by a reason for a refused one. Matching looks only at entries from before
// the import began, so two alike rows of one sheet are both appended.
TEST_F(CashBookTest, AnImportFindsTheEntriesThatWereThereBeforeItAndKeepsEveryOtherRow) {
  openMonth(table, 2024, 1);
  table.setOrder(table.orderOf(u"SLB02"));
  // day, item, remark, expense, income, balance, VAT, other, note, VAT mark
  const QList<QStringList> sheet = {
      {"1", " 매출 ", "짧은 비고", "0", "100,000", "100,000", "0", "기타", "첫 줄\n둘째 줄", "VAT"},
      // Two rows of one item, remark and day: neither stands for the other.
      {"05", "교통비", "", "1,000", "0", "99000", "0", "", ""},
      {"05", "교통비", "", "2,000", "0", "97000", "0", "", ""},
  };
  TSLCoinImport first(table, {2024, 1});
  for (const QStringList& row : sheet) EXPECT_EQ(first.ImportRow(QStringLiteral("skip"), row), QStringLiteral("N"));
  first.finish();

  // A new import object takes the rows just written as existing ones, so the same sheet now yields
  // only duplicates.
  TSLCoinImport again(table, {2024, 1});
  for (const QStringList& row : sheet) EXPECT_EQ(again.ImportRow(QStringLiteral("skip"), row), QStringLiteral("D"));
  // Only the expense differs, and even in "over" mode that makes it another entry. Its balance
  // cell still says 97000, yet the file ends at 100,000 - 1,000 - 2,000 - 3,000 = 94,000, so the
  // import computes balances and does not take them from the sheet.
  QStringList changed = sheet[2];
  changed[3] = QStringLiteral("3000");
  EXPECT_EQ(again.ImportRow(QStringLiteral("over"), changed), QStringLiteral("N")) << "another entry: appended";
  EXPECT_EQ(again.ImportRow(QStringLiteral("skip"), {"", " ", "비고만", "5"}), QStringLiteral("E"));
  struct Refused {
    QStringList cells;
    const char* reason;
  };
  // Refused rows must leave nothing behind, which the final row list confirms. These rows also
  // stop after four or five cells, so missing trailing cells have to be accepted.
  for (const Refused& refused : QList<Refused>{{{"03", "큰돈", "", "0", "1,000,000,000"}, "9자리"},
                                               {{"03", "큰돈", "", "0", "9,999,999,999"}, "9자리"},
                                               {{"03", "글자", "", "abc"}, "금액이 아닙니다"},
                                               {{"03", "소수", "", "1.5"}, "원 단위"}}) {
    const QString answer = again.ImportRow(QStringLiteral("skip"), refused.cells);
    EXPECT_TRUE(answer.startsWith(u'X') && answer.contains(QString::fromUtf8(refused.reason))) << answer.toStdString();
  }
  again.finish();
  // Order 0 is file order, so the top row is the first one imported. Its note came with bare line
  // feeds and is stored with CR LF.
  table.setOrder(0);
  table.goTop();
  EXPECT_EQ(table.text(u"SLB09"), QStringLiteral("첫 줄\r\n둘째 줄"));
  table.close();
  EXPECT_EQ(monthAsPeerReads(2024, 1, {"SLB01", "SLB02", "SLB03", "SLB12", "SLB11", "SLB13", "SLB05"}),
            (QStringList{"01|매출|짧은 비고|0|100000|100000|VAT", "05|교통비||1000|0|99000|", "05|교통비||2000|0|97000|",
                         "05|교통비||3000|0|94000|"}));
}

// A round trip in two parts: importing the export over the same month must find every entry, and
// importing it into the emptied month must rebuild them all. The VAT mark, the multi-line note and
// two entries that differ only in their note are what could get lost.
TEST_F(CashBookTest, AnExportImportedAgainChangesNothingAndKeepsTheVatMark) {
  threeEntries(1);
  table.go(first);
  table.lockRecord();
  table.setText(u"SLB03", u"짧은 비고");
  table.setText(u"SLB05", u"VAT");
  table.setText(u"SLB09", u"메모 첫줄\r\n둘째줄");
  table.unlockRecord();
  // A second entry equal to the third but for its note.
  addEntry(table, "02", "교통비", 0, 20000, {{"SLB09", "다른 메모"}});
  recalcCoinMonth(table);
  QList<int> all;
  for (int i = 0; i < coinExchangeColumns().size(); ++i) all << i;
  const ExportRows exported = tableExportRows(table, coinExchangeColumns(), all, {}, {});
  // One heading row and the four entries.
  ASSERT_EQ(exported.rows.size(), 5);
  table.setOrder(table.orderOf(u"SLB02"));
  TSLCoinImport import(table, {2024, 1});
  const ImportCounts counts =
      importRows(exported.rows, QStringLiteral("skip"),
                 [&import](const QString& mode, const QStringList& cells) { return import.ImportRow(mode, cells); });
  EXPECT_EQ(counts.existing, 4);
  EXPECT_EQ(counts.processed(), 0);
  EXPECT_EQ(table.recordCount(), 4);

  // Into an emptied month, every entry comes back as it was.
  const QStringList fields = {"SLB01", "SLB02", "SLB03", "SLB05", "SLB11", "SLB12", "SLB13"};
  // The notes are read through the table, so this has to run while it is open. It walks in file
  // order and then returns to the SLB02 order the imports are run with. Sorting makes the
  // comparison independent of where the rows land.
  const auto notes = [this] {
    QStringList texts;
    table.setOrder(0);
    for (table.goTop(); !table.eof(); table.skip()) texts << table.text(u"SLB09");
    table.setOrder(table.orderOf(u"SLB02"));
    texts.sort();
    return texts;
  };
  const QStringList notesBefore = notes();
  table.close();
  QStringList before = monthAsPeerReads(2024, 1, fields);
  before.sort();
  openMonth(table, 2024, 1);
  table.setOrder(table.orderOf(u"SLB02"));
  TSLCoinImport replacing(table, {2024, 1});
  // The import object was built on the table before its rows were replaced, so it is told through
  // setReplaced which table to work on, and finish is handed over to run as part of the
  // replacement.
  const ImportCounts replaced = importRowsReplacing(
      table, gridRows(exported.rows),
      [&replacing](const QString& mode, const QStringList& cells) { return replacing.ImportRow(mode, cells); },
      {.replacing = [&replacing](dbf::Table* replaced) { replacing.setReplaced(replaced); },
       .finish = [&replacing] { replacing.finish(); }});
  EXPECT_EQ(replaced.processed(), 4);
  EXPECT_EQ(notes(), notesBefore);
  table.close();
  QStringList after = monthAsPeerReads(2024, 1, fields);
  after.sort();
  EXPECT_EQ(after, before);
}

// The haystack is item and remark joined with the item's padding kept, so a whole match has to
// include the blanks: "abc" alone fails, while "abc" padded to twelve places and followed by the
// remark succeeds.
TEST_F(CashBookTest, FindMatchesTheWholeHaystackOrPartOfIt) {
  openMonth(table, 2024, 1);
  addEntry(table, "01", "abc", 1, 0, {{"SLB03", "메모"}});
  // This local hides the fixture's member of the same name.
  const qint64 second = addEntry(table, "02", "ABC", 1, 0, {{"SLB03", "다른"}});
  const RecordHaystack haystack = [](const dbf::Table& t) { return t.text(u"SLB02") + t.text(u"SLB03"); };
  struct Case {
    const char* text;
    RecordFindOptions options;
    // Record numbers in a DBF table start at 1, so 0 is free to mean that nothing was found.
    qint64 expected;  // 0: none
  };
  const QList<Case> cases = {
      {"ABC", {.caseMatters = false, .substring = true}, 1},
      {"ABC", {.caseMatters = true, .substring = true}, second},
      {"abc", {.caseMatters = false, .substring = false}, 0},
      {"abc         메모", {.caseMatters = true, .substring = false}, 1},
      {" 다른 ", {.substring = true}, second},
      {"없는", {.substring = true}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const bool found = findNextRecord(table, QString::fromUtf8(c.text), c.options, haystack);
    EXPECT_EQ(found, c.expected != 0);
    EXPECT_EQ(found ? table.recNo() : 0, c.expected);
  }
  // From the current row on, the next match follows the one found.
  table.go(1);
  EXPECT_TRUE(findNextRecord(table, QStringLiteral("abc"), {.substring = true, .fromStart = false}, haystack));
  EXPECT_EQ(table.recNo(), second);
  EXPECT_FALSE(findNextRecord(table, QStringLiteral("abc"), {.substring = true, .fromStart = false}, haystack));
  EXPECT_TRUE(table.eof());
}

TEST_F(CashBookTest, ThePeriodListsChoicesAreRemembered) {
  // Read before anything is written, as this checks the defaults. In the item and remark boxes "_"
  // stands for no restriction, and cashScopeFilter turns it into an empty filter even with blanks
  // around it.
  const CashScopeMemory fresh = readCashScopeMemory();
  EXPECT_TRUE(fresh.noItemTotals && fresh.noRemarkTotals && fresh.noBalance);
  EXPECT_EQ(fresh.vat, QStringLiteral("1"));
  EXPECT_EQ(fresh.itemBox, QStringLiteral("_"));
  writeCashScopeMemory({.noItemTotals = false, .noRemarkTotals = true, .noBalance = false, .vat = "3",
                        .itemBox = "교통비", .remarkBox = "_"});
  const CashScopeMemory read = readCashScopeMemory();
  EXPECT_FALSE(read.noItemTotals);
  EXPECT_TRUE(read.noRemarkTotals);
  EXPECT_FALSE(read.noBalance);
  EXPECT_EQ(read.vat, QStringLiteral("3"));
  EXPECT_EQ(read.itemBox, QStringLiteral("교통비"));
  EXPECT_EQ(cashScopeFilter(read.remarkBox), QString());
  EXPECT_EQ(cashScopeFilter(QStringLiteral(" _ ")), QString());
  EXPECT_EQ(cashScopeFilter(read.itemBox), QStringLiteral("교통비"));
}

}  // namespace
