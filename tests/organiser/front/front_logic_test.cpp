// The consultation log without windows: an entry's fields and search key,
// the new entry's defaults, the width, the filters over a real table
// (quotes and "$" in the texts), the multi-condition filter's keys, the
// spreadsheet import and the bulk delete.
#include "organiser/front/front_bulk_delete.h"
#include "organiser/front/front_entries.h"
#include "organiser/front/front_exchange.h"
#include "foundation/excel/import_rows.h"
#include "organiser/front/front_filters.h"
#include "organiser/front/front_settings.h"
#include "organiser/exchange/sheet_cells.h"
#include "placement/filters/scope_expression.h"
#include "placement/filters/scope_memory.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"
#include "tests/organiser/front/front_fixture.h"

#include <QFile>

namespace {

using namespace Qt::StringLiterals;

// The helpers open the log anew for each question. The answer therefore comes from the rows as
// stored, and no filter or position of an earlier query carries over.
class FrontLogicTest : public FrontFolderTest {
 protected:
  // The customers (SLFRONT04) of the rows filter selects.
  static QStringList customersOf(const QString& filter) {
    // With the filter set, goTop and skip stop at matching rows alone. The names are trimmed
    // because a field is filled up with blanks to its width.
    dbf::Table table;
    openLog(table);
    table.setFilter(filter);
    QStringList customers;
    for (table.goTop(); !table.eof(); table.skip()) customers << table.text(u"SLFRONT04").trimmed();
    return customers;
  }

