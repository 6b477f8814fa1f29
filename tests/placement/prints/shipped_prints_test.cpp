// Every print of the ledgers through the template the program ships, in a
// data folder that got the program's templates as a new one does, against
// golden files: the templates line up with what their reports fill in.
#include "placement/prints/history_card_report.h"
#include "placement/prints/offer_prints.h"
#include "placement/prints/seeker_card_report.h"
#include "placement/prints/seeker_register_report.h"

#include "office/agency/job_agency_openers.h"
#include "foundation/print/shipped_templates.h"
#include "tests/placement/prints/print_fixture.h"

#include <functional>

namespace {

// Runs five reports, one after another, through the shipped templates and compares each text file
// with its golden file. SetUp copies the templates, writes two seekers, one offer, two history
// rows and two memos, and then opens the three tables that all cases share. Each case queues its
// job first and then runs a lambda that fills in a report and prints. Because the cursors are
// shared, a case that prints the current row seeks it first.
class ShippedPrintsTest : public LedgerPrintTest {
 protected:
  void SetUp() override {
    LedgerPrintTest::SetUp();
    // Must follow the base SetUp, which prepares the data folder these templates are copied into.
    copyShippedTemplates(QStringLiteral(SHIPPED_TEMPLATES_DIR), dataFolder());
    // This seeker has nearly all fields filled, with values that differ from each other, so a
    // value printed in the wrong place of the template changes the output.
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
    // A sparse row beside the full one: the register has to keep its columns in line where fields
    // are blank.
    addRow("ILM.DBF", {{"ILM01", QStringLiteral("        28")}, {"ILM02", QStringLiteral("2024.03.04")},
                       {"ILM03", QStringLiteral("박민호")},     {"ILM04", QStringLiteral("1975.02.07")},
                       {"ILM05", QStringLiteral("남")},         {"ILM07", QStringLiteral("49")},
                       {"ILM08", QStringLiteral("양")},         {"ILM10", QStringLiteral("경기 성남시 분당구")},
                       {"ILM14", QStringLiteral("010-7777-8888")}, {"ILM43", QStringLiteral("경비")},
                       {"ILM20", QStringLiteral("취업")}});
    // Named by the code without its leading blanks: "        27" becomes ILM-27.
    writeFile(dataFolder() + QStringLiteral("/MEMO/ILM-27.TXT"),
              QStringLiteral("2024.03.02 첫 상담: 입주 가능, 아이 돌봄 경험 많음\r\n2024.03.05 면접 일정 조율\r\n"));
    addRow("ILY.DBF", {{"ILY01", QStringLiteral("        12")},      {"ILY02", QStringLiteral("2024.02.20")},
                       {"ILY03", QStringLiteral("이정민 (보호자)")},   {"ILY04", QStringLiteral("여")},
                       {"ILY05", QStringLiteral("42")},               {"ILY06", QStringLiteral("기독교")},
                       {"ILY07", QStringLiteral("820301-2******")},   {"ILY09", QStringLiteral("남편")},
                       {"ILY10", QStringLiteral("010-3030-4040")},    {"ILY13", QStringLiteral("031-700-1234")},
                       {"ILY14", QStringLiteral("031-700-1235")},     {"ILY15", QStringLiteral("010-1212-3434")},
                       {"ILY16", QStringLiteral("본인")},             {"ILY20", QStringLiteral("소개")},
                       {"ILY21", QStringLiteral("분당선 서현역 도보 10분")}, {"ILY22", QStringLiteral("주 5일, 출퇴근")},
                       {"ILY31", QStringLiteral("463-050")},          {"ILY32", QStringLiteral("경기 성남시 분당구 서현동")},
                       {"ILY33", QStringLiteral("시범단지 한양아파트 301동")}, {"SLM18", QStringLiteral("lee@example.com")},
                       {"SLM04", QStringLiteral("진행중")}});
    writeFile(dataFolder() + QStringLiteral("/MEMO/ILY-12.TXT"), QStringLiteral("아이 둘(5세, 3세) 돌봄과 가사\r\n"));
    // Both rows belong to seeker 27: ILH02 is the letter M followed by the ten-place code. The
    // first is dated 2024.03.02 at 11:30, the second 2024.03.03 at 12:30. The second gets an empty
    // ILH22, so the card is tested with and without that text.
    for (int n = 1; n <= 2; ++n)
      addRow("ILH.DBF", {{"ILH01", QStringLiteral("%1").arg(n, 10)},
                         {"ILH02", QStringLiteral("M        27")},
                         {"ILH03", QStringLiteral("2024.03.0%1").arg(n + 1)},
                         {"ILH04", QStringLiteral("1%1:30").arg(n)},
                         {"ILH05", QStringLiteral("홍상담")},
                         {"ILH06", n == 1 ? QStringLiteral("방문") : QStringLiteral("전화")},
                         {"ILH07", QStringLiteral("취업알선")},
                         {"ILH21", n == 1 ? QStringLiteral("입주 가사도우미 희망, 주말 근무 가능") : QStringLiteral("면접 일정 안내")},
                         {"ILH22", n == 1 ? QStringLiteral("아이 돌봄 경력 5년") : QString()}});
    // Opened last, when the rows above are already in the files.
    xOpenILM(dataFolder(), seekers, false, false);
    xOpenILY(dataFolder(), offers, false, false);
    xOpenILH(dataFolder(), history, false, false);
  }

