#include "cms/members/approval/approval_cancel.h"
#include "cms/members/approval/approval_results.h"
#include "cms/members/approval/approval_send.h"
#include "cms/members/register/member_manual_bookings.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/journal_check.h"
#include "foundation/journal/manual_settlement.h"
#include "platform/failure.h"
#include "tests/cms/members/approval/approval_fixture.h"

#include <QRegularExpression>

#include <optional>

using namespace cms_service;

class ApprovalSendTest : public ApprovalTest {
 protected:
  int runSend() {
    TSLCashBankSend send(hooks());
    send.date = kDate;
    return send.Run();
  }

  static QStringList members(const QStringList& customers, const QStringList& fields) {
    QStringList rows;
    for (const QString& customer : customers) rows.append(memberAsPeerReads(customer, fields));
    return rows;
  }

  // The journal rows not closed, "<document>|<state code>".
  static QStringList openRequests() {
    QStringList open;
    for (const QString& row : rowsAsPeerReads("SLREQ.DBF", {"RQ02", "RQ06"}))
      if (!row.endsWith(u"|C")) open.append(row);
    return open;
  }
};

TEST_F(ApprovalSendTest, AcceptedFileMovesMembersAndKeepsTheRefusedRowWithItsText) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U1"));
  addPlanned(QStringLiteral("3"), kPayer3, QStringLiteral("D1"));
  addPlanned(QStringLiteral("4"), QStringLiteral("20240305004"), QStringLiteral("N1"), {{"SLCMS20", QStringLiteral("0")}});
  addPlanned(QStringLiteral("5"), QStringLiteral("20240305005"), QStringLiteral("N1"), {{"SLCMS51", QStringLiteral("2")}});
  addPlanned(QStringLiteral("6"), QStringLiteral("20240305006"), QStringLiteral("11"));
  const QString refusal = dataReply(QStringLiteral("D"), kPayer3, 'N', QStringLiteral("계좌번호오류"));
  startService({dialogue(5, {reply('H', 'Y'), refusal, reply('T', 'Y')})});

  EXPECT_EQ(runSend(), 0);
  EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
  EXPECT_EQ(progress.last(), std::make_pair(14, 11));

  EXPECT_EQ(dayAsPeerReads({"DMEM01", "DMEM02", "DMEM04", "DMEM05", "DMEM08", "DMEM11", "DMEM12", "DMEM13", "DMEM14"}),
            (QStringList{"+1|20240305001|1|30000|123-45678|23||N|", "+2|20240305002|2|30000|123-45678|23||U|",
                         "+3|20240305003|3|30000|123-45678|25|계좌번호오류|D|"}));
  EXPECT_EQ(members({"1", "2", "3", "4", "5", "6"}, {"SLCMS21", "SLCMS22", "SLCMS79"}),
            (QStringList{"N2|2024.03.05|", "U2|2024.03.05|", "D1|2024.03.05|계좌번호오류", "N1||", "N1||", "11||"}));
  EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", {"SLCMSP01", "SLCMSP02", "SLCMSP03", "SLCMSP04", "SLCMSP06", "SLCMSP07",
                                           "SLCMSP08", "SLCMSP11", "SLCMSP12", "SLCMSP13", "SLCMSP51"}),
            (QStringList{"+1|20240305001|2024.03.05|23|계좌신규|2024.03|000000|03 기업은행|123-45678|예금주1|1",
                         "+2|20240305002|2024.03.05|23|계좌변경|2024.03|000000|03 기업은행|123-45678|예금주2|1",
                         "+3|20240305003|2024.03.05|25|계좌해지|2024.03|000000|03 기업은행|123-45678|예금주3|1"}));
  const QStringList requests = rowsRead("SLCMSH.DBF", {"SLCMSH01", "SLCMSH03", "SLCMSH04", "SLCMSH05", "SLCMSH07"});
  EXPECT_EQ(requests, QStringList{"+2024.03.05|접수|3|2|1"});
  EXPECT_EQ(rowsAsPeerReads("SLCMSH.DBF", "SLCMSH08").value(0).size(), 17);

  // On the wire: the start record with the password, then the file's records.
  const QList<Frame> sent = frames(1);
  ASSERT_EQ(sent.size(), 7);
  const QByteArray start = "SOFFICE7 pw123   vandul38vandul38MEMA20240305";
  EXPECT_EQ(sent[1].payload, start + QByteArray(183 - start.size(), ' ') + "\r\n");
  EXPECT_EQ(sent[2].payload.left(15), "HOFFICE7 3     ");
  for (int i = 3; i < 6; ++i) EXPECT_EQ(sent[i].payload.mid(10, 11), kPayer1.left(10).toLatin1() + char('0' + i - 2));
  EXPECT_EQ(sent[6].payload.left(10), "TOFFICE7  ");
  for (const Frame& frame : sent.mid(1)) EXPECT_EQ(frame.payload.size(), 185);

  const QByteArray request = bytesOf(dataFolder() + QStringLiteral("/DOCMEM/20240305SM.TXT"));
  EXPECT_FALSE(request.contains("pw123"));
  EXPECT_FALSE(request.contains("vandul38"));
  EXPECT_EQ(fileText("RM.TXT"), reply('H', 'Y') + QStringLiteral("\r\n\r\n") + refusal + QStringLiteral("\r\n\r\n") +
                                    reply('T', 'Y') + QStringLiteral("\r\n\r\n\r\n") + reply('E') +
                                    QStringLiteral("\r\n"));
}

