// The bank, loan and card books' prints to the text target against golden
// files: scopes by day, month and period, the bank book's item and bank
// filters (a quote in the item included), the summary by item over two
// pages and the card list's totals; and the bank book's period list run
// from its screen through TFormSLScope91.
#include "organiser/money_books/bank_scope_dialog.h"
#include "organiser/money_books/money_book_prints.h"
#include "organiser/money_books/money_book_screen.h"
#include "organiser/money_books/money_list_screens.h"
#include "organiser/money_books/money_print_scope.h"
#include "organiser/organiser_tables.h"
#include "platform/dbf/table.h"
#include "platform/text/cp949.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/organiser/money_books/money_fixture.h"
#include "tests/support/next_dialog.h"
#include "tests/support/scripted_report_jobs.h"

#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// Pages short enough for a page end among the rows.
constexpr int kSummaryPage = 14;
constexpr int kCardPage = 16;

// Each test fills the books with addRow, then prints through run inside printed, which hands back
// the bytes of the text file. Those bytes are matched with a golden file or searched for single
// values.
class MoneyPrintsTest : public MoneyFolderTest {
 protected:
  void SetUp() override {
    MoneyFolderTest::SetUp();
    registerOrganiserTables();
    // Every test starts with four empty books, so the rows on a print are exactly the ones the
    // test adds.
    for (const char* file : {"SLBANK.DBF", "SLLENT.DBF", "SLCARD.DBF", "SLG.DBF"})
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
    // QFile::copy neither creates a missing folder nor replaces an existing file, so sys has to be
    // made before the templates go in.
    ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/sys")));
    for (const char* name : {"SLPRT#93.txt", "SLPRT#94.txt", "SLPRT#95.txt", "SLPRT#96.txt"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_TEMPLATES_DIR "/") + QLatin1String(name),
                              dataFolder() + QStringLiteral("/sys/") + QLatin1String(name)));
  }

  // Compares printed with the golden file name; a differing print is kept
  // beside the build for a look.
  static void expectGolden(const QByteArray& printed, const QString& name) {
    const QByteArray expected = bytesOf(QStringLiteral(ORGANISER_TESTS_DIR "/money_books/golden/") + name);
    // Both sides are decoded from CP949 so that a failure shows readable Hangul. The check below
    // compares the raw bytes instead, and so also keeps a print whose difference is lost in
    // decoding.
    EXPECT_EQ(cp949::decode(printed).toStdString(), cp949::decode(expected).toStdString()) << name.toStdString();
    if (printed != expected) {
      QDir().mkpath(QStringLiteral(ORGANISER_ACTUAL_DIR));
      QFile actual(QStringLiteral(ORGANISER_ACTUAL_DIR "/") + name);
      if (actual.open(QIODevice::WriteOnly)) actual.write(printed);
    }
  }

  // Runs print (which returns whether it printed) to a text file of
  // linesPerPage lines per page and returns the file.
  QByteArray printed(const std::function<bool()>& print, int linesPerPage = 66) {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.linesPerPage = linesPerPage;
    job.textFileName = root() + QStringLiteral("/print.txt");
    // Prints within one test share this path. Without the removal, a print that wrote nothing
    // would be judged by the text of the one before it.
    QFile::remove(job.textFileName);
    // The job has to be waiting before print runs, because the report takes its target, page
    // length and file name from it.
    jobs.queue(job);
    EXPECT_TRUE(print());
    return bytesOf(job.textFileName);
  }

  // Works for any report class with Today, Filter and Print. Filter and title both come from the
  // same scope, so the heading cannot name another range than the rows were chosen by.
  template <typename Report>
  static bool run(Report& report, const MoneyPrintScope& scope, const QString& word, const QString& filterKey = {}) {
    // A fixed day keeps the prints equal to their golden files whenever the tests run.
    report.Today = QDate(2024, 4, 1);
    report.Filter = moneyPrintFilter(scope, filterKey);
    return report.Print(moneyPrintTitle(word, scope));
  }

  // The deposit comes before the withdrawal here, and both are plain ints, so a swapped pair would
  // compile. The balance is stored as passed, not computed from the other rows.
  static void bankRow(const char* date, const char* item, const char* bank, int deposit, int withdrawal, int balance) {
    addRow("SLBANK.DBF", {{"SLB01", date}, {"SLB02", QString::fromUtf8(item)}, {"SLB03", QString::fromUtf8(bank)},
                          {"SLB11", QString::number(deposit)}, {"SLB12", QString::number(withdrawal)},
                          {"SLB13", QString::number(balance)}});
  }

  // Rows from 2024.02.29 to 2024.04.01, two banks, one item with quotes.
  static void bankRows() {
    // The first and last rows lie one day outside March, and 03.01 and 03.31 are its edges, so a
    // bound that is off by one day shows. Balances run per bank: A goes 900, 1000900, 965900,
    // 965955, 1965955, and B goes 500000, 498800.
    bankRow("2024.02.29", "급여", "A은행", 900, 0, 900);
    bankRow("2024.03.01", "급여", "A은행", 1000000, 0, 1000900);
    bankRow("2024.03.02", "카드대금", "A은행", 0, 35000, 965900);
    bankRow("2024.03.02", "급여", "B은행", 500000, 0, 500000);
    // The item holds both kinds of quote, so a filter cannot simply wrap it in either one.
    bankRow("2024.03.15", "O'Neil \"적\"", "B은행", 0, 1200, 498800);
    bankRow("2024.03.31", "이자", "A은행", 55, 0, 965955);
    bankRow("2024.04.01", "급여", "A은행", 1000000, 0, 1965955);
  }

  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
};