  // The quick search's filter, made on a cursor of its own.
  static QString seek(FrontSeekScope scope, const QString& text, const QString& viewFilter) {
    // The memo scope is searched row by row and so moves a cursor. This table exists for that
    // purpose and ends with the call; just the filter's text is handed on.
    dbf::Table table;
    openLog(table);
    return frontSeekFilter(scope, text, viewFilter, table);
  }
};

// The key is customer, subject and phone run together, then a comma, then the mobile. Blanks and
// dashes go, other signs such as "/" stay, so "02  -555-0001" becomes "025550001". The comma is
// there even without a mobile, and it keeps the digits of the two numbers from forming a match
// across the join.
TEST(FrontEntryTest, TheSearchKeyJoinsTheFourTextsWithoutBlanksOrDashes) {
  const struct {
    const char* customer;
    const char* subject;
    const char* phone;
    const char* mobile;
    const char* key;
  } cases[] = {
      {"홍 길동 / 구직", "이력서 문의", "02  -555-0001", "010-1234-5678", "홍길동/구직이력서문의025550001,01012345678"},
      {"김철수", "", "", "", "김철수,"},
      {"", "방문 상담", "031 -777-0000", "", "방문상담0317770000,"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(frontSearchKey(QString::fromUtf8(c.customer), QString::fromUtf8(c.subject), QString::fromUtf8(c.phone),
                             QString::fromUtf8(c.mobile)),
              QString::fromUtf8(c.key))
        << c.customer;
}

// Covers the three origins of a new entry: no caller, a mobile caller and a caller with an area
// number.
TEST(FrontEntryTest, ANewEntryTakesTheCallersNumberByItsPrefix) {
  // A fixed moment makes date and time predictable. The seconds are dropped and not rounded:
  // 09:07:30 gives "09:07".
  const QDateTime now(QDate(2024, 3, 5), QTime(9, 7, 30));
  const FrontEntry plain = newFrontEntry({}, QStringLiteral("김상담"), now);
  EXPECT_EQ(plain.date, QStringLiteral("2024.03.05"));
  EXPECT_EQ(plain.time, QStringLiteral("09:07"));
  EXPECT_EQ(plain.counsellor, QStringLiteral("김상담"));
  EXPECT_EQ(plain.mobile, QStringLiteral("01"));
  EXPECT_TRUE(plain.phone.isEmpty());
  EXPECT_TRUE(plain.customerNo.isEmpty());

  const FrontCaller mobileCaller{QStringLiteral("010-2345-6789"), QStringLiteral("이영희"), QStringLiteral("        17")};
  const FrontEntry mobile = newFrontEntry(mobileCaller, QStringLiteral("김상담"), now);
  EXPECT_EQ(mobile.mobile, mobileCaller.number);
  EXPECT_TRUE(mobile.phone.isEmpty());
  EXPECT_EQ(mobile.customer, QStringLiteral("이영희"));
  EXPECT_EQ(mobile.customerNo, mobileCaller.customerNo);

  // A caller known by number alone: the prefix "02" sends it to the phone, and the mobile keeps
  // its "01" pre-fill.
  const FrontEntry fixed = newFrontEntry({QStringLiteral("02  -555-0001"), {}, {}}, QString(), now);
  EXPECT_EQ(fixed.phone, QStringLiteral("02  -555-0001"));
  EXPECT_EQ(fixed.mobile, QStringLiteral("01"));
}

TEST(FrontEntryTest, TheWindowWidthIsClampedToItsRange) {
  // Blanks around the number do not matter, both limits belong to the range, and a text that is
  // empty or no number gives the lower limit, 1022.
  const QList<std::pair<const char*, int>> cases = {{"900", 1022}, {"1300", 1154}, {"1100", 1100}, {" 1022 ", 1022},
                                                    {"1154", 1154}, {"", 1022},     {"abc", 1022}};
  for (const auto& [stored, width] : cases) EXPECT_EQ(frontWindowWidth(QLatin1String(stored)), width) << stored;
  // 3 March 2024 was a Sunday, hence "일" after the slash.
  EXPECT_EQ(frontClockPrefix(QDate(2024, 3, 3)), QStringLiteral("【 2024.03.03/일 】 "));
}

TEST_F(FrontLogicTest, AWrittenEntryIsReadBackAndByThePeer) {
  FrontEntry entry = newFrontEntry({}, QStringLiteral("김상담"), QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  entry.customer = QStringLiteral("홍 길동");
  entry.subject = QStringLiteral("구인 문의");
  entry.phone = QStringLiteral("02  -555-0001");
  entry.mobile = QStringLiteral("010-1234-5678");
  // The further texts count from 0, so index 4 is the fifth. It is stored in SLFRONT16, as the
  // peer's reading below shows.
  entry.further[4] = QStringLiteral("다섯째");
  entry.done = true;
  entry.memo = QStringLiteral("첫째 줄\r\n둘째 줄");
  {
    // Lives in a block of its own, so the table is gone before the peer opens the same file.
    dbf::Table table;
    openLog(table);
    table.append();
    writeFrontEntry(table, entry);
    // The commit comes before the unlock, so another PC cannot get hold of the row while its
    // fields are still unwritten.
    table.commit();
    table.unlockRecord();
    // Read back as the panel shows it: the texts trimmed, the rest as kept.
    FrontEntry back = readFrontEntry(table);
    // The phone comes back with the blank that fills its field of 14 places, and an unset customer
    // number as ten blanks.
    EXPECT_EQ(back.phone, QStringLiteral("02  -555-0001 "));
    EXPECT_EQ(back.customerNo, QString(10, u' '));
    // The next five fields come back with their padding or mask and would differ from what was
    // typed. They are set to the typed values, so the comparison covers the rest of the entry.
    back.phone = entry.phone;
    back.mobile = entry.mobile;
    back.customerNo = entry.customerNo;
    back.doneDate = entry.doneDate;
    back.doneTime = entry.doneTime;
    EXPECT_EQ(back, entry);
  }
  const auto rows = entriesAsPeerReads();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]["SLFRONT65"], QStringLiteral("홍길동구인문의025550001,01012345678"));
  EXPECT_EQ(rows[0]["SLFRONT77"], QStringLiteral("완료"));
  EXPECT_EQ(rows[0]["SLFRONT99"], QStringLiteral("good"));
  EXPECT_EQ(rows[0]["SLFRONT16"], QStringLiteral("다섯째"));
  EXPECT_EQ(rows[0]["SLFRONT10"], QString());
  EXPECT_EQ(memoOf(1), QStringLiteral("첫째 줄\r\n둘째 줄"));
}

// Each customer holds a character that has a meaning in a filter expression: the two quotes, the
// closing bracket, and "$", the operator for "contained in". The texts must reach the engine as
// plain text and find their own row.
TEST_F(FrontLogicTest, SearchTextsWithQuotesAndDollarsFindTheirRowsOrSayWhy) {
  const QStringList customers = {QStringLiteral("say \"hi\""), QStringLiteral("O'Brien"), QStringLiteral("a]b"),
                                 QStringLiteral("US$5"), QStringLiteral("\"both' kinds")};
  // Customer, key and memo of a row carry the same text, so the key search and the memo search can
  // be held against each other.
  for (int i = 0; i < customers.size(); ++i)
    addEntry(QStringLiteral("2024.03.0%1").arg(i + 1), QStringLiteral("10:00"), QStringLiteral("김상담"),
             {{"SLFRONT04", customers[i]}, {"SLFRONT65", frontSearchKey(customers[i], {}, {}, {})},
              {"SLFRONT88", QStringLiteral("메모 ") + customers[i]}});
  for (const QString& text : {QStringLiteral("\"hi\""), QStringLiteral("O'B"), QStringLiteral("]"),
                              QStringLiteral("$5"), QStringLiteral("both'")}) {
    const QStringList found = customersOf(seek(FrontSeekScope::CustomerPhoneSubject, text, {}));
    // Each search text occurs in one customer alone, so more than one hit would mean that the text
    // was read as part of the expression.
    EXPECT_EQ(found.size(), 1) << text.toStdString();
    EXPECT_TRUE(!found.isEmpty() && found[0].contains(QString(text).remove(u' '))) << text.toStdString();
    // The memo holds the same texts; it is searched row by row.
    EXPECT_EQ(customersOf(seek(FrontSeekScope::Memo, text, {})), found) << text.toStdString();
  }
  // A text with all three quote characters cannot be a literal: the
  // quoting says why, no filter is made.
  for (const auto scope : {FrontSeekScope::CustomerPhoneSubject, FrontSeekScope::Date, FrontSeekScope::Counsellor})
    EXPECT_THROW(seek(scope, QStringLiteral("\"']"), {}), Failure);
  // The history filter quotes its value by the same rule, so it refuses this text as well.
  EXPECT_THROW(sameCustomerFilter(QStringLiteral("\"']")), Failure);
}

TEST_F(FrontLogicTest, TheQuickSearchKeepsTheViewAndIgnoresBlanksAndDashes) {
  addEntry("2024.03.01", "10:00", "김상담", {{"SLFRONT04", "홍길동"}, {"SLFRONT65", "홍길동이력서01012345678"}});
  addEntry("2024.03.02", "10:00", "박 상담", {{"SLFRONT04", "홍길동"}, {"SLFRONT65", "홍길동면접01012345678"},
                                              {"SLFRONT77", "완료"}});
  addEntry("2024.04.02", "11:00", "김상담", {{"SLFRONT04", "이영희"}, {"SLFRONT65", "이영희,"}});
  // The search text is cleaned like the key: "홍 길-동" becomes "홍길동", which two of the three keys
  // contain.
  EXPECT_EQ(customersOf(seek(FrontSeekScope::CustomerPhoneSubject, QStringLiteral("홍 길-동"), {})).size(), 2);
  // "0101234" is in the keys of the first two rows, but the second alone is done. The view's
  // filter is joined to the search and not replaced by it.
  EXPECT_EQ(customersOf(seek(FrontSeekScope::CustomerPhoneSubject, QStringLiteral("010-1234"),
                                        frontViewFilter(FrontView::Done))),
            QStringList{QStringLiteral("홍길동")});
  // Part of a date is enough: without its outer blanks the text is "2024.03" and selects the two
  // rows of March.
  EXPECT_EQ(customersOf(seek(FrontSeekScope::Date, QStringLiteral(" 2024.03 "), {})).size(), 2);
  EXPECT_EQ(customersOf(seek(FrontSeekScope::Counsellor, QStringLiteral("박상담"), {})).size(), 0)
      << "the blanks of the text go, the field's stay";
  EXPECT_EQ(customersOf(seek(FrontSeekScope::Counsellor, QStringLiteral("김 상담"), {})).size(), 2);
  EXPECT_EQ(customersOf(frontViewFilter(FrontView::Open)).size(), 2);
  // Without a hit the filter must be one that selects nothing. An empty filter would show all
  // three rows instead.
  EXPECT_EQ(customersOf(seek(FrontSeekScope::Memo, QStringLiteral("없는 글"), {})), QStringList());
}

TEST_F(FrontLogicTest, HistoryFiltersMatchTheNumberAndNeverABlankOne) {
  addEntry("2024.03.01", "10:00", "김", {{"SLFRONT04", "A"}, {"SLFRONT10", "        17"}, {"SLFRONT12", "010-1234-5678"}});
  // A number that contains 17 without being 17. It guards against a filter that compares part of
  // the field.
  addEntry("2024.03.02", "10:00", "김", {{"SLFRONT04", "B"}, {"SLFRONT10", "       170"}});
  addEntry("2024.03.03", "10:00", "김", {{"SLFRONT04", "C"}, {"SLFRONT10", "        17"}, {"SLFRONT05", "02  -555-0001"}});
  addEntry("2024.03.04", "10:00", "김", {{"SLFRONT04", "D"}});
  EXPECT_EQ(customersOf(sameCustomerFilter(QStringLiteral("        17"))), QStringList({"A", "C"}));
  // A blank phone does not select every row without a phone.
  EXPECT_EQ(customersOf(samePhoneFilter(QString(), QStringLiteral("010-1234-5678"))), QStringList({"A"}));
  // "01" is the pre-fill and not a number, so it adds no condition; the phone alone finds C.
  EXPECT_EQ(customersOf(samePhoneFilter(QStringLiteral("02  -555-0001"), QStringLiteral("01"))), QStringList({"C"}));
  // Either number is enough. Six digits pass although the phone is empty, while four digits and a
  // blank phone do not, which is when the screen refuses the view.
  EXPECT_TRUE(isSearchablePhone(QString(), QStringLiteral("010-123")));
  EXPECT_FALSE(isSearchablePhone(QStringLiteral("  "), QStringLiteral("01-23 ")));
}

TEST_F(FrontLogicTest, TheMultiConditionFilterKeepsItsKeysAndQuotesItsValues) {
  // One value for each condition, in the scope's order, with those not set left unticked. Index 0
  // is the date, index 2 the customer.
  QList<ScopeValue> values(frontScope().conditions.size());
  values[0] = {true, QStringLiteral("2024.03.01"), QStringLiteral("2024.03.31")};
  // The "_" does not act as an upper limit here. "Smith" sorts between "O" and "_" and would
  // otherwise be selected below.
  values[2] = {true, QStringLiteral("O'Brien \"Jr\""), QStringLiteral("_")};
  writeScopeValues(frontScope(), values);
  const QString file = perPcSettingsFile(QStringLiteral("SLFRONT.INI"));
  EXPECT_EQ(ini::readValue(file, QStringLiteral("SLFront"), QStringLiteral("CF01"), {}), QStringLiteral("Y"));
  EXPECT_EQ(ini::readValue(file, QStringLiteral("SLFront"), QStringLiteral("TF01"), {}), QStringLiteral("2024.03.31"));
  // A condition without a tick is written too, as "N", so a tick from an earlier use does not
  // survive in the file.
  EXPECT_EQ(ini::readValue(file, QStringLiteral("SLFront"), QStringLiteral("CF88"), {}), QStringLiteral("N"));
  const QList<ScopeValue> read = readScopeValues(frontScope());
  EXPECT_EQ(read[0], values[0]);
  EXPECT_EQ(read[2], values[2]);

  // Of the three rows the second fails on the date and the third on the customer, so each
  // condition has a row that it alone keeps out.
  addEntry("2024.03.05", "10:00", "김", {{"SLFRONT04", "O'Brien \"Jr\" 외"}});
  addEntry("2024.04.05", "10:00", "김", {{"SLFRONT04", "O'Brien \"Jr\""}});
  addEntry("2024.03.06", "10:00", "김", {{"SLFRONT04", "Smith"}});
  const QString expression = scopeExpression(frontScope(), values);
  EXPECT_TRUE(expression.startsWith(QStringLiteral(" ( SLFRONT01 >= \"2024.03.01\" )"))) << expression.toStdString();
  EXPECT_EQ(customersOf(expression), QStringList{QStringLiteral("O'Brien \"Jr\" 외")});
  // No tick gives ".T." and not an empty text, so the result can be used as an expression as it
  // stands.
  EXPECT_EQ(scopeExpression(frontScope(), QList<ScopeValue>(frontScope().conditions.size())), QStringLiteral(".T."));
}

// Holds the log open for the whole test, with an importer that points at the table. A test must
// close the table before the peer reads the file. The table is declared first, so it outlives the
// importer's pointer to it.
class FrontImportTest : public FrontFolderTest {
 protected:
  void SetUp() override {
    FrontFolderTest::SetUp();
    openLog(table);
    // Found through the field's name, so the tests do not depend on the position of the date order
    // in the index.
    table.setOrder(table.orderOf(u"SLFRONT01"));
    importer.Table = &table;
  }

  static QStringList exportCaptions() {
    QStringList captions;
    for (const ExportField& column : frontExchangeColumns()) captions << column.caption;
    return captions;
  }

  dbf::Table table;
  FrontRowImporter importer;
};

// Sends one full row through the three answers "N" for new, "D" for already there and "E" for a
// row without a date, then through refusals beginning with "X". One row may be stored at the end.
TEST_F(FrontImportTest, RowsAreWrittenAsASaveWritesThemAndSkippedWhenTheyExist) {
  // The 18 cells follow the export's columns: 0 date, 1 time, 2 counsellor, 3 customer number, 4
  // customer, 5 phone, 6 mobile, 7 subject, 14 time of handling, 16 done, 17 memo.
  QStringList cells(18);
  cells[0] = QStringLiteral("2024-3-5");
  cells[1] = QStringLiteral("\"09:30\"");
  cells[2] = QStringLiteral(" 김상담 ");
  cells[3] = QStringLiteral("17");
  cells[4] = QStringLiteral("홍 길동");
  // Bare digits are brought into the stored form: "025550001" becomes "02  -555-0001". The
  // full-width mobile below ends up as ordinary digits in the search key.
  cells[5] = QStringLiteral("025550001");
  cells[6] = QStringLiteral("０１０１２３４５６７８");  // full-width digits
  cells[7] = QStringLiteral("구인 문의");
  cells[14] = QStringLiteral("\"11:00");
  cells[16] = QStringLiteral("완료");
  cells[17] = QStringLiteral("첫째\n둘째");
  EXPECT_EQ(importer.ImportRow(QStringLiteral("skip"), cells), QStringLiteral("N"));
  // A second importer has no memory of the first, so its "D" must come from looking into the
  // table.
  FrontRowImporter next;
  next.Table = &table;
  EXPECT_EQ(next.ImportRow(QStringLiteral("skip"), cells), QStringLiteral("D"));
  QStringList blank(18);
  blank[4] = QStringLiteral("날짜 없는 행");
  EXPECT_EQ(next.ImportRow(QStringLiteral("over"), blank), QStringLiteral("E"));
  // A date no day of the calendar, a time no time of a day: refused, named.
  for (const auto& [column, cell] : {std::pair{0, "2025.13.45"}, std::pair{0, "abc"}, std::pair{1, "25:61"},
                                     std::pair{14, "9:3"}}) {
    // Each round spoils one cell of a row that is otherwise in the log already. A bad time in
    // column 14 must give "X" and not "D", so the cells are checked before the row is looked up.
    QStringList wrong = cells;
    wrong[column] = QString::fromUtf8(cell);
    const QString answer = next.ImportRow(QStringLiteral("skip"), wrong);
    EXPECT_TRUE(answer.startsWith(QStringLiteral("X"))) << cell;
    EXPECT_TRUE(answer.contains(QString::fromUtf8(cell))) << answer.toStdString();
  }
  table.close();

  const auto rows = entriesAsPeerReads();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]["SLFRONT01"], QStringLiteral("2024.03.05"));
  EXPECT_EQ(rows[0]["SLFRONT02"], QStringLiteral("09:30"));
  EXPECT_EQ(rows[0]["SLFRONT03"], QStringLiteral("김상담"));
  EXPECT_EQ(rows[0]["SLFRONT08"], QStringLiteral("11:00"));
  EXPECT_EQ(rows[0]["SLFRONT10"], QStringLiteral("17"));
  EXPECT_EQ(rows[0]["SLFRONT06"], QStringLiteral("구인 문의"));
  EXPECT_EQ(rows[0]["SLFRONT05"], QStringLiteral("02  -555-0001"));
  EXPECT_EQ(memoOf(1), QStringLiteral("첫째\r\n둘째"));
  // Found by the quick search's first scope at once; not marked as saved
  // on the log.
  EXPECT_EQ(rows[0]["SLFRONT65"], QStringLiteral("홍길동구인문의025550001,01012345678"));
  EXPECT_EQ(rows[0]["SLFRONT99"], QString());
}

