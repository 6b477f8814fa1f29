#include "cms/members/approval/approval_cancel.h"
#include "cms/members/approval/approval_receipt.h"
#include "cms/members/approval/approval_results.h"
#include "cms/members/approval/bank_request_key.h"
#include "cms/members/approval/exchange_files.h"
#include "foundation/journal/request_journal.h"
#include "tests/cms/members/approval/approval_fixture.h"

using namespace cms_service;

namespace {

const QString kApprovalExchangesPayer1 = QStringLiteral("20240305001");
const QString kApprovalExchangesPayer2 = QStringLiteral("20240305002");
const QString kApprovalExchangesPayer3 = QStringLiteral("20240305003");

// A approvalExchangesDialogue in which the client sends its start record and records more
// records, answered by replies and one last frame.
QJsonArray approvalExchangesDialogue(int records, const QStringList& replies) {
  QJsonArray steps{recv(), send(reply('S', 'Y'))};
  if (records > 0) steps.append(recv(records));
  for (const QString& text : replies) steps.append(send(text));
  steps.append(send(reply('E')));
  return steps;
}

}  // namespace

class ApprovalExchangesTest : public ApprovalTest {
 protected:
  // The day of a send: customers 1, 2, 3 with payers 1, 2, 3, of the kinds
  // and in the states given, their rows in the row states given.
  void addDay(const QStringList& kinds, const QStringList& memberStates, const QStringList& rowStates) {
    const QStringList payers{kApprovalExchangesPayer1, kApprovalExchangesPayer2, kApprovalExchangesPayer3};
    for (int i = 0; i < 3; ++i) {
      const QString customer = QString::number(i + 1);
      addPlanned(customer, payers[i], memberStates[i]);
      addDayRow({{"DMEM01", xPadLeft(customer, 10)}, {"DMEM02", payers[i]}, {"DMEM11", rowStates[i]},
                 {"DMEM13", kinds[i]}, {"DMEM07", QStringLiteral("03 기업은행")}});
    }
  }

  static QStringList members(const QStringList& fields) {
    QStringList rows;
    for (const char* customer : {"1", "2", "3"}) rows.append(memberAsPeerReads(QString::fromLatin1(customer), fields));
    return rows;
  }

  static QStringList requests() {
    return rowsRead("SLCMSH.DBF", {"SLCMSH01", "SLCMSH03", "SLCMSH04", "SLCMSH05", "SLCMSH07"});
  }

  // Results of the date over dialogue refuse one member of the three: the
  // message and the request history count it once.
  void expectOneOfThreeRefused(const QJsonArray& dialogue) {
    startService({dialogue});
    TSLCashBankRQuery results(hooks());
    results.date = kDate;
    results.showMessages = true;
    EXPECT_EQ(results.Run(), 0);
    EXPECT_EQ(messages, QStringList{"계좌승인-신청된 자료중에서 1 건이 실패하였습니다."});
    EXPECT_EQ(requests(), QStringList{"+2024.03.05|완료|3|2|1"});
  }
};