TEST_F(ApprovalSendTest, FailedTransmissionsDropOrRevertTheDay) {
  struct Case {
    const char* what;
    QJsonArray steps;  // empty: no service
    int outcome;
    QString message;
    QStringList day;
    QStringList members;  // SLCMS21|SLCMS79 of customers 1 and 2
    QStringList requests;
  };
  const QString shortOfMoney = dataReply(QStringLiteral("U"), kPayer2, 'N', QStringLiteral("예금주불일치"));
  const QStringList untouched{"N1|", "U1|"};
  const QStringList dropped{"-1|23|선택", "-2|23|선택"};
  const QList<Case> cases{
      {"no service", {}, -1, QStringLiteral("2.서버 접속에 실패하였습니다."), dropped, untouched, {}},
      {"start refused", {recv(), send(reply('S', 'N', QStringLiteral("사용자 인증 실패")))}, -2,
       QStringLiteral("[ 오류2 ] 사용자 인증 실패"), dropped, untouched, {}},
      {"the file never confirmed", [] {
         QJsonArray steps{recv(), send(reply('S', 'Y')), recv(4), empty(7)};
         return steps;
       }(),
       -6, QStringLiteral("컴퓨터상의 일시적인 장애일 수 있으니"), {"+1|23|", "+2|23|"}, untouched, {}},
      {"H refused", dialogue(4, {reply('H', 'N', QStringLiteral("건수오류"))}), -7,
       QStringLiteral("[ 오류2 ] 건수오류"), dropped, untouched, {"+2024.03.05|오류|0|0|0"}},
      {"T refused", dialogue(4, {reply('H', 'Y'), shortOfMoney, reply('T', 'N', QStringLiteral("자료오류"))}), -8,
       QStringLiteral("[ 오류3 ] 자료오류"), {"-1|23|선택", "+2|25|"}, {"N1|", "U1|예금주불일치"},
       {"+2024.03.05|오류|1|0|1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetTables();
    addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
    addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U1"));
    if (c.steps.isEmpty())
      setNh({{"CmsHost", QString()}});
    else
      startService({c.steps});

    EXPECT_EQ(runSend(), c.outcome);
    // The bank hanging up after the whole file keeps the day's rows, and the
    // members are named as waiting for the results.
    ASSERT_EQ(messages.size(), c.outcome == -6 ? 2 : 1) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith(c.message)) << messages[0].toStdString();
    EXPECT_EQ(dayAsPeerReads({"DMEM01", "DMEM11", "DMEM14"}), c.day);
    // Members whose requests stay open carry their marks (#A1B2) in their
    // notes until the results are known.
    QStringList shown = members({"1", "2"}, {"SLCMS21", "SLCMS79"});
    for (QString& row : shown) {
      EXPECT_EQ(row.contains(u'#'), c.outcome == -6) << row.toStdString();
      row.remove(QRegularExpression(QStringLiteral("#[0-9A-Z]{4}")));
    }
    EXPECT_EQ(shown, c.members);
    EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", "SLCMSP04"), QStringList());
    EXPECT_EQ(rowsRead("SLCMSH.DBF", {"SLCMSH01", "SLCMSH03", "SLCMSH04", "SLCMSH05", "SLCMSH07"}), c.requests);
    messages.clear();
  }
}

TEST_F(ApprovalSendTest, ASecondSendOfTheDayCarriesTheDaysRowsAndRefusesTheNewRequestOnly) {
  addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("접수")}});
  addDayRow({{"DMEM01", xPadLeft(QStringLiteral("1"), 10)}, {"DMEM02", kPayer1}, {"DMEM11", QStringLiteral("23")}, {"DMEM13", QStringLiteral("N")}});
  addDayRow({{"DMEM01", xPadLeft(QStringLiteral("2"), 10)}, {"DMEM02", kPayer2}, {"DMEM11", QStringLiteral("25")},
             {"DMEM12", QStringLiteral("예전오류")}, {"DMEM13", QStringLiteral("U")}});
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U1"));
  addPlanned(QStringLiteral("3"), kPayer3, QStringLiteral("N1"));
  const QString refusal = dataReply(QStringLiteral("U"), kPayer2, 'N', QStringLiteral("새오류"));
  startService({dialogue(5, {reply('H', 'Y'), refusal, reply('T', 'Y')})});

  EXPECT_EQ(runSend(), 0);
  EXPECT_EQ(dayAsPeerReads({"DMEM01", "DMEM11", "DMEM12", "DMEM13", "DMEM14"}),
            (QStringList{"+1|23||N|", "-2|25|예전오류|U|", "+2|25|새오류|U|", "+3|23||N|"}));
  EXPECT_EQ(members({"1", "2", "3"}, {"SLCMS21", "SLCMS79"}), (QStringList{"N2|", "U1|새오류", "N2|"}));
  EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", {"SLCMSP01", "SLCMSP04"}), (QStringList{"+1|23", "+2|25", "+3|23"}));
  EXPECT_EQ(rowsRead("SLCMSH.DBF", {"SLCMSH03", "SLCMSH04", "SLCMSH05", "SLCMSH07"}),
            QStringList{"+접수|3|2|1"});
}

TEST_F(ApprovalSendTest, RequestFileKeepsNoSecretAndMatchesItsLayout) {
  setNh({{"CmsHost", QString()}});
  // Nothing planned: no file is written, nothing goes (an empty file would
  // withdraw the date's requests), and the day's history stays.
  addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("접수")}, {"SLCMSH04", QStringLiteral("3")}});
  EXPECT_EQ(runSend(), -12);
  EXPECT_FALSE(QFile::exists(dataFolder() + QStringLiteral("/DOCMEM/20240305SM.TXT")));
  EXPECT_EQ(messages, QStringList{"계좌승인 신청: 보낼 자료가 없습니다."});
  EXPECT_EQ(rowsRead("SLCMSH.DBF", {"SLCMSH03", "SLCMSH04"}), QStringList{"+접수|3"});

  const QString eleven = QStringLiteral("가나다라마바사아자차카");
  addPlanned(QStringLiteral("1"), kPayer2, QStringLiteral("N1"), {{"SLCMS03", u'A' + eleven}});
  addPlanned(QStringLiteral("2"), kPayer1, QStringLiteral("U1"), {{"SLCMS03", eleven}});
  EXPECT_EQ(runSend(), -1);
  EXPECT_EQ(bytesOf(dataFolder() + QStringLiteral("/DOCMEM/20240305SM.TXT")),
            bytesOf(QStringLiteral(APPROVAL_GOLDEN_DIR "/two_members_SM.TXT")));
}