// A time cell as people and sheets write it, stored "HH:MM", or refused.
TEST(SheetCells, ATimeIsATimeOfADayOrNothing) {
  // An empty text means that the cell holds no time, nullopt that it is refused. The hour may have
  // one digit, the minutes need two. A number is a part of a day: 0.395833 times 1440 minutes is
  // about 570, which is 09:30. 0.99999 would round up to 24:00 and is held at 23:59, while 1.5 is
  // more than a day and is refused.
  const struct {
    const char* cell;
    std::optional<QString> time;
  } cases[] = {
      {"09:30", u"09:30"_s},     {"\"09:30\"", u"09:30"_s}, {"\"11:00", u"11:00"_s}, {"9:05", u"09:05"_s},
      {"09:30:00", u"09:30"_s},  {"0.395833", u"09:30"_s},  {"0", u"00:00"_s},      {"  :  ", u""_s},
      {"", u""_s},               {"25:61", std::nullopt},  {"24:00", std::nullopt}, {"9:3", std::nullopt},
      {"9시", std::nullopt},     {"1.5", std::nullopt},    {"0.99999", u"23:59"_s},
  };
  for (const auto& c : cases) EXPECT_EQ(sheetTime(QString::fromUtf8(c.cell)), c.time) << c.cell;
}

