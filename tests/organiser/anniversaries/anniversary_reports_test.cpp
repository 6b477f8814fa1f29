// Both printed forms to the text-file target against golden files, through
// the templates the program ships; their spreadsheet rows.
#include "organiser/anniversaries/anniversary_reports.h"
#include "tests/organiser/anniversaries/anniversary_fixture.h"
#include "tests/support/scripted_report_jobs.h"
#include "foundation/widgets/message_boxes.h"

namespace {

// Three stored anniversaries with dates, ages and labels already filled in, so the reports are
// tested without running the recalculation first.
class AnniversaryReportsTest : public AnniversaryFolderTest {
 protected:
  void SetUp() override {
    AnniversaryFolderTest::SetUp();
    useShippedTemplates();
    const QStringList names = {QStringLiteral("홍길동"), QStringLiteral("김철수"), QStringLiteral("이영희")};
    // The rows differ in every field that depends on i, so a mixed-up row shows in the print. For
    // i = 2 the entered date is 1972.05.03, the age " 53", the lunar date 2024.03.29 and the label
    // kind "3".
    for (int i = 0; i < 3; ++i)
      addAnniversary("M", i + 1, QStringLiteral("19%1.05.0%2").arg(70 + i).arg(i + 1), QStringLiteral("양"),
                     QStringLiteral("Y"),
                     {{"SLMS06", names[i]},
                      {"SLDM02", i == 1 ? QStringLiteral("남") : QStringLiteral("여")},
                      {"SLDM04", QStringLiteral("%1").arg(55 - i, 3)},
                      {"SLDM05", QStringLiteral("2024.05.0%1").arg(i + 1)},
                      {"SLDM06", QStringLiteral("2024.03.2%1").arg(7 + i)},
                      {"SLDM08", QStringLiteral("02-555-000%1").arg(i)},
                      {"SLDM09", QStringLiteral("031-777-000%1").arg(i)},
                      {"SLDM11", QStringLiteral("010-1234-000%1").arg(i)},
                      {"SLDM12", QStringLiteral("우수고객")},
                      {"SLDM22", QStringLiteral("경기도 성남시")},
                      {"SLDM23", QStringLiteral("판교로 %1").arg(i + 1)},
                      {"SLDM32", QStringLiteral("서울시 강남구")},
                      {"SLDM33", QStringLiteral("역삼동 %1호").arg(i + 1)},
                      {"SLDM39", QString::number(i + 1)}});
    xOpenSLMS(dataFolder(), table, false, false);
  }

  static QString golden(const char* name) { return QStringLiteral(ORGANISER_TESTS_DIR "/anniversaries/golden/") + QLatin1String(name); }

  // Prints one report to a text file and returns its bytes. The job is queued before Print asks
  // for it, and Today and the title are fixed because the golden files hold them as printed.
  QByteArray print(AnniversaryReport& report, const QString& noLine, int linesPerPage, int copies) {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.copies = copies;
    job.linesPerPage = linesPerPage;
    job.textFileName = root() + QStringLiteral("/printed.txt");
    jobs.queue(job);
    report.DataSet = &table;
    report.NoLine = noLine;
    report.Today = QDate(2024, 3, 5);
    EXPECT_TRUE(report.Print(QStringLiteral("기념일현황 ( 2024.05.01~2024.05.31 )")));
    return bytesOf(job.textFileName);
  }

  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
  dbf::Table table;
};

TEST_F(AnniversaryReportsTest, TheLongFormBreaksPagesNumbersOnAndAnewPerCopy) {
  // Two anniversaries to a page, with separators between them; the third
  // row (label kind "3") prints the home address.
  TSLPrt04 report;
  // Fifteen lines a page push the third row to a second page, and two copies show where the page
  // numbers start again.
  EXPECT_EQ(print(report, QStringLiteral("N"), 15, 2), bytesOf(golden("long_form_two_copies.txt")));
}

TEST_F(AnniversaryReportsTest, TheShortFormWithoutLines) {
  TSLPrt05 report;
  EXPECT_EQ(print(report, QStringLiteral("Y"), 66, 1), bytesOf(golden("short_form_no_lines.txt")));
}

TEST_F(AnniversaryReportsTest, TheRowsTokensAreTheSpreadsheetsColumns) {
  // The last record has label kind "3", the first has kind "1"; together they cover both address
  // choices.
  table.goBottom();
  // The number passed in becomes the row's running number, and the flag chooses the long form with
  // its eleven columns over the short one with eight.
  const TemplateEntries longRow = anniversaryRowTokens(table, 3, true);
  QStringList captions, values;
  for (const ExcelRowEntry& entry : longRow) {
    captions << entry.Caption;
    // Trimmed because the age is stored padded to three characters.
    values << entry.Value.trimmed();
  }
  EXPECT_EQ(captions, QStringList({"순번", "성명", "성", "참고", "연령", "양력/음력/구분", "전화번호#1", "전화번호#2",
                                   "휴대폰번호", "고객분류", "주소"}));
  // Kind "3" takes SLDM32 and SLDM33, joined by one space.
  EXPECT_EQ(values.last(), QStringLiteral("서울시 강남구 역삼동 3호"));
  EXPECT_EQ(values[5], QStringLiteral("2024.05.03/2024.03.29 양"));
  EXPECT_EQ(anniversaryRowTokens(table, 3, false).size(), 8);
  table.goTop();
  // Kind "1" takes SLDM22 and SLDM23 instead. This value is compared untrimmed, so the joined
  // address may carry no padding from the fields.
  EXPECT_EQ(anniversaryRowTokens(table, 1, true).last().Value, QStringLiteral("경기도 성남시 판교로 1"));
}

}  // namespace