  dbf::Table seekers;
  dbf::Table offers;
  dbf::Table history;
};

TEST_F(ShippedPrintsTest, EveryShippedTemplatePrintsItsReport) {
  struct Case {
    const char* golden;
    // The scope is Korean text and so is read as UTF-8 below, while the golden names are plain
    // ASCII.
    const char* scope;
    std::function<void()> print;
  };
  const Case cases[] = {
      {"seeker_card_shipped.txt", "현재위치",
       [this] {
         // The scope is the current row, so the cursor decides whose card is printed. A failed
         // ASSERT leaves just this lambda; the golden comparison after it still runs and then
         // fails as well.
         ASSERT_TRUE(seekers.seek(QStringLiteral("        27")));
         TIKPrt3C card;
         card.DataSet = &seekers;
         card.Today = kToday;
         card.Print(QStringLiteral("신상카드 인쇄"));
       }},
      {"seeker_register_shipped.txt", "처음부터",
       [this] {
         // No seek is needed, although the case before left this table on seeker 27: the scope
         // starts from the first row.
         TiKPrt3A report;
         report.DataSet = &seekers;
         report.ScopeChoosable = true;
         report.Today = kToday;
         report.PrintRegister(QStringLiteral("구직자 관리대장"));
       }},
      {"offer_register_shipped.txt", "처음부터",
       [this] {
         TIKPrt3B report;
         report.DataSet = &offers;
         report.ScopeChoosable = true;
         report.Today = kToday;
         report.PrintRegister(QStringLiteral("구인자 관리대장"));
       }},
      {"offer_card_shipped.txt", "현재위치",
       [this] {
         // There is one offer, but the seek makes the current row certain whatever the register
         // before it did with the cursor.
         ASSERT_TRUE(offers.seek(QStringLiteral("        12")));
         TIKPrt3D card;
         card.DataSet = &offers;
         card.Today = kToday;
         card.PrintCard(QStringLiteral("구인원장 인쇄"));
       }},
      {"history_card_shipped.txt", "처음부터",
       [this] {
         // This report takes its rows through Table, and the owner's details are handed over as
         // plain strings.
         TIKPrt3E card;
         card.Table = &history;
         // Name, phone and part repeat ILM03, ILM14 and ILM41 of seeker 27, the owner of the
         // history rows. If that seeker's values change above, change them here too.
         card.OwnerName = QStringLiteral("김영숙");
         card.OwnerPhone = QStringLiteral("010-4444-5555");
         card.OwnerPart = QStringLiteral("가사도우미");
         card.Today = kToday;
         card.Print(QStringLiteral("상담카드 인쇄"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    // Page length and copies are queueText's defaults, written out to reach the scope. The job
    // must be queued before the lambda prints.
    const QString printed = queueText(66, 1, QString::fromUtf8(c.scope));
    c.print();
    // The bytes are compared as they are; decoding from cp949 just makes a failure readable.
    EXPECT_EQ(bytesOf(printed), bytesOf(golden(QLatin1String(c.golden)))) << cp949::decode(bytesOf(printed)).toStdString();
  }
  // One box for each of the five cases. Any further message raised during a print makes the count
  // too high, even if the printed text is right.
  EXPECT_EQ(boxes.shown().size(), 5) << "only the text target's closing notes";
}

}  // namespace