TEST_F(FrontImportTest, TheExportsCaptionRowMapsItsColumns) {
  // The user kept four columns, in another order.
  importer.setCaptionRow({QStringLiteral("상담내용"), QStringLiteral("상담일자"), QStringLiteral("상 담 자"),
                          QStringLiteral("상담시간")});
  // The cells come in the order of the captions above, so the memo is first. Read in the fixed
  // order it would be taken for the date and refused.
  EXPECT_EQ(importer.ImportRow(QStringLiteral("skip"),
                               {QStringLiteral("메모"), QStringLiteral("2024.03.05"), QStringLiteral("김상담"),
                                QStringLiteral("09:30")}),
            QStringLiteral("N"));
  // A sheet of its own keeps the map's order.
  FrontRowImporter plain;
  plain.Table = &table;
  // These are not the export's captions, so no column is remapped and the row is read in the fixed
  // order of 18. It is the entry stored above, hence "D".
  plain.setCaptionRow({QStringLiteral("날짜"), QStringLiteral("시간")});
  QStringList sameRow(18);
  sameRow[0] = QStringLiteral("2024.03.05");
  sameRow[1] = QStringLiteral("09:30");
  sameRow[2] = QStringLiteral("김상담");
  sameRow[17] = QStringLiteral("메모");
  EXPECT_EQ(plain.ImportRow(QStringLiteral("skip"), sameRow), QStringLiteral("D"));
  table.close();
  const auto rows = entriesAsPeerReads();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(memoOf(1), QStringLiteral("메모"));
  EXPECT_EQ(exportCaptions().size(), 18);
}