TEST_F(ApprovalSendTest, AnExchangeFileThatCannotBeWrittenEndsTheSendNamingIt) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/DOCMEM/20240305SM.TXT")));
  try {
    runSend();
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_TRUE(failure.text().contains(u"20240305SM.TXT")) << failure.text().toStdString();
  }
  EXPECT_EQ(rowsRead("SLCMSH.DBF", {"SLCMSH03"}), QStringList());
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("1"), {QStringLiteral("SLCMS21")}), u"N1");
}

// The bank's record holds seven digits of monthly amount: a member over
// that is named and left out, the others are sent, and the day table holds
// only the rows that went.
TEST_F(ApprovalSendTest, AMemberTheRecordCannotCarryIsLeftOutAndTheOthersGo) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("N1"), {{"SLCMS07", QStringLiteral("12345678")}});
  addPlanned(QStringLiteral("3"), kPayer3, QStringLiteral("N1"), {{"SLCMS07", QStringLiteral("9999999")}});
  startService({dialogue(2, {reply('H', 'Y'), reply('T', 'Y')})});

  TSLCashBankSend send(hooks());
  send.date = kDate;
  EXPECT_EQ(send.Run(), 0);
  ASSERT_EQ(send.leftOut().size(), 1);
  EXPECT_TRUE(send.leftOut().first().startsWith(u"2 회원2: ")) << send.leftOut().first().toStdString();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages.first().contains(u"9,999,999")) << messages.first().toStdString();
  EXPECT_EQ(dayAsPeerReads({"DMEM01", "DMEM05", "DMEM11"}), (QStringList{"+1|30000|23", "+3|9999999|23"}));
  EXPECT_EQ(members({"1", "2", "3"}, {"SLCMS21"}), (QStringList{"N2", "N1", "N2"}));
}

// The send interrupted and doubled against the stand-in bank, whose record
// of frames is its ledger: the run stopped at a named point of a member's
// request, the bank hanging up after the whole file, a member's lock held by
// another PC; then the send again on the same date. After it every member
// was asked once (or, while the bank cannot say what it holds, is named and
// not asked again), and the book shows what the bank answered.
namespace {

struct StoppedHere {};

QByteArray g_stopAt;  // a point, or "<point>#<n>": its nth passing
int g_passed = 0;

void stopAtNamedPoint(const QString& point) {
  const QList<QByteArray> parts = g_stopAt.split('#');
  if (point.toUtf8() != parts[0]) return;
  if (++g_passed >= (parts.size() > 1 ? parts[1].toInt() : 1)) throw StoppedHere{};
}

enum class FirstSend { None, Accepted, HungUp };
// What the bank's receipt check of the date says when the second send asks.
enum class Receipt { NotAsked, HoldsBoth, HoldsNone };
enum class Results { NotAsked, Ready, NotReady };

struct BankSendFault {
  const char* name;
  const char* stopAt;  // "" none
  FirstSend firstSend;
  const char* heldElsewhere;  // the document another PC holds during the first send; "" none
  Receipt receipt;
  Results results;  // what the bank says when the second send asks
  int secondOutcome;
  int secondRecords;   // the D records of the second send (none when it sends nothing)
  QStringList members;     // SLCMS21|SLCMS20 of customers 1 and 2 after the second send
  QList<int> asked;        // how many times the bank was asked for payers 1 and 2
  int openRequests;        // journal rows still open
  QStringList summaryHas;  // what the second send's summary says
  // The member the other PC held goes on the same date, not the next: the
  // new file of the date replaces the earlier one at the bank (as the
  // cancel's empty file does), so it carries the day's accepted row again.
  bool sameDay = false;
};

void PrintTo(const BankSendFault& c, std::ostream* out) { *out << c.name; }

const QString kResultsRefusal = cms_service::dataReply(QStringLiteral("U"), kPayer2, 'N', QStringLiteral("예금주불일치"));
const QStringList kSettledByResults{"11|", "U1|0"};
const QString kEarlierSettled1 = QStringLiteral("1 회원1: 이전 신청의 결과를 반영하였습니다 (승인)");
const QString kEarlierSettled2 = QStringLiteral("2 회원2: 이전 신청의 결과를 반영하였습니다 (거절 예금주불일치)");
const QString kUnconfirmed1 = QStringLiteral("1 회원1: 은행이 신청 파일을 모두 받은 뒤 응답 없이 끊었습니다");
const QString kUnconfirmed2 = QStringLiteral("2 회원2: 은행이 신청 파일을 모두 받은 뒤 응답 없이 끊었습니다");
const QString kNotReceived1 = QStringLiteral("1 회원1: 이전 신청이 은행에 접수되지 않아 다시 보냅니다");
const QString kResultsApplied = QStringLiteral("2024.03.05 의 결과를 이미 받아 반영하였습니다");
const QString kDateWaits = QStringLiteral("2024.03.05 의 이전 신청이 아직 정리되지 않아 이 날짜로 다시 보내지 않습니다");

// Settled by the results, the refused member is excluded and the approved
// one done; the date's results applied, it takes no second file (one would
// withdraw the approval at the bank).
const BankSendFault kBankSendFaults[] = {
    // Killed before the file left: a row only written is dropped, a row
    // that may have gone (the second member being marked) is asked after
    // and, the bank holding nothing, dropped; both members go in the next
    // file.
    {"stopped_after_its_journal_row", "BANK.register.row", FirstSend::None, "", Receipt::NotAsked, Results::NotAsked,
     0, 2, {"N2|", "U2|"}, {1, 1}, 0, {}},
    {"stopped_before_the_file_left", "BANK.register.marked#2", FirstSend::None, "", Receipt::HoldsNone,
     Results::NotAsked, 0, 2, {"N2|", "U2|"}, {1, 1}, 0, {kNotReceived1}},
    {"stopped_after_the_file_went_out", "BANK.register.sent", FirstSend::Accepted, "", Receipt::HoldsBoth,
     Results::Ready, -13, 0, kSettledByResults, {1, 1}, 0, {kEarlierSettled1, kEarlierSettled2, kResultsApplied}},
    {"stopped_after_the_answer", "BANK.register.answer", FirstSend::Accepted, "", Receipt::HoldsBoth, Results::Ready,
     -13, 0, kSettledByResults, {1, 1}, 0, {kEarlierSettled1, kEarlierSettled2}},
    {"stopped_after_the_book", "BANK.register.booked", FirstSend::Accepted, "", Receipt::HoldsBoth, Results::Ready,
     -13, 0, kSettledByResults, {1, 1}, 0, {kEarlierSettled1, kEarlierSettled2}},
    {"bank_hung_up_then_results_ready", "", FirstSend::HungUp, "", Receipt::HoldsBoth, Results::Ready, -13, 0,
     kSettledByResults, {1, 1}, 0, {kEarlierSettled1, kEarlierSettled2}},
    // The bank holds the file but has no results yet: no second file of the
    // date goes (it would withdraw the first).
    {"bank_hung_up_and_results_not_ready", "", FirstSend::HungUp, "", Receipt::HoldsBoth, Results::NotReady, -11, 0,
     {"N1|", "U1|"}, {1, 1}, 2, {kDateWaits}},
    {"member_locked_by_another_PC", "", FirstSend::Accepted, "MEMBER|1", Receipt::NotAsked, Results::NotAsked, 0, 1,
     {"N2|", "U2|"}, {1, 1}, 0, {}},
    {"day_sent_by_another_PC", "", FirstSend::None, "DAY|2024.03.05", Receipt::NotAsked, Results::NotAsked, 0, 2,
     {"N2|", "U2|"}, {1, 1}, 0, {}},
    {"member_locked_by_another_PC_then_sent_the_same_day", "", FirstSend::Accepted, "MEMBER|1", Receipt::NotAsked,
     Results::NotAsked, 0, 2, {"N2|", "U2|"}, {1, 2}, 0, {}, true},
};

class BankSendFaultTest : public ApprovalSendTest, public ::testing::WithParamInterface<BankSendFault> {
 protected:
  void TearDown() override {
    setJournalPointHook(nullptr);
    ApprovalSendTest::TearDown();
  }

