// The release report printed to the text-file target through the template
// the program ships, against golden files: one day, one month and a period that runs over
// a page break, where the first row of the new page has no separator above
// it and the running number goes on.
#include "tests/companies/releases/release_fixture.h"

#include "foundation/print/shipped_templates.h"
#include "companies/releases/release_report.h"
#include "companies/releases/release_report_range.h"
#include "tests/support/scripted_report_jobs.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/text/cp949.h"

#include <QDate>

namespace {

const QString kReleaseReportGolden = QStringLiteral(RELEASES_GOLDEN_DIR);

class ReleaseReportTest : public ReleaseFolderTest {
 protected:
  void SetUp() override {
    ReleaseFolderTest::SetUp();
    const QString hanbit = QStringLiteral("한빛상사");
    addRelease(release(QStringLiteral("HB-0001"), QStringLiteral("2024.02.28"), QStringLiteral("냉장고 RF85"), 1, hanbit));
    addRelease(release(QStringLiteral("HB-0101"), QStringLiteral("2024.03.05"), QStringLiteral("세탁기 WW90"), 1, hanbit));
    addRelease(release(QStringLiteral("OTHER-1"), QStringLiteral("2024.03.05"), QStringLiteral("남의 것"), 2));
    addRelease(release(QStringLiteral("HB-0201"), QStringLiteral("2024.03.05"), QStringLiteral("건조기 DV80"), 1, hanbit));
    addRelease(release(QStringLiteral("HB-0301"), QStringLiteral("2024.03.20"), QStringLiteral("TV QN65"), 1, hanbit));
    addRelease(release(QStringLiteral("HB-0009"), QStringLiteral("2024.03.05"), QStringLiteral("지운 것"), 1), true);
    addRelease(release(QStringLiteral("HB-0401"), QStringLiteral("2024.04.01"), QStringLiteral("에어컨 AF17"), 1, hanbit));
    copyShippedTemplates(QStringLiteral(SHIPPED_TEMPLATES_DIR), dataFolder());
    xOpenSLMODEL(dataFolder(), releases, false, false);
  }

  // Prints range of company 1 to a text file of linesPerPage lines a page;
  // the file's bytes.
  QByteArray printed(const ReleaseReportRange& range, int linesPerPage) {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.linesPerPage = linesPerPage;
    job.textFileName = root() + QStringLiteral("/printed.txt");
    QFile::remove(job.textFileName);
    jobs.queue(job);
    releases.setFilter(releaseReportFilter(number(1), range));
    TSLPrt3A report;
    report.DataSet = &releases;
    report.Today = QDate(2024, 4, 2);
    report.Print(releaseReportTitle(QStringLiteral("한빛상사  "), range));
    return bytesOf(job.textFileName);
  }

  dbf::Table releases;
  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
};

TEST_F(ReleaseReportTest, DayMonthAndPeriodMatchTheGoldenFiles) {
  struct Case {
    ReleaseReportRange range;
    int linesPerPage;
    const char* golden;
  };
  const Case cases[] = {
      {{1, QStringLiteral("2024.03.05"), {}}, 66, "release_day.txt"},
      {{2, QStringLiteral("2024.03"), {}}, 66, "release_month.txt"},
      // Rows 1 to 6 are the header, 6 are kept for the footer: two
      // releases a page.
      {{3, QStringLiteral("2024.02.28"), QStringLiteral("2024.03.20")}, 15, "release_period.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    const QByteArray bytes = printed(c.range, c.linesPerPage);
    EXPECT_EQ(bytes, bytesOf(kReleaseReportGolden + u'/' + QLatin1String(c.golden))) << cp949::decode(bytes).toStdString();
  }
  EXPECT_EQ(jobs.keysAsked(), QStringList(3, QStringLiteral("SLPRT#A0")));
}

// Values as wide as their fields are cut to their columns on the page: each
// starts under its caption after a blank, and no line passes the frame.
TEST_F(ReleaseReportTest, FullWidthValuesStayInTheirColumnsInsideTheFrame) {
  const ReleaseRecord wide{.serialFrom = QString(22, u'A'),
                           .serialTo = QString(22, u'B'),
                           .date = QStringLiteral("2024.05.07"),
                           .model = QString(22, u'모'),
                           .productSpecs = QString(11, u'사'),
                           .importer = QString(11, u'수'),
                           .dealerCode = number(1),
                           .dealerName = QString(20, u'판'),
                           .mapSerial = QString(22, u'M')};
  addRelease(wide);
  releases.close();
  xOpenSLMODEL(dataFolder(), releases, false, false);
  const QList<QByteArray> lines = printed({1, QStringLiteral("2024.05.07"), {}}, 66).split('\n');
  QByteArray header, row, frame;
  for (QByteArray line : lines) {
    line.chop(line.endsWith('\r') ? 1 : 0);
    if (line.startsWith(cp949::encode(QStringLiteral("순번")))) header = line;
    if (line.startsWith("  1 ")) row = line;
    if (line.startsWith("===")) frame = line;
  }
  ASSERT_FALSE(header.isEmpty() || row.isEmpty() || frame.isEmpty());
  for (const QByteArray& line : lines) EXPECT_LE(line.size() - (line.endsWith('\r') ? 1 : 0), frame.size()) << line.data();
  const struct {
    const char* caption;
    QString starts;
  } columns[] = {{"일련번호(부터)", QStringLiteral("AAAA")}, {"일련번호(까지)", QStringLiteral("BBBB")},
                 {"출고일자", wide.date},                   {"모 델 명", QStringLiteral("모모")},
                 {"제품사양", QStringLiteral("사사")},       {"수 입 원", QStringLiteral("수수")},
                 {"판매점코드", number(1)},                  {"판매점상호", QStringLiteral("판판")}};
  for (const auto& column : columns) {
    SCOPED_TRACE(column.caption);
    const qsizetype at = header.indexOf(cp949::encode(QString::fromUtf8(column.caption)));
    ASSERT_GT(at, 0);
    EXPECT_EQ(row[at - 1], ' ');
    EXPECT_TRUE(row.mid(at).startsWith(cp949::encode(column.starts)));
  }
}

// A period backwards and a month without releases select nothing; the
// title of a day range reads as one run of text.
TEST_F(ReleaseReportTest, RangesWithoutReleasesSelectNothing) {
  for (const ReleaseReportRange& range : {ReleaseReportRange{3, QStringLiteral("2024.03.20"), QStringLiteral("2024.02.28")},
                                          ReleaseReportRange{2, QStringLiteral("2024.05"), {}}}) {
    releases.setFilter(releaseReportFilter(number(1), range));
    EXPECT_EQ(releases.visibleCount(), 0);
  }
  EXPECT_EQ(releaseReportTitle(QStringLiteral(" 한빛상사 "), {1, QStringLiteral("2024.03.05"), {}}),
            QStringLiteral("모델출고현황 ( 한빛상사, 일별:2024.03.05 )"));
}

// Whatever is typed as a date stays a text to compare with.
TEST_F(ReleaseReportTest, TypedDatesCannotChangeTheFilter) {
  releases.setFilter(releaseReportFilter(number(1), {1, QStringLiteral("2024\" .or. \"x"), {}}));
  EXPECT_EQ(releases.visibleCount(), 0);
  releases.setFilter(releaseReportFilter(number(1), {3, QStringLiteral("0000\" .or. .t. .or. \""), QStringLiteral("9")}));
  EXPECT_EQ(releases.visibleCount(), 5);  // every release of the company, by comparison alone
}

}  // namespace
