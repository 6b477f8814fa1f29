// The job seeker's card printed to the text-file target, against a golden
// file made from a test template.
#include "prints/seeker_card_report.h"

#include "agency/job_agency_openers.h"
#include "ledger/ledger_fixture.h"
#include "print/shipped_templates.h"
#include "scripted_report_jobs.h"
#include "widgets/message_boxes.h"

namespace {

const QString kGolden = QStringLiteral(PLACEMENT_GOLDEN_DIR);

// Prints cards of the seekers' current row to the text-file target.
class CardPrintTest : public LedgerFolderTest {
 protected:
  // Prints the card of the current seeker to a text file; its bytes.
  QByteArray printCard() {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.scope = QStringLiteral("현재위치");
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

class SeekerCardReportTest : public CardPrintTest {
 protected:
  void SetUp() override {
    CardPrintTest::SetUp();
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
    addRow("ILM.DBF", {{"ILM01", QStringLiteral("         8")}, {"ILM03", QStringLiteral("김철수")}});
    writeFile(dataFolder() + QStringLiteral("/memo/ILM-7.TXT"),
              QStringLiteral("첫째 줄 메모\r\n") + QStringLiteral("가나다라마바사아자차").repeated(4) +
                  QStringLiteral("\r\n셋째 줄 .ILM03 그대로\r\n"));
    xOpenILM(dataFolder(), seekers, false, false);
    ASSERT_TRUE(seekers.seek(QStringLiteral("         7")));
  }

  void useTemplate(const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/sys")));
    QFile file(dataFolder() + QStringLiteral("/sys/IKPRT#C1.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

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
  ASSERT_EQ(withMemo.size(), withoutMemo.size() + 3);
  EXPECT_EQ(withoutMemo.mid(0, 8), withMemo.mid(0, 8));
}

// Forty of the forty-five lines loaded are a card; a template without ".EOF"
// prints all forty.
TEST_F(SeekerCardReportTest, TemplateWithoutEofPrintsItsFirstFortyLines) {
  QByteArray lines;
  for (int n = 1; n <= 46; ++n) lines += QByteArray("L") + QByteArray::number(n) + "\r\n";
  useTemplate(lines);
  QList<QByteArray> printed = printCard().split('\n');
  ASSERT_EQ(printed.takeLast(), QByteArray());
  ASSERT_EQ(printed.size(), 40);
  EXPECT_EQ(printed.first(), "L1\r");
  EXPECT_EQ(printed.last(), "L40\r");
}

TEST_F(SeekerCardReportTest, MissingTemplatePrintsNothing) {
  ASSERT_TRUE(QFile::remove(dataFolder() + QStringLiteral("/sys/IKPRT#C1.txt")));
  TIKPrt3C card;
  card.DataSet = &seekers;
  card.Print(QStringLiteral("신상카드 인쇄"));
  EXPECT_TRUE(jobs.keysAsked().isEmpty());
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.contains(QStringLiteral("IKPRT#C1"))) << boxes.shown()[0].message.toStdString();
}

// The card through the template the program ships, in a data folder that
// got the program's templates as a new one does: every token in its place.
class ShippedSeekerCardTest : public CardPrintTest {};

TEST_F(ShippedSeekerCardTest, TheShippedTemplatePrintsAWholeCard) {
  copyShippedTemplates(QStringLiteral(SHIPPED_TEMPLATES_DIR), dataFolder());
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("        27")},       {"ILM02", QStringLiteral("2024.03.02")},
                     {"ILM03", QStringLiteral("김영숙")},             {"ILM04", QStringLiteral("1968.11.23")},
                     {"ILM05", QStringLiteral("여")},                 {"ILM06", QStringLiteral("681123-2******")},
                     {"ILM07", QStringLiteral("55")},                 {"ILM08", QStringLiteral("음")},
                     {"ILM09", QStringLiteral("137-070")},            {"ILM10", QStringLiteral("서울시 서초구 서초동")},
                     {"ILM11", QStringLiteral("1305-7 한빛빌라 201호")}, {"ILM12", QStringLiteral("02-581-2345")},
                     {"ILM13", QStringLiteral("010-2222-3333")},      {"ILM14", QStringLiteral("010-4444-5555")},
                     {"ILM16", QStringLiteral("불교")},               {"ILM17", QStringLiteral("09시-18시")},
                     {"ILM20", QStringLiteral("대기중")},             {"ILM21", QStringLiteral("산후조리 3년")},
                     {"ILM22", QStringLiteral("2024.03.10")},         {"ILM23", QStringLiteral("요리")},
                     {"ILM24", QStringLiteral("완납")},               {"ILM25", QStringLiteral("연회비")},
                     {"ILM30", QStringLiteral("주말 가능")},          {"ILM31", QStringLiteral("소개: 이웃")},
                     {"ILM40", QStringLiteral("고졸")},               {"ILM41", QStringLiteral("가사도우미")},
                     {"ILM42", QStringLiteral("월 250만원")},         {"ILM43", QStringLiteral("가사")},
                     {"ILM44", QStringLiteral("면접대기")},           {"ILM45", QStringLiteral("한국")},
                     {"ILM46", QStringLiteral("전남 순천")},          {"ILM47", QStringLiteral("가능")},
                     {"ILM48", QStringLiteral("없음")},               {"ILM49", QStringLiteral("기혼")},
                     {"ILM50", QStringLiteral("배우자")},             {"ILM51", QStringLiteral("국민 123-45-678901")},
                     {"SLM18", QStringLiteral("kim@example.com")}});
  writeFile(dataFolder() + QStringLiteral("/MEMO/ILM-27.TXT"),
            QStringLiteral("2024.03.02 첫 상담: 입주 가능, 아이 돌봄 경험 많음\r\n2024.03.05 면접 일정 조율\r\n"));
  xOpenILM(dataFolder(), seekers, false, false);
  ASSERT_TRUE(seekers.seek(QStringLiteral("        27")));
  const QByteArray printed = printCard();
  EXPECT_EQ(printed, bytesOf(kGolden + QStringLiteral("/seeker_card_shipped.txt"))) << printed.toStdString();
}

}  // namespace