  // How many D records each payer's number went out in, over every
  // connection the bank took.
  QList<int> askedPerPayer(int connections) {
    QList<int> asked{0, 0};
    for (int conn = 1; conn <= connections; ++conn)
      for (const Frame& frame : frames(conn))
        if (frame.payload.startsWith('D')) {
          const QByteArray payer = frame.payload.mid(10, 11);
          if (payer == kPayer1.toLatin1()) ++asked[0];
          if (payer == kPayer2.toLatin1()) ++asked[1];
        }
    return asked;
  }
};

TEST_P(BankSendFaultTest, every_member_is_asked_once_or_named_unsettled) {
  const BankSendFault& c = GetParam();
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U1"));
  const bool memberHeld = QByteArray(c.heldElsewhere).startsWith("MEMBER");
  const int firstRecords = memberHeld ? 1 : 2;
  QList<QJsonArray> dialogues;
  if (c.firstSend == FirstSend::Accepted)
    dialogues.append(dialogue(firstRecords + 2, {reply('H', 'Y'), reply('T', 'Y')}));
  if (c.firstSend == FirstSend::HungUp)
    dialogues.append(QJsonArray{recv(), send(reply('S', 'Y')), recv(firstRecords + 2), empty(7)});
  if (c.receipt != Receipt::NotAsked) {
    QJsonArray steps{recv(), send(reply('S', 'Y')), send(reply('H', 'Y'))};
    if (c.receipt == Receipt::HoldsBoth)
      for (const auto& [kind, payer] : {std::pair{"N", kPayer1}, {"U", kPayer2}})
        steps.append(send(dataReply(QString::fromLatin1(kind), payer, 'Y', QStringLiteral("정상"))));
    steps.append(send(reply('T', 'Y')));
    steps.append(send(reply('E')));
    dialogues.append(steps);
  }
  if (c.results == Results::Ready) dialogues.append(resultsDialogue({kResultsRefusal}));
  if (c.results == Results::NotReady) dialogues.append(QJsonArray{recv(), send(reply('S', 'N', QStringLiteral("처리중")))});
  if (c.secondRecords > 0) dialogues.append(dialogue(c.secondRecords + 2, {reply('H', 'Y'), reply('T', 'Y')}));
  startService(dialogues);

  g_stopAt = c.stopAt;
  g_passed = 0;
  setJournalPointHook(stopAtNamedPoint);
  {
    std::optional<DocumentLock> otherPc;
    if (*c.heldElsewhere) otherPc.emplace(dataFolder(), QStringLiteral("BANK"), QString::fromLatin1(c.heldElsewhere));
    if (*c.stopAt) {
      EXPECT_THROW(runSend(), StoppedHere);
    } else {
      const int outcome = runSend();
      EXPECT_EQ(outcome, c.firstSend == FirstSend::HungUp ? -6 : c.firstSend == FirstSend::None ? -10 : 0);
      // A send that ends on its own names every member it leaves open.
      const QString said = messages.join(u'\n');
      if (c.firstSend == FirstSend::HungUp) {
        for (const QString& name : {kUnconfirmed1, kUnconfirmed2}) {
          EXPECT_TRUE(said.contains(name)) << said.toStdString();
        }
      }
      if (*c.heldElsewhere) {
        EXPECT_TRUE(said.contains((memberHeld ? QStringLiteral("1 회원1: ") : kDate + QStringLiteral(": ")) +
                                  heldElsewhereNote()))
            << said.toStdString();
      }
    }
  }
  setJournalPointHook(nullptr);
  messages.clear();

  if (memberHeld && !c.sameDay) {
    // The member the other PC held goes the next day, on its own.
    TSLCashBankSend send(hooks());
    send.date = QStringLiteral("2024.03.06");
    EXPECT_EQ(send.Run(), c.secondOutcome);
  } else {
    EXPECT_EQ(runSend(), c.secondOutcome);
  }
  const QString said = messages.join(u'\n');
  for (const QString& text : c.summaryHas) EXPECT_TRUE(said.contains(text)) << said.toStdString();
  EXPECT_EQ(askedPerPayer(int(dialogues.size())), c.asked);
  EXPECT_EQ(members({"1", "2"}, {"SLCMS21", "SLCMS20"}), c.members);
  EXPECT_EQ(openRequests().size(), c.openRequests) << openRequests().join(u' ').toStdString();
  // Whatever files carried them, each member was requested once (a request
  // dropped as never sent keeps no answer).
  QStringList requested;
  for (const QString& row : rowsAsPeerReads("SLREQ.DBF", {"RQ02", "RQ07"}))
    if (!row.endsWith(u'|')) requested.append(row.section(u'|', 0, -2));
  EXPECT_EQ(QSet<QString>(requested.begin(), requested.end()).size(), requested.size())
      << requested.join(u' ').toStdString();
}

// A send the bank hung up on after the whole file went out leaves its
// requests open; settled by hand, a request the bank holds moves its member
// to sent, so the next date's file does not carry it again, and one it does
// not hold leaves its member planned, sent with that file.
TEST_F(BankSendFaultTest, ARequestSettledByHandAsDoneIsNotInTheNextDatesFile) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U1"));
  const QJsonArray hungUp{recv(), send(reply('S', 'Y')), recv(4), empty(7)};
  startService({hungUp, dialogue(3, {reply('H', 'Y'), reply('T', 'Y')})});
  EXPECT_EQ(runSend(), -6);
  ASSERT_EQ(openRequests().size(), 2);
  registerMemberManualBookings();
  RequestJournal journal(dataFolder(), RequestJournal::Check::None);
  for (const JournalEntry& entry : journal.unsettled())
    settleRequestByHand(dataFolder(), entry.row, entry.request.document == memberDocument(QStringLiteral("1")),
                        QStringLiteral("시험"));
  EXPECT_EQ(members({"1", "2"}, {"SLCMS21"}), (QStringList{QStringLiteral("N2"), QStringLiteral("U1")}));
  TSLCashBankSend next(hooks());
  next.date = QStringLiteral("2024.03.06");
  EXPECT_EQ(next.Run(), 0);
  EXPECT_EQ(askedPerPayer(2), (QList<int>{1, 2}));
  EXPECT_TRUE(openRequests().isEmpty()) << openRequests().join(u' ').toStdString();
}