TEST_F(FrontImportTest, TheLogsOwnExportImportedBackChangesNothing) {
  // Two entries of one date, time and counsellor; the second never handled
  // (the blank date and time of the edits).
  addEntry("2024.03.05", "09:30", "김상담", {{"SLFRONT04", "홍길동"}, {"SLFRONT07", "2024.03.06"}, {"SLFRONT08", "10:00"}});
  addEntry("2024.03.05", "09:30", "김상담", {{"SLFRONT04", "이영희"}, {"SLFRONT07", "    .  .  "}, {"SLFRONT08", "  :  "}});
  table.close();
  // The table was opened in SetUp, before these rows were added. Opening it again puts it on the
  // log as it is now, and the order has to be chosen again.
  openLog(table);
  table.setOrder(table.orderOf(u"SLFRONT01"));
  QList<int> all;
  for (int i = 0; i < frontExchangeColumns().size(); ++i) all << i;
  const ExportRows exported = tableExportRows(table, frontExchangeColumns(), all, {}, {});
  // The caption row and the two entries.
  ASSERT_EQ(exported.rows.size(), 3);
  // Both the table and the caption row must be set before the first row is imported. The importer
  // comes from the caller, so each run has one without traces of another.
  const auto importWith = [this, &exported](const QString& mode, FrontRowImporter& rows) {
    rows.Table = &table;
    rows.setCaptionRow(exported.rows[0]);
    return importRows(exported.rows, mode,
                      [&rows](const QString& m, const QStringList& cells) { return rows.ImportRow(m, cells); });
  };
  FrontRowImporter over;
  const ImportCounts overwritten = importWith(QStringLiteral("over"), over);
  EXPECT_EQ(overwritten.processed(), 2);
  // Both rows were processed and none was appended: each one found its own entry to overwrite.
  EXPECT_EQ(table.recordCount(), 2);

  FrontRowImporter init;
  EXPECT_EQ(importRowsReplacing(table, exported.rows,
                                [&](const QString& m, const QStringList& cells) {
                                  // The importer is set up at the first row and not before the
                                  // call, so it meets the table in the state importRowsReplacing
                                  // has brought it to.
                                  if (!init.Table) {
                                    init.Table = &table;
                                    init.setCaptionRow(exported.rows[0]);
                                  }
                                  return init.ImportRow(m, cells);
                                })
                .processed(),
            2);
  table.close();
  const auto rows = entriesAsPeerReads();
  ASSERT_EQ(rows.size(), 2);
  QStringList kept;
  for (const auto& row : rows) kept << row["SLFRONT04"] + u'|' + row["SLFRONT07"] + u'|' + row["SLFRONT08"];
  // Sorted, because the test is about the contents of the rows and not about their order after the
  // replacement.
  kept.sort();
  // The edits' empty masks come back (as the peer reads them, trimmed).
  EXPECT_EQ(kept, (QStringList{"이영희|.  .|:", "홍길동|2024.03.06|10:00"}));
}