TEST_F(ApprovalExchangesTest, ResultsApproveRefuseAndRecordAnAbsentPayer) {
  addDay({"N", "U", "D"}, {"N2", "U2", "D2"}, {"23", "23", "23"});
  addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("접수")}});
  const QString refused = dataReply(QStringLiteral("U"), kApprovalExchangesPayer2, ' ', QStringLiteral("잔액부족"));
  const QString absent = dataReply(QStringLiteral("N"), QStringLiteral("20240305009"), ' ', QStringLiteral("계좌없음"));
  // Five empty reads do not end the list; each is a line of EM.TXT.
  QJsonArray steps{recv(), send(reply('S', 'Y')), send(reply('H', 'Y')), send(refused), send(absent), empty(5),
                   send(reply('T', 'Y')), send(reply('E'))};
  startService({steps});

  TSLCashBankRQuery results(hooks());
  results.date = kDate;
  results.showMessages = true;
  EXPECT_EQ(results.Run(), 0);
  EXPECT_EQ(messages, QStringList{"계좌승인-신청된 자료중에서 2 건이 실패하였습니다."});
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(frames(1)[1].payload.left(45), "SOFFICE7 pw123   vandul38vandul38MEMR20240305");

  EXPECT_EQ(dayAsPeerReads({"DMEM01", "DMEM02", "DMEM03", "DMEM11", "DMEM12"}),
            (QStringList{"+1|20240305001||21|", "+2|20240305002||25|잔액부족", "+3|20240305003||21|",
                         "+|20240305009|< 자료손실 >|25|계좌없음"}));
  EXPECT_EQ(members({"SLCMS20", "SLCMS21", "SLCMS22", "SLCMS28", "SLCMS79"}),
            (QStringList{"|11|2024.03.05||", "0|U1|2024.03.05||잔액부족", "|12|2024.03.05|2024.03.05|"}));
  EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", {"SLCMSP01", "SLCMSP02", "SLCMSP03", "SLCMSP04", "SLCMSP08", "SLCMSP51"}),
            (QStringList{"+1|20240305001|2024.03.05|21|000000|1", "+2|20240305002|2024.03.05|25|000000|1",
                         "+3|20240305003|2024.03.05|21|000000|1", "+|20240305009|2024.03.05|25|000000|1"}));
  EXPECT_EQ(requests(), QStringList{"+2024.03.05|완료|4|2|2"});
  EXPECT_EQ(fileText("EM.TXT"), reply('H', 'Y') + QStringLiteral("\r\n") + refused + QStringLiteral("\r\n") + absent +
                                    QStringLiteral("\r\n\r\n\r\n\r\n\r\n\r\n") + reply('T', 'Y') + QStringLiteral("\r\n\r\n") +
                                    reply('E') + QStringLiteral("\r\n"));
}

// Results list refusals only: the rows of requests the journal holds open
// (their file may never have left) are approved only where the date's
// receipt check shows the bank holds them, of their kind; the others wait,
// named, and the day is not completed.
TEST_F(ApprovalExchangesTest, ResultsApproveAnOpenRequestOnlyWhereTheBankHoldsIt) {
  addDay({"N", "U", "N"}, {"N2", "U2", "N2"}, {"23", "23", "23"});
  addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("접수")}});
  {
    RequestJournal journal(dataFolder(), RequestJournal::Check::None);
    for (const auto& [customer, payer, row] :
         {std::tuple{"1", kApprovalExchangesPayer1, 1}, {"3", kApprovalExchangesPayer3, 3}})
      journal.open({QStringLiteral("BANK"), QStringLiteral("MEMBER|") + QLatin1String(customer),
                    QStringLiteral("register"), BankRequestKey{kDate, payer, QStringLiteral("N"), row}.text(), 0});
  }
  const QString refused = dataReply(QStringLiteral("U"), kApprovalExchangesPayer2, ' ', QStringLiteral("잔액부족"));
  const QString held = dataReply(QStringLiteral("N"), kApprovalExchangesPayer1, 'Y', QStringLiteral("정상"));
  // The bank holds a termination of payer 3, not the new registration the
  // open request is: the request is not held.
  const QString otherKind = dataReply(QStringLiteral("D"), kApprovalExchangesPayer3, 'Y', QStringLiteral("정상"));
  startService({approvalExchangesDialogue(0, {reply('H', 'Y'), refused, reply('T', 'Y')}),
                approvalExchangesDialogue(0, {reply('H', 'Y'), held, otherKind, reply('T', 'Y')})});
  TSLCashBankRQuery results(hooks());
  results.date = kDate;
  results.showMessages = true;
  EXPECT_EQ(results.Run(), 0);
  EXPECT_EQ(dayAsPeerReads({"DMEM01", "DMEM11"}), (QStringList{"+1|21", "+2|25", "+3|23"}));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].endsWith(QStringLiteral("\r3"))) << messages[0].toStdString();
  EXPECT_EQ(requests(), QStringList{"+2024.03.05|접수|||"});
}

// The service repeats the line of the one member it refused: the summary
// counts the refused rows the list shows, once each.
TEST_F(ApprovalExchangesTest, ARefusalSentInRepeatedLinesCountsOnce) {
  addDay({"N", "U", "D"}, {"N2", "U2", "D2"}, {"23", "23", "23"});
  addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("접수")}});
  const QString refused = dataReply(QStringLiteral("U"), kApprovalExchangesPayer2, ' ', QStringLiteral("잔액부족"));
  expectOneOfThreeRefused(QJsonArray{recv(), send(reply('S', 'Y')), send(reply('H', 'Y')), send(refused),
                                     send(refused), send(refused), send(refused), send(reply('T', 'Y')),
                                     send(reply('E'))});
}