// The user ID the files carry changed while the date's requests are open
// (the bank hung up after their file): neither a send nor a cancel of the
// date asks the bank anything under the new one; each names the requests
// and the change, and the requests stay open.
TEST_F(BankSendFaultTest, RequestsOpenUnderAnotherUserIdStopTheSendAndTheCancel) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U1"));
  startService({QJsonArray{recv(), send(reply('S', 'Y')), recv(4), empty(7)}});
  EXPECT_EQ(runSend(), -6);
  ASSERT_EQ(openRequests().size(), 2);
  setNh({{"UserID", QStringLiteral("another")}});
  for (const auto& act : std::initializer_list<std::function<void()>>{[&] { runSend(); }, [&] {
         TSLCashBankCancel cancel(hooks());
         cancel.date = kDate;
         cancel.Run();
       }}) {
    QString stopped;
    try {
      act();
    } catch (const Failure& failure) {
      stopped = failure.text();
    }
    EXPECT_TRUE(stopped.contains(QStringLiteral("사용자 아이디 바뀜"))) << stopped.toStdString();
    EXPECT_TRUE(stopped.contains(QStringLiteral("회원 1"))) << stopped.toStdString();
  }
  EXPECT_EQ(openRequests().size(), 2);
  EXPECT_EQ(members({"1", "2"}, {"SLCMS21"}), (QStringList{QStringLiteral("N1"), QStringLiteral("U1")}));
}

// Another PC's import changes member 1's account after the send read its
// members and before it marked them (the send's first journal write slow,
// as on a share): the file carries the account the member holds under the
// mark, which the import honours, never the one read before.
QString g_membersFile;
void importBetweenTheReadAndTheMark(const QString& point) {
  if (point != u"BANK.register.row" || g_passed++ > 0) return;
  dbf::Table members;
  members.setTableName(g_membersFile);
  members.open();
  for (members.goTop(); !members.eof(); members.skip())
    if (members.text(u"SLCMS01").trimmed() == u"1") {
      members.lockRecord();
      members.setText(u"SLCMS43", QStringLiteral("999-88 777"));
      members.setText(u"SLCMS44", QStringLiteral("새예금주"));
      members.unlockRecord();
    }
  members.commit();
}
TEST_F(BankSendFaultTest, AMemberChangedBetweenTheReadAndTheMarkGoesAsItIsUnderTheMark) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U1"));
  startService({dialogue(4, {reply('H', 'Y'), reply('T', 'Y')})});
  g_passed = 0;
  g_membersFile = dataPath("SLCMS.DBF");
  setJournalPointHook(importBetweenTheReadAndTheMark);
  EXPECT_EQ(runSend(), 0);
  EXPECT_EQ(g_passed, 2) << "the import never ran between the read and the mark";
  QList<QByteArray> records;
  for (const Frame& frame : frames(1))
    if (frame.payload.startsWith('D') && frame.payload.mid(10, 11) == kPayer1.toLatin1()) records.append(frame.payload);
  ASSERT_EQ(records.size(), 1);
  EXPECT_TRUE(records[0].contains("99988777")) << records[0].toStdString();
  EXPECT_FALSE(records[0].contains("12345678")) << records[0].toStdString();
  EXPECT_TRUE(dayAsPeerReads({"DMEM02", "DMEM08", "DMEM09"}).contains(u'+' + kPayer1 + QStringLiteral("|999-88777|새예금주")))
      << dayAsPeerReads({"DMEM02", "DMEM08", "DMEM09"}).join(u' ').toStdString();
}