// The log taken to another folder through its own export keeps every text
// as stored: the memo's leading blank lines and indentation, a subject's
// leading blanks.
TEST_F(FrontImportTest, TheLogsOwnExportTakenToANewLogKeepsEveryTextAsStored) {
  // Starts with two empty lines and an indented one, which a trim anywhere between export and
  // import would take away.
  const QString memo = u"\r\n\r\n  들여쓴줄\r\n둘째 줄"_s;
  addEntry("2024.03.05", "09:30", "김상담", {{"SLFRONT06", "  들여쓴 제목"}, {"SLFRONT88", memo}});
  table.close();
  openLog(table);
  QList<int> all;
  for (int i = 0; i < frontExchangeColumns().size(); ++i) all << i;
  const ExportRows exported = tableExportRows(table, frontExchangeColumns(), all, {}, {});
  table.close();
  // Table, memo and index go together: an old memo or index file would not fit the new, empty
  // table. The log is closed first, and the importer can go on with the same table object after it
  // is opened again.
  for (const char* extension : {".DBF", ".SMT", ".NSX"}) QFile::remove(dataPath("SLFRONT") + QLatin1String(extension));
  dbf::Table::create(dataPath("SLFRONT.DBF"), findTableLayout(u"SLFRONT.DBF")->fields);
  openLog(table);
  importer.setCaptionRow(exported.rows[0]);
  EXPECT_EQ(importRows(exported.rows, u"skip"_s,
                       [this](const QString& mode, const QStringList& cells) { return importer.ImportRow(mode, cells); })
                .processed(),
            1);
  table.goTop();
  // Checks the beginning alone, since the field is filled up with blanks at the end. The memo has
  // no such padding and must be equal as a whole.
  EXPECT_TRUE(table.text(u"SLFRONT06").startsWith(u"  들여쓴 제목"_s)) << table.text(u"SLFRONT06").toStdString();
  EXPECT_EQ(table.text(u"SLFRONT88"), memo);
}