// A member refused by an earlier file of the date and sent again keeps its
// refusal row beside the new one: the history and the message count the
// member once, by its latest row.
TEST_F(ApprovalExchangesTest, ResultsCountEachMemberOnceByItsLatestRowOfTheDate) {
  addDayRow({{"DMEM01", xPadLeft(QStringLiteral("1"), 10)}, {"DMEM02", kApprovalExchangesPayer1},
             {"DMEM11", QStringLiteral("25")}, {"DMEM12", QStringLiteral("계좌번호오류")}, {"DMEM13", QStringLiteral("N")}});
  addDay({"N", "U", "D"}, {"N2", "U2", "D2"}, {"23", "23", "23"});
  addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("접수")}});
  const QString refused = dataReply(QStringLiteral("U"), kApprovalExchangesPayer2, ' ', QStringLiteral("잔액부족"));
  expectOneOfThreeRefused(approvalExchangesDialogue(0, {reply('H', 'Y'), refused, reply('T', 'Y')}));
}

// A result line with bytes CP949 cannot hold: in its text the line is
// applied with them turned; in its payer it is named, and since it may
// refuse any row, no row is approved: the rows wait for results that can
// be read, and the request history is not completed.
TEST_F(ApprovalExchangesTest, AResultLineWhosePayerCannotBeReadLeavesEveryOtherRowUnapproved) {
  addDay({"N", "U", "D"}, {"N2", "U2", "D2"}, {"23", "23", "23"});
  addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("접수")}});
  const auto rawFrame = [](QByteArray bytes, int at, const QByteArray& bad) {
    bytes.replace(at, bad.size(), bad);
    return QJsonObject{{QStringLiteral("raw"), QString::fromLatin1((QByteArray("\x04") + char(bytes.size() >> 8) +
                                                                    char(bytes.size() & 0xff) + bytes).toHex())}};
  };
  const QByteArray badText =
      cp949::encode(dataReply(QStringLiteral("U"), kApprovalExchangesPayer2, ' ', QStringLiteral("잔액부족")));
  const QByteArray badPayer =
      cp949::encode(dataReply(QStringLiteral("N"), QStringLiteral("20240305009"), ' ', QStringLiteral("계좌없음")));
  QJsonArray steps{recv(), send(reply('S', 'Y')), send(reply('H', 'Y')), rawFrame(badText, 133, "\xff\xff"),
                   rawFrame(badPayer, 12, "\xff"), send(reply('T', 'Y')), send(reply('E'))};
  startService({steps});

  TSLCashBankRQuery results(hooks());
  results.date = kDate;
  results.showMessages = true;
  EXPECT_EQ(results.Run(), 0);
  EXPECT_EQ(dayAsPeerReads({"DMEM01", "DMEM02", "DMEM11", "DMEM12"}),
            (QStringList{"+1|20240305001|23|", "+2|20240305002|25|??액부족", "+3|20240305003|23|"}));
  EXPECT_EQ(members({"SLCMS21", "SLCMS79"}), (QStringList{"N2|", "U1|??액부족", "D2|"}));
  EXPECT_EQ(requests(), QStringList{"+2024.03.05|접수|||"});
  ASSERT_EQ(messages.size(), 1);
  // EM.TXT holds the H reply first.
  EXPECT_TRUE(messages[0].contains(u"나머지 자료는 승인하지 않고 결과 대기로 두었습니다")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(u"\r2번째 줄(20240305002): 결과내용의")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(u"\r3번째 줄: 납부자번호를 읽을 수 없어 반영하지 않았습니다")) << messages[0].toStdString();
}