TEST_F(MoneyPrintsTest, TheBankListPrintsTheRowsOfItsScope) {
  bankRows();
  // The key is padded to the field's 20 bytes, as the bank picker hands it back: the name takes 5
  // bytes in CP949 and 15 blanks follow.
  const QString bankA = QStringLiteral("A은행") + QString(15, u' ');
  struct Case {
    const char* golden;
    MoneyPrintScope scope;
    QString filterKey;
  };
  // No row is dated 03.03, yet the empty day must still print. The month and the period both cover
  // the five March rows. The item with bank A keeps 02.29, 03.01 and 04.01 and drops B's row of
  // 03.02. The quoted item keeps only 03.15.
  const QList<Case> cases = {
      {"bank_day_empty.txt", {.kind = MoneyPrintScope::Day, .from = "2024.03.03"}, {}},
      {"bank_month.txt", {.kind = MoneyPrintScope::Month, .from = "2024.03"}, {}},
      {"bank_period.txt", {.kind = MoneyPrintScope::Period, .from = "2024.03.01", .to = "2024.03.31"}, {}},
      {"bank_item_of_bank.txt",
       {.kind = MoneyPrintScope::Period, .from = "2024.01.01", .to = "2024.12.31", .item = "급여"}, bankA},
      {"bank_item_quoted.txt",
       {.kind = MoneyPrintScope::Month, .from = "2024.03", .item = "O'Neil \"적\""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    expectGolden(printed([&c] {
                   TSLPrt93 report;
                   return run(report, c.scope, QStringLiteral("예금현황"), c.filterKey);
                 }),
                 QString::fromLatin1(c.golden));
  }
}

// The rows are added out of item order, so the groups come out right only if the report sorts by
// item itself.
TEST_F(MoneyPrintsTest, TheSummaryByItemSplitsAGroupAtAPageEnd) {
  // Items in order: 가 (1 row), 나 (1), 다 (3), 라 (1).
  bankRow("2024.03.05", "다", "A은행", 3, 0, 0);
  bankRow("2024.03.01", "가", "A은행", 1, 10, 0);
  bankRow("2024.03.06", "다", "A은행", 30, 0, 0);
  bankRow("2024.03.02", "나", "A은행", 2, 20, 0);
  // The three deposits of this item are 3, 30 and 300, so its sum must be 333, and a missing row
  // can be told from the digit that is lost.
  bankRow("2024.03.07", "다", "A은행", 300, 0, 0);
  bankRow("2024.03.08", "라", "A은행", 4, 40, 0);
  expectGolden(printed(
                   [] {
                     TSLPrt94 report;
                     report.Order = 1;  // ignored: always by item
                     return run(report, {.kind = MoneyPrintScope::Month, .from = "2024.03"}, QStringLiteral("예금현황"));
                   },
                   kSummaryPage),
               QStringLiteral("bank_by_item_two_pages.txt"));

  // The count and the two sums of a group end where their captions end.
  const QList<QByteArray> lines = printed(
      [] {
        // Printed again at the default 66 lines per page, so that the page end does not split the
        // group whose line is measured below.
        TSLPrt94 report;
        return run(report, {.kind = MoneyPrintScope::Month, .from = "2024.03"}, QStringLiteral("예금현황"));
      }).split('\n');
  const QStringList captions = {QStringLiteral("건  수"), QStringLiteral("입 금 액 합 계"), QStringLiteral("출 금 액 합 계")};
  // The search works on CP949 bytes because a Hangul syllable takes two bytes and two print
  // columns, so a byte offset is also a column. The first matching line is returned, or an empty
  // array if there is none.
  const auto lineWith = [&lines](const QString& text) {
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&text](const QByteArray& l) { return l.contains(cp949::encode(text)); });
    return found == lines.end() ? QByteArray() : *found;
  };
  const QByteArray captionLine = lineWith(captions[0]);
  QList<qsizetype> captionEnds;
  for (const QString& caption : captions)
    captionEnds << captionLine.indexOf(cp949::encode(caption)) + cp949::encode(caption).size();
  // The last three numbers of the group's line: its count and two sums.
  const QByteArray groupLine = lineWith(QStringLiteral("다"));
  // A value ends where a non-blank byte is followed by a blank, a carriage return or the end of
  // the line. In "3 333" the ends are 1 and 5, counted one past the last byte like the caption
  // ends.
  QList<qsizetype> valueEnds;
  for (qsizetype i = 0; i < groupLine.size(); ++i)
    if (groupLine[i] != ' ' && groupLine[i] != '\r' && (i + 1 == groupLine.size() || groupLine[i + 1] == ' ' || groupLine[i + 1] == '\r'))
      valueEnds << i + 1;
  EXPECT_EQ(captionEnds, valueEnds.mid(valueEnds.size() - 3))
      << cp949::decode(captionLine).toStdString() << "\n" << cp949::decode(groupLine).toStdString();
}