// Deletes by a range of days, but among the rows that the table's filter lets through. The order
// set first must still be there afterwards.
TEST_F(FrontLogicTest, TheBulkDeleteTakesTheDaysAmongTheRowsShown) {
  addEntry("2024.03.01", "10:00", "김", {{"SLFRONT04", "A"}});
  addEntry("2024.03.02", "10:00", "김", {{"SLFRONT04", "B"}});
  addEntry("2024.03.02", "11:00", "김", {{"SLFRONT04", "C"}, {"SLFRONT77", "완료"}});
  addEntry("2024.03.04", "10:00", "김", {{"SLFRONT04", "D"}});
  dbf::Table table;
  openLog(table);
  table.setOrder(2);
  EXPECT_EQ(deleteFrontDays(table, QStringLiteral("2024.03.05"), QStringLiteral("2024.03.31")), 0);
  // An end date left at its empty mask deletes nothing; it does not mean "without an end".
  EXPECT_EQ(deleteFrontDays(table, QStringLiteral("2024.03.01"), QStringLiteral("    .  .  ")), 0);
  table.setFilter(frontViewFilter(FrontView::Open));
  // B and C lie in these days, but C is done and hidden by the open view, so B alone is deleted.
  // D, a day after the range, stays.
  EXPECT_EQ(deleteFrontDays(table, QStringLiteral("2024.03.02"), QStringLiteral("2024.03.03")), 1);
  EXPECT_EQ(table.order(), 2);
  table.setFilter(QString());
  // The filter is lifted and A's day is the last of the range, so the end date itself is included.
  // C and D remain.
  EXPECT_EQ(deleteFrontDays(table, QStringLiteral("2024.02.01"), QStringLiteral("2024.03.01")), 1);
  table.close();
  QStringList left;
  for (const auto& row : entriesAsPeerReads()) left << row["SLFRONT04"];
  EXPECT_EQ(left, QStringList({"C", "D"}));
}

}  // namespace