// The state dialog hands out payer numbers of the form "YYMMDD-NNNN": a
// refusal of one is read like any other, and its member is not approved.
TEST_F(ApprovalExchangesTest, ARefusalOfADailyFormPayerNumberIsRead) {
  const QString daily = QStringLiteral("240305-0001");
  addPlanned(QStringLiteral("1"), daily, QStringLiteral("N2"));
  addDayRow({{"DMEM01", xPadLeft(QStringLiteral("1"), 10)}, {"DMEM02", daily}, {"DMEM11", QStringLiteral("23")},
             {"DMEM13", QStringLiteral("N")}, {"DMEM07", QStringLiteral("03 기업은행")}});
  startService({{recv(), send(reply('S', 'Y')), send(reply('H', 'Y')),
                 send(dataReply(QStringLiteral("N"), daily, ' ', QStringLiteral("계좌없음"))), send(reply('T', 'Y')),
                 send(reply('E'))}});
  TSLCashBankRQuery results(hooks());
  results.date = kDate;
  EXPECT_EQ(results.Run(), 0);
  EXPECT_EQ(dayAsPeerReads({"DMEM02", "DMEM11", "DMEM12"}), QStringList{"+240305-0001|25|계좌없음"});
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("1"), {"SLCMS21", "SLCMS79"}), QStringLiteral("N1|계좌없음"));
}

// A result list that would pass what its reader takes is cut off there:
// nothing is applied, and the file is one the reader still takes.
TEST_F(ApprovalExchangesTest, ResultsPastTheFilesCeilingStopBeforeIt) {
  addDay({"N", "U", "D"}, {"N2", "U2", "D2"}, {"23", "23", "23"});
  const QString wide = dataReply(QStringLiteral("U"), kApprovalExchangesPayer2, ' ', QStringLiteral("잔액부족")) +
                       xSpaces(3800);
  startService({{recv(), send(reply('S', 'Y')), send(reply('H', 'Y')), send(wide, 9000)}});
  TSLCashBankRQuery results(hooks());
  results.date = kDate;
  results.showMessages = true;
  EXPECT_EQ(results.Run(), -9);
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_TRUE(messages[0].startsWith(u"CMS 서버가 보낸 목록이 너무 길어")) << messages[0].toStdString();
  EXPECT_EQ(dayAsPeerReads({"DMEM11"}), (QStringList{"+23", "+23", "+23"}));
  const QString resultsFile = exchangeFilePath(dataFolder(), kDate, ExchangeFile::Results);
  EXPECT_LT(QFileInfo(resultsFile).size(), kExchangeFileCeiling);
  EXPECT_NO_THROW(readExchangeLines(resultsFile));
}

TEST_F(ApprovalExchangesTest, ResultsNotReadyChangeNothing) {
  addDay({"N", "U", "D"}, {"N2", "U2", "D2"}, {"23", "23", "23"});
  startService({{recv(), send(reply('S', 'N', QStringLiteral("처리중")))}});
  TSLCashBankRQuery results(hooks());
  results.date = kDate;
  results.showMessages = true;
  EXPECT_EQ(results.Run(), -9);
  EXPECT_EQ(messages, QStringList{"[ 오류2 ] 결과받기를 나중에 다시 하세요. 아직 처리가 되지 않은 상태입니다\r\r처리중"});
  EXPECT_EQ(dayAsPeerReads({"DMEM11"}), (QStringList{"+23", "+23", "+23"}));
  EXPECT_EQ(members({"SLCMS21"}), (QStringList{"N2", "U2", "D2"}));
  EXPECT_EQ(reloads, 0);
}

TEST_F(ApprovalExchangesTest, ReceiptCheckAddsMissingRowsAndCountsTheList) {
  addPlanned(QStringLiteral("1"), kApprovalExchangesPayer1, QStringLiteral("N2"));
  addPlanned(QStringLiteral("2"), kApprovalExchangesPayer2, QStringLiteral("U2"));
  addDayRow({{"DMEM01", xPadLeft(QStringLiteral("1"), 10)}, {"DMEM02", kApprovalExchangesPayer1}, {"DMEM11", QStringLiteral("23")},
             {"DMEM13", QStringLiteral("N")}, {"DMEM07", QStringLiteral("03 기업은행")}});
  const QString got = dataReply(QStringLiteral("N"), kApprovalExchangesPayer1, 'Y', QStringLiteral("정상"));
  const QString missed = dataReply(QStringLiteral("U"), kApprovalExchangesPayer2, ' ', QStringLiteral("미접수"));
  startService({approvalExchangesDialogue(0, {reply('H', 'Y'), got, missed, reply('T', 'Y')})});

  TSLCashBankReceipt receipt(hooks());
  EXPECT_TRUE(receipt.FetchReceipt(kDate));
  EXPECT_TRUE(receipt.HasReplies());
  EXPECT_EQ(std::make_pair(receipt.received(), receipt.notReceived()), std::make_pair(1, 1));
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(statuses, (QStringList{"수신준비", "1/1 연결중입니다...", "2/2 연결중입니다...", "3/3 연결중입니다...",
                                   "4/4 접수여부수신"}));
  EXPECT_EQ(frames(1)[1].payload.mid(36, 9), "S20240305");

  EXPECT_EQ(dayAsPeerReads({"DMEM01", "DMEM02", "DMEM11", "DMEM12", "DMEM13"}),
            (QStringList{"+1|20240305001|23||N", "+2|20240305002|25|미접수|U"}));
  EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", {"SLCMSP01", "SLCMSP02", "SLCMSP04", "SLCMSP06", "SLCMSP11"}),
            (QStringList{"+1|20240305001|11|계좌신규|03 기업은행", "+2|20240305002|15|계좌변경|"}));
  EXPECT_EQ(members({"SLCMS21"}).mid(0, 2), (QStringList{"N2", "U2"}));
  EXPECT_EQ(fileText("CM.TXT"), reply('H', 'Y') + got + missed + reply('T', 'Y') + QStringLiteral("\r\n") + reply('E'));

  receipt.RecordReceipt(kDate);
  receipt.RecordReceipt(kDate);
  EXPECT_EQ(requests(), QStringList{"+2024.03.05|접수|2|1|1"});
}

