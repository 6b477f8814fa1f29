// The cash book's three prints and the annual events list to the text
// target against golden files, one of them also to a PDF printer.
#include "organiser/cash_book/cash_book_prints.h"
#include "organiser/events/year_events_print.h"
#include "organiser/organiser_tables.h"
#include "platform/dbf/table.h"
#include "platform/print/printer.h"
#include "platform/text/cp949.h"
#include "foundation/print/page_setup_dialog.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/organiser/money_books/money_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/scripted_report_jobs.h"

#include <QScopeGuard>

namespace {

// Shared by the cash book and the events tests: each print goes to a text file under the test's
// own folder and is compared with a golden file.
class CashPrintsTest : public MoneyFolderTest {
 protected:
  void SetUp() override {
    MoneyFolderTest::SetUp();
    useShippedTemplates();
  }

  static QString golden(const QString& name) { return QStringLiteral(ORGANISER_TESTS_DIR "/cash_book/golden/") + name; }

  // Compares printed with the golden file name; a differing print is kept
  // beside the build for a look.
  static void expectGolden(const QByteArray& printed, const QString& name) {
    const QByteArray expected = bytesOf(golden(name));
    // The decoded text is compared so that a failure shows readable Korean, while the bytes decide
    // below whether the print is kept.
    EXPECT_EQ(cp949::decode(printed).toStdString(), cp949::decode(expected).toStdString()) << name.toStdString();
    if (printed != expected) {
      QDir().mkpath(QStringLiteral(ORGANISER_ACTUAL_DIR));
      QFile actual(QStringLiteral(ORGANISER_ACTUAL_DIR "/") + name);
      // A file that cannot be opened is passed over, as the copy is only a help and the comparison
      // above has already been made.
      if (actual.open(QIODevice::WriteOnly)) actual.write(printed);
    }
  }

  // Queues one job, so each Print needs a call of its own. All jobs write to the same print.txt,
  // and its bytes have to be read before the next report runs.
  ReportJobChoice textJob(int linesPerPage = 66) {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.linesPerPage = linesPerPage;
    job.textFileName = root() + QStringLiteral("/print.txt");
    jobs.queue(job);
    return job;
  }

  // January with entries on days 10, 15, 20 and 25, no February, March
  // with entries on days 05, 10 and 12; balances computed.
  static void twoMonths() {
    // One table object serves both months, so January is closed before March is opened. February
    // gets no file, which makes the period list pass over a gap.
    dbf::Table month;
    openMonth(month, 2024, 1);
    addEntry(month, "10", "매출", 50000, 0);
    // The VAT in SLB14 is an eleventh of the amount, which includes it: 22,000 / 11 = 2,000.
    addEntry(month, "15", "매출", 22000, 0, {{"SLB05", "VAT"}, {"SLB14", "2000"}, {"SLB03", "현금"}});
    addEntry(month, "20", "소모품", 0, 11000, {{"SLB05", "VAT"}, {"SLB14", "1000"}, {"SLB03", "카드"}});
    addEntry(month, "25", "교통비", 0, 3000, {{"SLB03", "현금"}, {"SLB04", "택시"}});
    // The entries are added without balances; this fills them in. January runs 50,000, 72,000,
    // 61,000 and 58,000.
    recalcCoinMonth(month);
    month.close();
    openMonth(month, 2024, 3);
    addEntry(month, "05", "교통비", 0, 5000, {{"SLB03", "현금"}});
    addEntry(month, "10", "매출", 33000, 0, {{"SLB05", "VAT"}, {"SLB14", "3000"}, {"SLB03", "현금"}});
    addEntry(month, "12", "매출", 99000, 0);
    recalcCoinMonth(month);
  }