// The April loan must stay out of the March print. By loan, 자동차 of 03.20 comes before 주택 of 03.10,
// the reverse of date order, so the golden file shows which order was used.
TEST_F(MoneyPrintsTest, TheLoanAndCardListsFollowTheBooksOrder) {
  for (const auto& [date, month, loan, paid] :
       {std::tuple{"2024.03.10", "2024.03", "주택", 300000}, std::tuple{"2024.03.20", "2024.03", "자동차", 150000},
        std::tuple{"2024.04.10", "2024.04", "주택", 300000}})
    addRow("SLLENT.DBF", {{"SLB01", date}, {"SLB02", month}, {"SLB03", QString::fromUtf8(loan)},
                          {"SLB11", QString::number(paid)}, {"SLB12", "5000000"}});
  expectGolden(printed([] {
                 TSLPrt95 report;
                 report.Order = 2;  // by loan
                 return run(report, {.kind = MoneyPrintScope::Month, .from = "2024.03"}, QStringLiteral("대출현황"));
               }),
               QStringLiteral("loan_month_by_loan.txt"));

  // Each row's SLB14 is its SLB11 plus 110, the sum of SLB12 and SLB13. Over the five days the
  // columns add up to 15000, 500, 50 and 15550.
  for (int day = 1; day <= 5; ++day)
    addRow("SLCARD.DBF", {{"SLB01", QStringLiteral("2024.03.%1").arg(day, 2, 10, QLatin1Char('0'))},
                          {"SLB02", "2024.03"}, {"SLB03", "국민카드"}, {"SLB11", QString::number(day * 1000)},
                          {"SLB12", "100"}, {"SLB13", "10"}, {"SLB14", QString::number(day * 1000 + 110)},
                          {"SLB04", "비고"}});
  expectGolden(printed(
                   [] {
                     TSLPrt96 report;
                     return run(report, {.kind = MoneyPrintScope::Period, .from = "2024.03.01", .to = "2024.03.31"},
                                QStringLiteral("카드내역"));
                   },
                   kCardPage),
               QStringLiteral("card_period_two_pages.txt"));
}

