/*
 * Checks the yearly call statistics window from stored rows to coloured grid cells and printed
 * page. The fixture lays down an empty archive table, the opener adds its index, and calls are
 * then appended one row each. The window is made only after that, since it counts the current year
 * without being asked; ShowYear makes it count another. Printing is driven by queued job choices
 * and compared with a golden text.
 */
#include "tests/callmark/callmark_fixture.h"
#include "tests/support/scripted_report_jobs.h"
#include "callmark/statistics/call_statistics_window.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"

#include <QDate>
#include <QFile>
#include <QTableWidget>

namespace {

class CallStatisticsWindowTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    dbf::Table::create(dataPath(QStringLiteral("SLCID.DBF")), findTableLayout(u"SLCID.DBF")->fields);
  }

  // The archive with its index, empty.
  static void openArchive() {
    dbf::Table archive;
    xOpenSLCID(dataFolder(), archive, true, false);
  }

  // Each call gets the same time, so calls differ only by day and number.
  static void addCall(QDate date, const char* number) {
    addRow("SLCID.DBF", {{"CIDDATE", date.toString(QStringLiteral("yyyy.MM.dd"))},
                         {"CIDTIME", QStringLiteral("09:00")}, {"CIDTELE", QLatin1String(number)}});
  }

  // Rows of the grid are days and columns are months, so 29 February is item(29, 2). Row 0 and
  // column 0 hold captions, and row 32 the totals.
  static QColor colourAt(const TFormSLCallerSum& window, QDate date) {
    return window.grid()->item(date.day(), date.month())->foreground().color();
  }
};

// The busiest day is red, today blue; another year without calls shows zeros.
TEST_F(CallStatisticsWindowTest, TheBusiestDayIsRedTodayBlueAndAnEmptyYearZero) {
  const QDate today = QDate::currentDate();
  // Moves to 2 January when today is 1 January, so the red and the blue day are never the same
  // cell.
  const QDate busiest(today.year(), 1, today.month() == 1 && today.day() == 1 ? 2 : 1);
  openArchive();  // the index is made by the opener; the rows go in after
  for (const char* number : {"A", "B", "C"}) addCall(busiest, number);
  addCall(today, "A");
  TFormSLCallerSum window;
  EXPECT_EQ(window.counts().yearTotal(), 4);
  EXPECT_EQ(colourAt(window, busiest), QColor(Qt::red));
  EXPECT_EQ(colourAt(window, today), QColor(Qt::blue));
  EXPECT_EQ(window.grid()->item(busiest.day(), busiest.month())->text(), u"      3");
  EXPECT_EQ(window.grid()->item(32, 0)->text(), u"       4");

  window.ShowYear(today.year() - 1);
  EXPECT_EQ(window.counts().yearTotal(), 0);
  EXPECT_EQ(colourAt(window, busiest.addYears(-1)), QColor(Qt::black));
  EXPECT_EQ(window.grid()->item(0, 0)->text(), QStringLiteral("  %1年").arg(today.year() - 1));
}

// The page is the year's, not a row's: it goes out once whatever scope the
// print-job dialog offers, however many rows the archive holds; the year's
// edges bound the count.
TEST_F(CallStatisticsWindowTest, ThePrintIsOnePageWhateverTheScope) {
  // EXPECT rather than ASSERT, because ASSERT needs a function returning void; a file that cannot
  // be opened is reported and read as empty.
  const auto utf8 = [](const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
  };
  writeFile(dataPath(QStringLiteral("sys/SLPRT#32.txt")),
            utf8(QStringLiteral(CALLMARK_STATISTICS_DIR "/statistics_page_template.txt")));
  openArchive();
  // This row and the one of 1 January 2025 lie a day outside the year; the 3 + 3 + 2 = 8 calls
  // between them belong to 2024.
  addCall(QDate(2023, 12, 31), "A");
  for (const char* number : {"A", "B", "A"}) addCall(QDate(2024, 1, 1), number);
  for (const char* number : {"B", "B", "B"}) addCall(QDate(2024, 2, 29), number);
  for (const char* number : {"C", "A"}) addCall(QDate(2024, 12, 31), number);
  addCall(QDate(2025, 1, 1), "B");
  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
  TFormSLCallerSum window;
  window.ShowYear(2024);
  const QString golden = utf8(QStringLiteral(CALLMARK_STATISTICS_DIR "/statistics_print_golden.txt"));
  const QString textFile = root() + QStringLiteral("/statistics.txt");
  for (const char* scope : {"처음부터", "현재이하", "현재위치"}) {
    SCOPED_TRACE(scope);
    ReportJobChoice job{QStringLiteral("TXT")};
    job.scope = QString::fromUtf8(scope);
    job.textFileName = textFile;
    jobs.queue(job);
    window.Print();
    // The printed file is in code page 949 and the golden one in UTF-8, so both are decoded before
    // they are compared.
    EXPECT_EQ(cp949::decode(bytesOf(textFile)).toStdString(), golden.toStdString());
  }
  ReportJobChoice preview{QStringLiteral("SCR")};
  jobs.queue(preview);
  window.Print();
  // Only the preview is handed over, not the three text prints; ASSERT guards the index below.
  ASSERT_EQ(jobs.handed().size(), 1);
  EXPECT_EQ(jobs.handed()[0].pageCount, 1);
  EXPECT_EQ(jobs.keysAsked().value(0), QStringLiteral("SLPRT#32"));
  EXPECT_EQ(boxes.shown().size(), 3);  // where each text file went
}

}  // namespace