  // The report is given a period and no table, so it finds the month files itself; they must be
  // written before this is called.
  QByteArray periodList(CashPeriodOptions options) {
    const ReportJobChoice job = textJob();
    TSLPrt91 report;
    report.Options = std::move(options);
    report.Today = QDate(2024, 3, 31);
    EXPECT_TRUE(report.Print(QStringLiteral("기간별 금전관리")));
    return bytesOf(job.textFileName);
  }

  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
};

TEST_F(CashPrintsTest, ThePeriodListWalksTheMonthsOfThePeriod) {
  twoMonths();
  struct Case {
    const char* golden;
    CashPeriodOptions options;
  };
  // The period starts and ends on days that have entries, 15 January and 10 March, so the golden
  // files pin down how its two ends are treated. Entries on 10 January and 12 March lie outside
  // it. The vat choice is "1" for VAT entries, "2" for those without and "3" for both, and a total
  // or balance is printed where its "no" option is set to false.
  const QList<Case> cases = {
      {"period_vat_only.txt", {.fromDate = "2024.01.15", .toDate = "2024.03.10", .vat = "1"}},
      {"period_without_vat_with_totals.txt",
       {.fromDate = "2024.01.15", .toDate = "2024.03.10", .vat = "2", .noItemTotals = false, .noRemarkTotals = false,
        .noBalance = false}},
      {"period_all_item_totals.txt",
       {.fromDate = "2024.01.15", .toDate = "2024.03.10", .vat = "3", .noItemTotals = false, .noBalance = false}},
      {"period_all_filtered.txt",
       {.fromDate = "    .  .  ", .toDate = "2024.03.31", .vat = "3", .noRemarkTotals = false, .itemFilter = "매출"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    expectGolden(periodList(c.options), QString::fromLatin1(c.golden));
  }
}

TEST_F(CashPrintsTest, APeriodWithoutMonthFilesPrintsTheHeaderAndAnEmptySummary) {
  // No month file exists here, and Print must still return true, as periodList checks.
  expectGolden(periodList({.fromDate = "2024.05.01", .toDate = "2024.06.30", .vat = "3"}),
               QStringLiteral("period_empty.txt"));
}

// Amounts and totals wider than the template's masks print whole, the
// balance total included.
TEST_F(CashPrintsTest, ThePeriodListPrintsTenDigitTotalsWhole) {
  dbf::Table month;
  openMonth(month, 2024, 2);
  // Three expenses of 999,999,999 add up to 2,999,999,997, one digit more than any single amount,
  // and with no income the balance is the same number below zero.
  for (const char* day : {"01", "02", "03"}) addEntry(month, day, "지출", 0, 999'999'999);
  recalcCoinMonth(month);
  // Closed before printing because the report opens the month file on its own.
  month.close();
  const QString printed = cp949::decode(
      periodList({.fromDate = "2024.02.01", .toDate = "2024.02.29", .vat = "3", .noBalance = false}));
  EXPECT_FALSE(printed.contains(u'#'));
  EXPECT_TRUE(printed.contains(QStringLiteral("-2,999,999,997"))) << printed.toStdString();
  // This also picks up lines that hold only the negative balance, since the minus sign stands
  // before the text searched for.
  const QStringList totals = printed.split(u'\n').filter(QStringLiteral("2,999,999,997"));
  ASSERT_FALSE(totals.isEmpty());
  // The total line carries the expense total and the balance total.
  EXPECT_TRUE(std::any_of(totals.cbegin(), totals.cend(), [](const QString& line) {
    // The leading space tells the expense total from the balance, where a minus sign stands in
    // that place.
    return line.contains(QStringLiteral(" 2,999,999,997")) && line.contains(QStringLiteral("-2,999,999,997"));
  })) << printed.toStdString();
}

TEST_F(CashPrintsTest, SubtotalTablesGrowPastTwoThousandKeys) {
  QList<CashSubtotal> totals;
  // Every key is new, so each call adds a subtotal of its own, with i as its income.
  for (int i = 0; i < 2500; ++i) addCashSubtotal(totals, QString::number(i), i, 0);
  // A key already present is added to, not repeated: the income becomes 2499 + 1 = 2500, the count
  // 2, and the size stays at 2500. Its subtotal is still the last one, as keys keep the order in
  // which they were first added.
  addCashSubtotal(totals, QStringLiteral("2499"), 1, 2);
  ASSERT_EQ(totals.size(), 2500);
  EXPECT_EQ(totals.last().count, 2);
  EXPECT_EQ(totals.last().income, 2500);
  EXPECT_EQ(totals.last().expense, 2);
}

// The entries are neither in day order nor grouped by item, so the reports have to do the
// grouping. 교통비 comes three times, 1,500 + 12,000 + 2,500 = 16,000, and 버스 twice within it.
TEST_F(CashPrintsTest, TheItemReportsGroupTheMonthByItem) {
  dbf::Table month;
  openMonth(month, 2024, 4);
  addEntry(month, "03", "교통비", 0, 1500, {{"SLB03", "버스"}});
  addEntry(month, "01", "매출", 120000, 0, {{"SLB03", "현금"}});
  addEntry(month, "07", "교통비", 0, 12000, {{"SLB03", "택시"}, {"SLB04", "야근"}});
  addEntry(month, "09", "식대", 0, 8000);
  addEntry(month, "12", "교통비", 0, 2500, {{"SLB03", "버스"}});
  recalcCoinMonth(month);
  // An order and a row are picked as a user might leave them, so that the checks at the end notice
  // a report that moves the table without putting it back.
  month.setOrder(month.orderOf(u"SLB03"));
  month.go(2);
  const QString title = QStringLiteral("해당년월: 2024년 4월");
  {
    const ReportJobChoice job = textJob();
    TSLPrt92 report;
    // Unlike the period list, the item reports work on the caller's open table, and the second one
    // starts from the state the first leaves behind.
    report.DataSet = &month;
    report.Today = QDate(2024, 4, 30);
    EXPECT_TRUE(report.Print(title));
    expectGolden(bytesOf(job.textFileName), QStringLiteral("item_summary.txt"));
  }
  {
    const ReportJobChoice job = textJob();
    TSLPrt97 report;
    report.DataSet = &month;
    report.Today = QDate(2024, 4, 30);
    EXPECT_TRUE(report.Print(title));
    expectGolden(bytesOf(job.textFileName), QStringLiteral("item_detail.txt"));
  }
  // The screen's order and row come back.
  EXPECT_EQ(month.orderTagName(), QStringLiteral("SLB03"));
  EXPECT_EQ(month.recNo(), 2);
}

class EventsPrintTest : public CashPrintsTest {
 protected:
  void SetUp() override {
    CashPrintsTest::SetUp();
    // Registered first, since the layout looked up on the next line is used without a null check.
    registerOrganiserTables();
    dbf::Table::create(dataPath("SLMS.DBF"), findTableLayout(u"SLMS.DBF")->fields);
  }

  QByteArray printEvents(dbf::Table& events) {
    const ReportJobChoice job = textJob();
    TSLPrt31 report;
    report.DataSet = &events;
    report.Today = QDate(2024, 5, 1);
    EXPECT_TRUE(report.Print(QStringLiteral("연중행사내역 ")));
    return bytesOf(job.textFileName);
  }

  // Opens the list as it is to be printed: sorted by month and day, yearly events only. The order
  // and the filter come before goTop, so the table stands on the first row that passes the filter.
  static void openEvents(dbf::Table& events) {
    xOpenSLMS(dataFolder(), events, true, false);
    events.setOrder(events.orderOf(u"SLMS02M"));
    events.setFilter(QStringLiteral("SLMS05=\"Y\""));
    events.goTop();
  }
};

TEST_F(EventsPrintTest, AnEmptyListPrintsHeaderAndFooterOnly) {
  dbf::Table events;
  openEvents(events);
  expectGolden(printEvents(events), QStringLiteral("events_empty.txt"));
}

TEST_F(EventsPrintTest, MarksPrintAsSolarOrStarredLunar) {
  // Rows are added out of date order, one of them without a calendar mark, and have to print as
  // 01.01, 05.05 and 08.15.
  addRow("SLMS.DBF", {{"SLMS02M", "08.15"}, {"SLMS03", "양"}, {"SLMS04", "광복절"}, {"SLMS05", "Y"}});
  addRow("SLMS.DBF", {{"SLMS02M", "01.01"}, {"SLMS03", "음"}, {"SLMS04", "설날"}, {"SLMS05", "Y"}, {"SLMS08", "연휴"}});
  addRow("SLMS.DBF", {{"SLMS02M", "05.05"}, {"SLMS04", "창립기념일"}, {"SLMS05", "Y"}, {"SLMS06", "본사"}});
  // A one-time event, which the filter on SLMS05 keeps out of both prints.
  addRow("SLMS.DBF", {{"SLMS02M", "03.01"}, {"SLMS04", "일회행사"}, {"SLMS05", "N"}});
  dbf::Table events;
  openEvents(events);
  expectGolden(printEvents(events), QStringLiteral("events_marks.txt"));

  // The same list on a PDF printer.
  const QString pdf = root() + QStringLiteral("/events.pdf");
  usePdfPrinter(pdf);
  // The PDF printer is set outside this test's objects, so the guard resets it however the test
  // ends.
  const auto restore = qScopeGuard([] { usePdfPrinter(QString()); });
  // From here the print settings come from the page setup dialog, which the scripted setup
  // answers, and no longer from a queued text job.
  jobs.useSystemSetup();
  ScriptedPageSetup setup;
  setup.queue({QStringLiteral("PRT"), {}, QStringLiteral("처음부터"), 0, false});
  // Today is not set for this print, so the text is searched for single words and not compared
  // with a golden file.
  TSLPrt31 report;
  report.DataSet = &events;
  EXPECT_TRUE(report.Print(QStringLiteral("연중행사내역 ")));
  // The "-" at the end makes pdftotext write to standard output, and -layout keeps the words of a
  // line together.
  const QString text = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("광복절"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("*음"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("일회행사")));
}

}  // namespace