// The same import gives member 1 a new payer number: the file never carries
// the old number with the account read under the mark. Member 1 is left
// out, named, to go under its new number; member 2 goes.
void payerNumberChangedBetweenTheReadAndTheMark(const QString& point) {
  if (point != u"BANK.register.row" || g_passed++ > 0) return;
  dbf::Table members;
  members.setTableName(g_membersFile);
  members.open();
  for (members.goTop(); !members.eof(); members.skip())
    if (members.text(u"SLCMS01").trimmed() == u"1") {
      members.lockRecord();
      members.setText(u"SLCMS02", QStringLiteral("00000000777"));
      members.setText(u"SLCMS43", QStringLiteral("999-88 777"));
      members.unlockRecord();
    }
  members.commit();
}
TEST_F(BankSendFaultTest, APayerNumberChangedBetweenTheReadAndTheMarkNeverGoesWithTheNewAccount) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U1"));
  startService({dialogue(3, {reply('H', 'Y'), reply('T', 'Y')})});
  g_passed = 0;
  g_membersFile = dataPath("SLCMS.DBF");
  setJournalPointHook(payerNumberChangedBetweenTheReadAndTheMark);
  EXPECT_EQ(runSend(), 0);
  setJournalPointHook(nullptr);
  EXPECT_EQ(g_passed, 2) << "the import never ran between the read and the mark";
  QStringList payers;
  for (const Frame& frame : frames(1))
    if (frame.payload.startsWith('D')) payers.append(QString::fromLatin1(frame.payload.mid(10, 11)));
  EXPECT_EQ(payers, QStringList{kPayer2});
  EXPECT_EQ(members({"1"}, {"SLCMS21"}), QStringList{QStringLiteral("N1")});
  EXPECT_TRUE(openRequests().isEmpty());
}

// A request is settled from the row it wrote, never from another request
// of its payer on the date: here a refusal the reply to an earlier file of
// the date gave, kept beside the new request. The bank hangs up after the
// new file; the next send asks the receipt check and the results, which
// approve the new request or refuse it.
TEST_F(BankSendFaultTest, ARequestBesideAnEarlierRefusalOfItsDateIsSettledFromItsOwnRow) {
  struct Case {
    const char* what;
    QStringList refusals;  // the results' D lines
    QString settled;       // what the summary says of the member
    QString member;        // SLCMS21|SLCMS20|SLCMS79
  };
  const QList<Case> cases{
      {"approved", {}, QStringLiteral("2 회원2: 이전 신청의 결과를 반영하였습니다 (승인)"), QStringLiteral("11||")},
      {"refused",
       {dataReply(QStringLiteral("U"), kPayer2, 'N', QStringLiteral("새오류"))},
       QStringLiteral("2 회원2: 이전 신청의 결과를 반영하였습니다 (거절 새오류)"),
       QStringLiteral("U1|0|새오류")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetTables();
    addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("접수")}});
    addDayRow({{"DMEM01", xPadLeft(QStringLiteral("2"), 10)}, {"DMEM02", kPayer2}, {"DMEM11", QStringLiteral("25")},
               {"DMEM12", QStringLiteral("예전오류")}, {"DMEM13", QStringLiteral("U")}});
    addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U1"));
    QJsonArray results{recv(), send(reply('S', 'Y')), send(reply('H', 'Y'))};
    for (const QString& line : c.refusals) results.append(send(line));
    results.append(send(reply('T', 'Y')));
    results.append(send(reply('E')));
    startService({QJsonArray{recv(), send(reply('S', 'Y')), recv(3), empty(7)},
                  QJsonArray{recv(), send(reply('S', 'Y')), send(reply('H', 'Y')),
                             send(dataReply(QStringLiteral("U"), kPayer2, 'Y', QStringLiteral("정상"))),
                             send(reply('T', 'Y')), send(reply('E'))},
                  results});
    EXPECT_EQ(runSend(), -6);
    messages.clear();

    EXPECT_EQ(runSend(), -13);
    const QString said = messages.join(u'\n');
    EXPECT_TRUE(said.contains(c.settled)) << said.toStdString();
    EXPECT_EQ(members({"2"}, {"SLCMS21", "SLCMS20", "SLCMS79"}), QStringList{c.member});
    // The earlier refusal's row is as it was.
    const QStringList day = dayAsPeerReads({"DMEM11", "DMEM12"});
    EXPECT_TRUE(day.contains(QStringLiteral("+25|예전오류"))) << day.join(u' ').toStdString();
    EXPECT_TRUE(openRequests().isEmpty()) << openRequests().join(u' ').toStdString();
  }
}

// A change sent on the date of an approval: the date's results are applied,
// so it takes no file; sent on the next date, the bank hangs up and has no
// results yet: the request stays open and named, and the member is not sent
// again until its results come.
TEST_F(BankSendFaultTest, AChangeOnTheDateOfAnApprovalWaitsForTheNextDateAndItsResults) {
  addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("완료")}});
  addDayRow({{"DMEM01", xPadLeft(QStringLiteral("1"), 10)}, {"DMEM02", kPayer1}, {"DMEM11", QStringLiteral("21")},
             {"DMEM13", QStringLiteral("N")}});
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("U1"));
  const QString nextDate = QStringLiteral("2024.03.06");
  startService({QJsonArray{recv(), send(reply('S', 'Y')), recv(3), empty(7)},
                QJsonArray{recv(), send(reply('S', 'Y')), send(reply('H', 'Y')),
                           send(dataReply(QStringLiteral("U"), kPayer1, 'Y', QStringLiteral("정상"))),
                           send(reply('T', 'Y')), send(reply('E'))},
                QJsonArray{recv(), send(reply('S', 'N', QStringLiteral("처리중")))}});

  EXPECT_EQ(runSend(), -13);
  EXPECT_TRUE(messages.join(u'\n').contains(kResultsApplied)) << messages.join(u'\n').toStdString();
  EXPECT_EQ(dayAsPeerReads({"DMEM02", "DMEM11"}), QStringList{QStringLiteral("+") + kPayer1 + QStringLiteral("|21")});
  for (const QString& sendDate : {nextDate, QStringLiteral("2024.03.07")}) {
    messages.clear();
    TSLCashBankSend send(hooks());
    send.date = sendDate;
    EXPECT_EQ(send.Run(), sendDate == nextDate ? -6 : -12);
  }
  EXPECT_TRUE(messages.join(u'\n').contains(kUnconfirmed1)) << messages.join(u'\n').toStdString();
  EXPECT_EQ(askedPerPayer(3), (QList<int>{1, 0}));
  EXPECT_EQ(members({"1"}, {"SLCMS21"}), QStringList{QStringLiteral("U1")});
  EXPECT_EQ(openRequests().size(), 1);
}