// 3,000,000,000 is beyond a signed 32-bit integer. The two card rows of 2,000,000,000 each still
// fit one, but their total of 4,000,000,000 does not, so the summing is tested as well as the
// fields.
TEST_F(MoneyPrintsTest, AmountsOfTenDigitsAndTheirTotalsPrintWhole) {
  addRow("SLBANK.DBF", {{"SLB01", "2024.03.04"}, {"SLB02", "매각"}, {"SLB03", "A은행"}, {"SLB11", "3000000000"},
                        {"SLB12", "0"}, {"SLB13", "123456789012"}});
  addRow("SLLENT.DBF", {{"SLB01", "2024.03.10"}, {"SLB02", "2024.03"}, {"SLB03", "주택"}, {"SLB11", "1500000000"},
                        {"SLB12", "9999999999"}});
  for (const char* day : {"2024.03.01", "2024.03.02"})
    addRow("SLCARD.DBF", {{"SLB01", day}, {"SLB02", "2024.03"}, {"SLB03", "국민카드"}, {"SLB11", "2000000000"},
                          {"SLB14", "2000000000"}});
  const MoneyPrintScope march{.kind = MoneyPrintScope::Month, .from = "2024.03"};
  // The report classes differ, so each print is wrapped in a function and all four can share one
  // loop. The lambdas refer to march, which must outlive the array.
  const struct {
    std::function<bool()> print;
    QStringList amounts;
  } prints[] = {
      {[&march] { TSLPrt93 report; return run(report, march, QStringLiteral("예금현황")); },
       {"3,000,000,000", "123,456,789,012"}},
      {[&march] { TSLPrt94 report; return run(report, march, QStringLiteral("예금현황")); }, {"3,000,000,000"}},
      {[&march] { TSLPrt95 report; return run(report, march, QStringLiteral("대출현황")); },
       {"1,500,000,000", "9,999,999,999"}},
      {[&march] { TSLPrt96 report; return run(report, march, QStringLiteral("카드내역")); },
       {"2,000,000,000", "4,000,000,000"}},
  };
  for (const auto& print : prints) {
    SCOPED_TRACE(print.amounts.join(u' ').toStdString());
    const QString text = cp949::decode(printed(print.print));
    for (const QString& amount : print.amounts) EXPECT_TRUE(text.contains(amount)) << text.toStdString();
    // Finding the amounts is not enough, since another field could still have failed to print: no
    // # may be left anywhere in the text.
    EXPECT_FALSE(text.contains(u'#')) << text.toStdString();
  }
}

TEST_F(MoneyPrintsTest, TheBankScreenPrintsTheScopeItemAndPickedBank) {
  bankRows();
  // The list holds this one bank, so the picker can confirm without selecting a row first.
  addRow("SLG.DBF", {{"SLG01", "A은행"}});
  TFormBankMain screen;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  // The handler is set before PickFilter, which opens the dialog and goes on only once it is
  // closed.
  onNextDialog([](QDialog& dialog) { static_cast<MoneyListPicker&>(dialog).Choose(); });
  screen.PickFilter();
  ASSERT_EQ(screen.filterKey().trimmed(), QStringLiteral("A은행"));

  ReportJobChoice job{QStringLiteral("TXT")};
  job.textFileName = root() + QStringLiteral("/print.txt");
  jobs.queue(job);
  // Declared outside the handler, because the codes are recorded while the dialog runs and checked
  // after it has closed.
  QStringList asked;
  onNextDialog([&asked](QDialog& dialog) {
    auto& scope = static_cast<TFormSLScope91&>(dialog);
    EXPECT_EQ(scope.windowTitle(), QStringLiteral(" 예금관리 범위설정"));
    // Replaces the item list with a fixed answer and notes the code it was asked with, so that no
    // second dialog opens.
    scope.setPicker([&asked](const QString& code, QString& value) {
      asked << code;
      value = QStringLiteral("급여");
      return true;
    });
    for (QRadioButton* option : scope.findChildren<QRadioButton*>())
      if (option->text() == QStringLiteral("월  별")) option->click();
    auto* month = scope.findChild<TxEdit*>(QStringLiteral("xEdit2_FDate"));
    month->setText(QStringLiteral("2024.03"));
    // Return has to move the focus on to the item box, where a second Return on the blank box asks
    // for the list.
    QTest::keyClick(month, Qt::Key_Return);
    EXPECT_EQ(scope.focusWidget(), scope.itemBox());
    QTest::keyClick(scope.itemBox(), Qt::Key_Return);  // blank: the list
    // F12 confirms the scope, and the print then runs before PrintPeriod returns.
    QTest::keyClick(&scope, Qt::Key_F12);
  });
  screen.PrintPeriod();
  // The list must be asked for exactly once, with the code for items.
  EXPECT_EQ(asked, QStringList{QStringLiteral("SLB022")});
  const QString text = cp949::decode(bytesOf(job.textFileName));
  EXPECT_TRUE(text.contains(QStringLiteral("월별 예금현황 ( 2024.03 )")));
  EXPECT_TRUE(text.contains(QStringLiteral("2024.03.01")));
  // Each of these dates fails one condition: 02.29 and 04.01 the month, 03.15 and 03.31 the item.
  // On 03.02 bank A has another item, and the row with the right item belongs to bank B.
  for (const char* other : {"2024.02.29", "2024.03.02", "2024.03.15", "2024.03.31", "2024.04.01"})
    EXPECT_FALSE(text.contains(QLatin1String(other))) << other;
}

}  // namespace
