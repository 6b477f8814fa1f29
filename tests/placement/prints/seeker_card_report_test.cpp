// The job seeker's card printed to the text-file target, against a golden
// file made from a test template.
#include "placement/prints/seeker_card_report.h"

#include "office/agency/job_agency_openers.h"
#include "tests/placement/ledger/ledger_fixture.h"
#include "tests/support/scripted_report_jobs.h"
#include "foundation/widgets/message_boxes.h"

namespace {

// Prints the card of one seeker from a template and compares the bytes with what is expected.
// SetUp writes a template, two seekers and a memo for seeker 7, then opens the table and stands on
// seeker 7, because the card is made from the current row. The tests change or remove the template
// or memo after that and call printCard, which queues the dialog's answer, prints and reads the
// file back. This works because both files are read at print time.
const QString kGolden = QStringLiteral(PLACEMENT_GOLDEN_DIR);

class SeekerCardReportTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    useTemplate(bytesOf(kGolden + QStringLiteral("/seeker_card_template.txt")));
    addRow("ILM.DBF", {{"ILM01", QStringLiteral("         7")},
                       {"ILM03", QStringLiteral("홍길동")},
                       {"ILM05", QStringLiteral("남")},
                       {"ILM10", QStringLiteral("서울시 강남구 역삼동")},
                       {"ILM12", QStringLiteral("02-555-1234")},
                       {"ILM14", QStringLiteral("010-1234-5678")},
                       {"ILM15", QStringLiteral("no token")},
                       {"ILM20", QStringLiteral("취업")},
                       {"SLM18", QStringLiteral("hong@example.com")}});
    // A second seeker makes the scope count: a run over more than the current row would add a card
    // and break the comparison.
    addRow("ILM.DBF", {{"ILM01", QStringLiteral("         8")}, {"ILM03", QStringLiteral("김철수")}});
    // The middle line is 40 letters, 80 bytes in cp949, and so tests the cut of a long line. The
    // third holds a token that must stay plain text.
    writeFile(dataFolder() + QStringLiteral("/memo/ILM-7.TXT"),
              QStringLiteral("첫째 줄 메모\r\n") + QStringLiteral("가나다라마바사아자차").repeated(4) +
                  QStringLiteral("\r\n셋째 줄 .ILM03 그대로\r\n"));
    xOpenILM(dataFolder(), seekers, false, false);
    ASSERT_TRUE(seekers.seek(QStringLiteral("         7")));
  }

  // Truncating lets a test replace the template from SetUp. A failed ASSERT in here ends this
  // helper but not the test that called it.
  void useTemplate(const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/sys")));
    QFile file(dataFolder() + QStringLiteral("/sys/IKPRT#C1.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

  // Prints the card of the current seeker to a text file; its bytes.
  QByteArray printCard() {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.scope = QStringLiteral("현재위치");
    // Two calls in one test write the same file. That is harmless because the bytes are returned
    // before the next call overwrites it.
    job.textFileName = root() + QStringLiteral("/card.txt");
    jobs.queue(job);
    TIKPrt3C card;
    card.DataSet = &seekers;
    card.Today = QDate(2024, 3, 5);
    card.Print(QStringLiteral("신상카드 인쇄"));
    return bytesOf(job.textFileName);
  }

  dbf::Table seekers;
  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
};

TEST_F(SeekerCardReportTest, CardMatchesTheGoldenFile) {
  const QByteArray printed = printCard();
  EXPECT_EQ(jobs.keysAsked(), QStringList{TIKPrt3C::kReportKey});
  EXPECT_EQ(printed, bytesOf(kGolden + QStringLiteral("/seeker_card.txt"))) << printed.toStdString();
}

// Without a memo file the memo line stands for nothing.
TEST_F(SeekerCardReportTest, MissingMemoDropsOnlyTheMemoLines) {
  const QList<QByteArray> withMemo = printCard().split('\n');
  ASSERT_TRUE(QFile::remove(dataFolder() + QStringLiteral("/memo/ILM-7.TXT")));
  const QList<QByteArray> withoutMemo = printCard().split('\n');
  // The memo has three lines and each takes one printed line, so the long one is cut, not wrapped.
  ASSERT_EQ(withMemo.size(), withoutMemo.size() + 3);
  EXPECT_EQ(withoutMemo.mid(0, 8), withMemo.mid(0, 8));
}

// Forty of the forty-five lines loaded are a card; a template without ".EOF"
// prints all forty.
TEST_F(SeekerCardReportTest, TemplateWithoutEofPrintsItsFirstFortyLines) {
  QByteArray lines;
  // One line more than the 45 that are loaded, so both limits are passed.
  for (int n = 1; n <= 46; ++n) lines += QByteArray("L") + QByteArray::number(n) + "\r\n";
  useTemplate(lines);
  QList<QByteArray> printed = printCard().split('\n');
  // The text ends with a line break, so split leaves an empty last piece, which must go before the
  // lines are counted. Splitting at \n keeps the \r on each line.
  ASSERT_EQ(printed.takeLast(), QByteArray());
  ASSERT_EQ(printed.size(), 40);
  EXPECT_EQ(printed.first(), "L1\r");
  EXPECT_EQ(printed.last(), "L40\r");
}

TEST_F(SeekerCardReportTest, MissingTemplatePrintsNothing) {
  ASSERT_TRUE(QFile::remove(dataFolder() + QStringLiteral("/sys/IKPRT#C1.txt")));
  TIKPrt3C card;
  card.DataSet = &seekers;
  // No job is queued, as the print must end before the dialog is asked.
  card.Print(QStringLiteral("신상카드 인쇄"));
  EXPECT_TRUE(jobs.keysAsked().isEmpty());
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.contains(QStringLiteral("IKPRT#C1"))) << boxes.shown()[0].message.toStdString();
}

}  // namespace