// The day's cancel interrupted, its answer lost, doubled and beside another
// PC, against the stand-in bank: the date's two requests were accepted (or
// the bank hung up after their file), then the cancel, then the results,
// another cancel or a send. While the cancel's outcome is not known nothing
// of the date is approved or refused; once the date's receipt check says
// the bank holds nothing, every member is reverted once and the date takes
// no results; while the bank still holds the file, the date stands.
enum class Conn { EmptyTaken, EmptyRefused, ReceiptNothing, ReceiptBoth, ReceiptLost, Results, HungUpFile, File };
enum class Then { Results, Cancel, Send, SendNextDate };

struct DayCancelFault {
  const char* name;
  const char* stopAt;  // a point of the first cancel; "" none
  QList<Conn> bank;    // the connections the bank takes, in order
  Then then;
  int thenOutcome;
  QStringList members;  // SLCMS21 of customers 1 and 2 after all
  QStringList history;  // SLCMSP04 of the history rows
  int openRequests;
  QString said;             // a message says it; empty: nothing to check
  bool hungUpFile = false;  // the date's file went out with no answer (instead of accepted)
  bool otherPcHoldsTheDate = false;  // during the last act
  // The date's results applied in part: member 1 approved, member 2's row
  // (of a later file) still waiting.
  bool firstApproved = false;
};

void PrintTo(const DayCancelFault& c, std::ostream* out) { *out << c.name; }

const QString kCancelFailed = QStringLiteral("접수취소 작업이 실패하였습니다 : 2");
const QString kCancelUnknown = QStringLiteral("접수취소가 은행에 반영되었는지 확인하지 못하였습니다");
const QStringList kReverted{"N1", "U1"};
const QStringList kApproved{"11", "11"};
const QStringList kWaiting{"N2", "U2"};
const QStringList kCancelledHistory{"+26", "+26"};
const QStringList kApprovedHistory{"+21", "+21"};

const DayCancelFault kDayCancelFaults[] = {
    {"stopped_at_its_row", "BANK.cancel.row", {Conn::Results}, Then::Results, 0, kApproved, kApprovedHistory, 0, {}},
    {"stopped_with_its_mark_before_the_empty_file_left", "BANK.cancel.marked", {Conn::Results}, Then::Results, 0,
     kApproved, kApprovedHistory, 0, {}},
    {"stopped_after_the_empty_file_went_out", "BANK.cancel.sent", {Conn::EmptyTaken, Conn::ReceiptNothing},
     Then::Results, -12, kReverted, kCancelledHistory, 0, {}},
    {"stopped_after_the_answer", "BANK.cancel.answer", {Conn::EmptyTaken, Conn::ReceiptNothing}, Then::Results, -12,
     kReverted, kCancelledHistory, 0, {}},
    {"stopped_after_withdrawing_the_requests", "BANK.cancel.requests", {Conn::EmptyTaken, Conn::ReceiptNothing},
     Then::Results, -12, kReverted, kCancelledHistory, 0, {}},
    {"stopped_after_reverting_the_day", "BANK.cancel.day", {Conn::EmptyTaken, Conn::ReceiptNothing}, Then::Results,
     -12, kReverted, kCancelledHistory, 0, {}},
    {"receipt_check_lost_then_results", "", {Conn::EmptyTaken, Conn::ReceiptLost, Conn::ReceiptNothing},
     Then::Results, -12, kReverted, kCancelledHistory, 0, kCancelUnknown},
    {"receipt_check_lost_twice", "", {Conn::EmptyTaken, Conn::ReceiptLost, Conn::ReceiptLost}, Then::Results, -11,
     kWaiting, {}, 1, kCancelUnknown},
    {"receipt_check_lost_and_the_bank_still_holds_the_file", "",
     {Conn::EmptyTaken, Conn::ReceiptLost, Conn::ReceiptBoth, Conn::Results}, Then::Results, 0, kApproved,
     kApprovedHistory, 0, kCancelFailed},
    {"receipt_check_lost_then_a_send_of_the_date", "", {Conn::EmptyTaken, Conn::ReceiptLost, Conn::ReceiptLost},
     Then::Send, -11, kWaiting, {}, 1, QStringLiteral("회원: 접수취소")},
    {"empty_file_refused", "", {Conn::EmptyRefused, Conn::Results}, Then::Results, 0, kApproved, kApprovedHistory, 0,
     QStringLiteral("[ 오류4 ] 처리불가")},
    {"cancelled_twice", "", {Conn::EmptyTaken, Conn::ReceiptNothing, Conn::EmptyTaken, Conn::ReceiptNothing},
     Then::Cancel, 0, kReverted, kCancelledHistory, 0, {}},
    {"results_while_another_PC_holds_the_date", "", {Conn::EmptyTaken, Conn::ReceiptLost}, Then::Results, -10,
     kWaiting, {}, 1, heldElsewhereNote(), false, true},
    // The requests of the file the bank hung up on are withdrawn with the
    // date: the next date's file carries both members once.
    {"after_the_bank_hung_up_on_the_file", "",
     {Conn::HungUpFile, Conn::EmptyTaken, Conn::ReceiptNothing, Conn::File}, Then::SendNextDate, 0, kWaiting,
     {"+26", "+26", "+23", "+23"}, 0, {}, true},
    // No empty file goes: it would withdraw member 1's approval at the bank
    // while the office keeps it approved; a second try is refused alike.
    {"after_results_applied_in_part", "", {}, Then::Cancel, 0, {"11", "U2"}, {}, 0,
     QStringLiteral("2024.03.05: 이 날짜의 결과를 이미 받아 승인된 회원이 있습니다"), false, false, true},
};