TEST_F(ApprovalExchangesTest, CancelWhileTheServiceStillHoldsRequestsChangesNothing) {
  addDay({"N", "U", "D"}, {"N2", "U2", "D2"}, {"23", "23", "23"});
  addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("접수")}});
  const QString held = dataReply(QStringLiteral("N"), kApprovalExchangesPayer1, 'Y', QString());
  startService({approvalExchangesDialogue(2, {reply('H', 'Y'), reply('T', 'Y')}), approvalExchangesDialogue(0, {reply('H', 'Y'), held, reply('T', 'Y')})});

  TSLCashBankCancel cancel(hooks());
  cancel.date = kDate;
  EXPECT_EQ(cancel.Run(), 0);
  EXPECT_EQ(messages, QStringList{"접수취소 작업이 실패하였습니다 : 1\r다시 시도하시고 증상이 계속 발생하면 "
                                  "고객지원실로 문의바랍니다."});
  const QList<Frame> empty = frames(1);
  ASSERT_EQ(empty.size(), 4);
  EXPECT_EQ(empty[1].payload.mid(33, 4), "MEMA");
  EXPECT_EQ(empty[2].payload, "HOFFICE7 0" + QByteArray(173, ' ') + "\r\n");
  EXPECT_EQ(empty[3].payload, "TOFFICE7 " + QByteArray(174, ' ') + "\r\n");
  EXPECT_EQ(frames(2)[1].payload.mid(33, 4), "MEMS");
  EXPECT_EQ(dayAsPeerReads({"DMEM11"}), (QStringList{"+23", "+23", "+23"}));
  EXPECT_EQ(members({"SLCMS21"}), (QStringList{"N2", "U2", "D2"}));
  EXPECT_EQ(requests(), QStringList{"+2024.03.05|접수|||"});
  EXPECT_EQ(reloads, 0);
}

// The cancel reverts the members still waiting and keeps a refusal; a
// date with an approval takes no cancel at all (the day-cancel table holds
// that).
TEST_F(ApprovalExchangesTest, CancelRevertsOnlyWaitingMembersAndKeepsRefusals) {
  addDay({"N", "U", "D"}, {"N2", "U2", "D1"}, {"23", "23", "25"});
  addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("접수")}});
  startService({approvalExchangesDialogue(2, {reply('H', 'Y'), reply('T', 'Y')}), approvalExchangesDialogue(0, {reply('H', 'Y'), reply('T', 'Y')})});

  TSLCashBankCancel cancel(hooks());
  cancel.date = kDate;
  EXPECT_EQ(cancel.Run(), 0);
  EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(dayAsPeerReads({"DMEM11"}), (QStringList{"-23", "-23", "-25"}));
  EXPECT_EQ(members({"SLCMS21"}), (QStringList{"N1", "U1", "D1"}));
  EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", {"SLCMSP01", "SLCMSP02", "SLCMSP04"}),
            (QStringList{"+1|20240305001|26", "+2|20240305002|26"}));
  EXPECT_EQ(requests(), QStringList{"-2024.03.05|접수|||"});
}