QJsonArray cancelDialogue(Conn conn) {
  const QJsonArray listed{recv(), send(reply('S', 'Y')), send(reply('H', 'Y'))};
  switch (conn) {
    case Conn::EmptyTaken: return dialogue(2, {reply('H', 'Y'), reply('T', 'Y')});
    case Conn::EmptyRefused: return dialogue(2, {reply('H', 'N', QStringLiteral("처리불가"))});
    case Conn::ReceiptNothing: return QJsonArray(listed) << send(reply('T', 'Y')) << send(reply('E'));
    case Conn::ReceiptBoth:
      return QJsonArray(listed) << send(dataReply(QStringLiteral("N"), kPayer1, 'Y', QStringLiteral("정상")))
                                << send(dataReply(QStringLiteral("U"), kPayer2, 'Y', QStringLiteral("정상")))
                                << send(reply('T', 'Y')) << send(reply('E'));
    case Conn::ReceiptLost: return QJsonArray(listed) << empty(7);
    case Conn::Results: return QJsonArray(listed) << send(reply('T', 'Y')) << send(reply('E'));
    case Conn::HungUpFile: return QJsonArray{recv(), send(reply('S', 'Y')), recv(4), empty(7)};
    case Conn::File: return dialogue(4, {reply('H', 'Y'), reply('T', 'Y')});
  }
  return {};
}

// The start record's exchange of each connection: "MEMA" a file (the
// cancel's empty one among them), "MEMS" a receipt check, "MEMR" results.
QByteArray exchangeOf(Conn conn) {
  switch (conn) {
    case Conn::ReceiptNothing:
    case Conn::ReceiptBoth:
    case Conn::ReceiptLost: return "MEMS";
    case Conn::Results: return "MEMR";
    default: return "MEMA";
  }
}

class DayCancelFaultTest : public ApprovalSendTest, public ::testing::WithParamInterface<DayCancelFault> {
 protected:
  void TearDown() override {
    setJournalPointHook(nullptr);
    ApprovalSendTest::TearDown();
  }

  int runCancel() {
    TSLCashBankCancel cancel(hooks());
    cancel.date = kDate;
    return cancel.Run();
  }
};

TEST_P(DayCancelFaultTest, nothing_of_the_date_is_approved_or_refused_while_its_cancel_is_unknown) {
  const DayCancelFault& c = GetParam();
  if (c.hungUpFile) {
    addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
    addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U1"));
  } else {
    addPlanned(QStringLiteral("1"), kPayer1, c.firstApproved ? QStringLiteral("11") : QStringLiteral("N2"));
    addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U2"));
    for (const auto& [customer, payer, kind] : {std::tuple{"1", kPayer1, "N"}, {"2", kPayer2, "U"}})
      addDayRow({{"DMEM01", xPadLeft(QString::fromLatin1(customer), 10)}, {"DMEM02", payer},
                 {"DMEM11", c.firstApproved && customer == std::string_view("1") ? QStringLiteral("21")
                                                                                : QStringLiteral("23")},
                 {"DMEM13", QString::fromLatin1(kind)}});
    addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("접수")}});
  }
  QList<QJsonArray> dialogues;
  for (const Conn conn : c.bank) dialogues.append(cancelDialogue(conn));
  startService(dialogues);
  if (c.hungUpFile) {
    ASSERT_EQ(runSend(), -6);
    messages.clear();
  }

  g_stopAt = c.stopAt;
  g_passed = 0;
  setJournalPointHook(stopAtNamedPoint);
  if (*c.stopAt) {
    EXPECT_THROW(runCancel(), StoppedHere);
  } else {
    runCancel();
  }
  setJournalPointHook(nullptr);

  {
    std::optional<DocumentLock> otherPc;
    if (c.otherPcHoldsTheDate) otherPc.emplace(dataFolder(), QStringLiteral("BANK"), requestDayDocument(kDate));
    switch (c.then) {
      case Then::Results: {
        TSLCashBankRQuery results(hooks());
        results.date = kDate;
        EXPECT_EQ(results.Run(), c.thenOutcome);
        break;
      }
      case Then::Cancel: EXPECT_EQ(runCancel(), c.thenOutcome); break;
      case Then::Send: EXPECT_EQ(runSend(), c.thenOutcome); break;
      case Then::SendNextDate: {
        TSLCashBankSend send(hooks());
        send.date = QStringLiteral("2024.03.06");
        EXPECT_EQ(send.Run(), c.thenOutcome);
        break;
      }
    }
  }
  const QString said = messages.join(u'\n');
  if (!c.said.isEmpty()) {
    EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
  }
  for (int conn = 1; conn <= c.bank.size(); ++conn)
    EXPECT_EQ(frames(conn).value(1).payload.mid(33, 4), exchangeOf(c.bank[conn - 1])) << "connection " << conn;
  EXPECT_EQ(members({"1", "2"}, {"SLCMS21"}), c.members);
  EXPECT_EQ(rowsRead("SLCMSP.DBF", {"SLCMSP04"}), c.history);
  EXPECT_EQ(openRequests().size(), c.openRequests) << openRequests().join(u' ').toStdString();
  // The marks agree with the journal: a cancel in flight marks its date.
  const JournalCheck check = checkJournalAgainstDocuments(dataFolder());
  EXPECT_TRUE(check.ok()) << check.mismatches.join(u'\n').toStdString();
  if (c.openRequests > 0) {
    EXPECT_EQ(markIn(rowsAsPeerReads("SLCMSH.DBF", "SLCMSH09").value(0)).size(), kMarkLength);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, DayCancelFaultTest, ::testing::ValuesIn(kDayCancelFaults),
                         [](const ::testing::TestParamInfo<DayCancelFault>& info) {
                           return std::string("bank_day_cancel_") + info.param.name + "_exactly_once";
                         });

INSTANTIATE_TEST_SUITE_P(Faults, BankSendFaultTest, ::testing::ValuesIn(kBankSendFaults),
                         [](const ::testing::TestParamInfo<BankSendFault>& info) {
                           return std::string("bank_send_") + info.param.name + "_exactly_once";
                         });

}  // namespace
