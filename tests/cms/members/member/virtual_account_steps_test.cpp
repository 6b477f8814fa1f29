// The member screen's virtual-account issue, cancel and check against the
// stand-in of the bank network; the history rows read through python3-dbf.
#include "cms/members/member/virtual_account_steps.h"

#include "cms/members/link/virtual_account_client.h"
#include "foundation/journal/request_journal.h"
#include "platform/secret/secret_store.h"
#include "platform/text/cp949.h"
#include "tests/cms/members/link/bank_link_fixture.h"
#include "tests/cms/members/link/virtual_service_script.h"

using namespace virtual_service;

namespace {

const QDate kToday(2024, 5, 20);

// A test that needs the peer calls startPeer with the scripted replies before client(), then
// passes caller and entry to the step under test and checks the returned message, the changed
// entry and the history rows.
class VirtualAccountStepsTest : public BankLinkTest {
 protected:
  void SetUp() override {
    BankLinkTest::SetUp();
    // The address names a socket that does not exist, so a lookup over the D-Bus session bus finds
    // nothing and the outcome does not hang on the desktop the tests run on. It is set before
    // SecretStore is first used here.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    setNh({{"UserID", QStringLiteral("OFFICE7")}});
    SecretStore(home() + QStringLiteral("LOG")).setValue(QStringLiteral("CmsPassword"), QStringLiteral("pw123"));
    // The two banks added below differ in CMSBK12: 03 has 0 and 11 has 1. Only 11 may come back
    // from readVirtualBanks.
    dbf::Table::create(dataPath("SLCMSBK.DBF"), {{QStringLiteral("CMSBK01"), 'C', 2, 0}, {QStringLiteral("CMSBK02"), 'C', 20, 0},
                                                 {QStringLiteral("CMSBK11"), 'C', 1, 0}, {QStringLiteral("CMSBK12"), 'C', 1, 0}});
    addRow("SLCMSBK.DBF", {{"CMSBK01", QStringLiteral("03")}, {"CMSBK02", QStringLiteral("기업")}, {"CMSBK12", QStringLiteral("0")}});
    addRow("SLCMSBK.DBF", {{"CMSBK01", QStringLiteral("11")}, {"CMSBK02", QStringLiteral("농협")}, {"CMSBK12", QStringLiteral("1")}});
    caller.uniqueId = QStringLiteral("U0001");
    caller.customerNo = QStringLiteral("42");
    caller.memberName = QStringLiteral("홍길동");
    // Code, blank, name. The check's message shows just the code, <11>, taken from this text.
    entry.virtBank = QStringLiteral("11 농협");
    entry.virtHolder = QStringLiteral("홍길동");
  }

  TVirtComm client() {
    TVirtComm comm(notifier());
    comm.Init();
    return comm;
  }

  // Gives one string per history row, the fields joined by "|" after a leading "+". SLCMSP04 tells
  // the events apart: 21 for an issue, 22 for a cancellation.
  static QStringList events() {
    return rowsAsPeerReads("SLCMSP.DBF", QStringList{"SLCMSP01", "SLCMSP04", "SLCMSP11", "SLCMSP12", "SLCMSP13"});
  }

  MemberCaller caller;
  MemberEntry entry;
};

TEST_F(VirtualAccountStepsTest, OnlyBanksThatIssueVirtualAccountsAreListed) {
  const QList<VirtualBank> banks = readVirtualBanks(dataFolder());
  ASSERT_EQ(banks.size(), 1);
  EXPECT_EQ(banks[0].code + banks[0].name, u"11농협");
}

TEST_F(VirtualAccountStepsTest, IssueFillsTheAccountAndLogsIt) {
  QJsonArray steps = accepted();
  steps.append(send(accountLine(QStringLiteral("11"), QStringLiteral("홍길동"), QStringLiteral("79012345678901"))));
  steps.append(send(endLine()));
  startPeer(script({steps}));
  TVirtComm comm = client();
  EXPECT_EQ(issueVirtualAccount(comm, caller, entry, readVirtualBanks(dataFolder()), kToday), u"");
  EXPECT_EQ(entry.virtBank, u"11 농협");
  // The 14 digits 79012345678901 are cut 3, 3 and 8, which gives 790-123-45678901.
  EXPECT_EQ(entry.virtAccount, u"790-123-45678901");
  EXPECT_EQ(entry.virtDate, u"2024.05.20");
  EXPECT_EQ(entry.virtStateWord, u"승인완료");
  EXPECT_EQ(events(), QStringList({"+42|21|11 농협|790-123-45678901|홍길동"}));
}

// The bank has accepted the issue: a reply with bytes CP949 cannot hold
// still gives the member the account, and the event and the message line
// say what was turned.
TEST_F(VirtualAccountStepsTest, AnIssuedAccountWithBytesCp949CannotHoldIsKept) {
  QByteArray line = cp949::encode(accountLine(QStringLiteral("11"), QStringLiteral("홍길동"), QStringLiteral("79012345678901")));
  line.replace(38, 2, "\xff\xff");
  QJsonArray steps = accepted();
  // The frame is put together by hand because send() is given text, which cannot carry these
  // bytes. After the first byte comes the length of the line, high byte first: a line of 300 bytes
  // would have 01 2c there.
  steps.append(QJsonObject{{QStringLiteral("raw"), QString::fromLatin1((QByteArray("\x04") + char(line.size() >> 8) +
                                                                        char(line.size() & 0xff) + line).toHex())}});
  steps.append(send(endLine()));
  startPeer(script({steps}));
  TVirtComm comm = client();
  // A message that is not empty does not always mean failure: here the account is filled in all
  // the same.
  EXPECT_EQ(issueVirtualAccount(comm, caller, entry, readVirtualBanks(dataFolder()), kToday), kReplacedAccountMessage);
  EXPECT_EQ(entry.virtAccount, u"790-123-45678901");
  EXPECT_EQ(entry.virtHolder, u"??길동");
  EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", QStringList{"SLCMSP04", "SLCMSP06", "SLCMSP12", "SLCMSP13"}),
            QStringList({"+21|<글자대체>|790-123-45678901|??길동"}));
}

TEST_F(VirtualAccountStepsTest, AnUnknownBankContactsNoService) {
  // The bank list passed is empty, but that is not what refuses the issue: in the last test bank
  // 11 goes out with an empty list too. The code in virtBank decides, and an empty text is refused
  // like an unknown code.
  for (const QString& bank : {QStringLiteral("99 기타"), QString(), QStringLiteral("00")}) {
    entry.virtBank = bank;
    TVirtComm comm = client();  // no peer: a call would fail with a channel message
    EXPECT_EQ(issueVirtualAccount(comm, caller, entry, {}, kToday), u"등록되지 않은 은행코드입니다");
  }
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(events().isEmpty());
  EXPECT_EQ(entry.virtStateWord, u"");
}

TEST_F(VirtualAccountStepsTest, CancelMarksTheAccountCancelledUnlessTheServiceRefusesOtherwise) {
  entry.virtAccount = QStringLiteral("790-123-45678901");
  entry.virtStateWord = QStringLiteral("승인완료");
  // Writes the account that entry holds into the member's row, so that table and screen agree
  // before each cancellation.
  const auto storeIssuedAccount = [this] {
    dbf::Table members;
    members.setTableName(dataPath("SLCMS.DBF"));
    members.open();
    // The first case finds no row and appends one; the later cases lock that row and rewrite it,
    // so the member has a single row throughout.
    if (members.recordCount() == 0) members.append(); else { members.goTop(); members.lockRecord(); }
    members.setText(u"SLCMS01", xPadLeft(caller.customerNo, 10));
    members.setText(u"SLCMS91", caller.uniqueId);
    members.setText(u"SLCMS61", u"1");
    members.setText(u"SLCMS63", entry.virtBank);
    members.setText(u"SLCMS64", entry.virtAccount);
    members.setText(u"SLCMS65", entry.virtHolder);
    members.commit();
    members.unlockRecord();
  };
  struct Case {
    QString reply;
    QString message;
    bool cancelled;
  };
  // MD01 is an ordinary refusal: its code and text are returned joined, and the state stays. MD08
  // says the account is cancelled already, so it is marked and logged just like an accepted
  // cancellation, only with another message.
  const QList<Case> cases{{requestRefused(QStringLiteral("MD01"), QStringLiteral("없음")),
                           QStringLiteral("MD01없음"), false},
                          {requestRefused(QStringLiteral("MD08"), QStringLiteral("이미 해지")), QStringLiteral("임의로 해지하였습니다"), true},
                          {requestAccepted(), QStringLiteral("정상적으로 해지되었습니다"), true}};
  int logged = 0;
  int account = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    // Each case has its own account, ending in 01, 02 and 03, so the last history row can be
    // traced to the third case.
    entry.virtAccount = QStringLiteral("790-123-4567890") + QString::number(++account);
    storeIssuedAccount();
    // The step changes the copy, so every case starts again from 승인완료.
    MemberEntry shown = entry;
    startPeer(script({{recv(), send(startAccepted()), recv(), send(c.reply)}}));
    TVirtComm comm = client();
    EXPECT_EQ(cancelVirtualAccount(comm, caller, shown, kToday), c.message);
    EXPECT_EQ(shown.virtStateWord, c.cancelled ? u"해지회원" : u"승인완료");
    // The history is not emptied between cases; the expected number of rows goes 0, 1, 2.
    logged += c.cancelled;
    EXPECT_EQ(events().size(), logged);
  }
  EXPECT_EQ(events().last(), u"+42|22|11 농협|790-123-45678903|홍길동");
}

TEST_F(VirtualAccountStepsTest, CheckComparesTheServicesAccountWithTheFields) {
  entry.virtAccount = QStringLiteral("790-123-45678901");
  // Each call starts a peer that reports the same bank and account with the given holder, so the
  // holder alone decides the result.
  const auto check = [this](const QString& holder) {
    QJsonArray steps = accepted();
    steps.append(send(accountLine(QStringLiteral("11"), holder, QStringLiteral("79012345678901"))));
    steps.append(send(endLine()));
    startPeer(script({steps}));
    TVirtComm comm = client();
    return checkVirtualAccount(comm, caller, entry);
  };
  EXPECT_EQ(check(QStringLiteral("홍길동")), u"정상입니다");
  // In each pair the service's value stands left and the entry's right. The entry's account is
  // shown without its dashes, so 790-123-45678901 equals the service's 79012345678901.
  EXPECT_EQ(check(QStringLiteral("김철수")),
            u"계좌정보가 다릅니다. 계좌해지후 새로등록받으세요\r\r은행코드: <11>   <11>\r"
            u"예 금 주: <김철수>   <홍길동>\r계좌번호: <79012345678901>   <79012345678901>");
}


// A member the register's bulk job of another PC is serving gets no request
// from the member screen; one whose last request is unsettled is first asked
// after (the bank may hold an account the office does not know yet), and
// while the bank cannot say, is sent nothing.
TEST_F(VirtualAccountStepsTest, AMemberABulkJobHoldsOrLeftUnsettledIsSentNothing) {
  {
    startPeer(script({accepted()}));
    TVirtComm comm = client();
    // The key is built from the customer number, 42 as in caller. The lock lasts to the end of
    // this block; if it were still held below, the later calls would get the same note instead of
    // reaching the journal.
    const DocumentLock otherPc(dataFolder(), QStringLiteral("VIRT"), QStringLiteral("MEMBER|42"));
    EXPECT_EQ(issueVirtualAccount(comm, caller, entry, {}, kToday), heldElsewhereNote());
    EXPECT_EQ(cancelVirtualAccount(comm, caller, entry, kToday), heldElsewhereNote());
    EXPECT_FALSE(QFile::exists(recordFile()));
  }
  RequestJournal journal(dataFolder());
  JournalEntry open = journal.open({QStringLiteral("VIRT"), QStringLiteral("MEMBER|42"), QStringLiteral("issue"),
                                    QStringLiteral("U0001"), 0});
  // Marks the request as being sent and records no outcome, which is what makes it unsettled for
  // the steps below.
  ASSERT_TRUE(journal.sending(open));
  // The peer accepts the opening, reads the query and closes without an answer. The script needs
  // it twice, once for the issue and once for the cancellation.
  const QJsonArray lostQuery{recv(), send(startAccepted()), recv(), QJsonObject{{QStringLiteral("close"), true}}};
  startPeer(script({lostQuery, lostQuery}));
  TVirtComm comm = client();
  // A braced list is evaluated from left to right, so the issue uses connection 1 and the
  // cancellation connection 2.
  for (const QString& message : {issueVirtualAccount(comm, caller, entry, {}, kToday),
                                 cancelVirtualAccount(comm, caller, entry, kToday)})
    EXPECT_TRUE(message.startsWith(u"이전 가상계좌 요청이 확정되지 않아 보내지 않음")) << message.toStdString();
  // Only the two queries went out.
  for (int conn = 1; conn <= 2; ++conn) {
    ASSERT_GE(frames(conn).size(), 3);
    EXPECT_EQ(frames(conn)[2].payload.mid(13, 3), "410");
  }
  EXPECT_TRUE(entry.virtAccount.isEmpty());
}

// The bank took the issue but its answer was lost: the account query made
// at once finds the account and the member gets it, once. When the query is
// lost as well, the request stays open and no second issue goes out.
TEST_F(VirtualAccountStepsTest, AnIssueWhoseAnswerWasLostIsSettledByTheQuery) {
  const QJsonArray lost{recv(), send(startAccepted()), recv(), QJsonObject{{QStringLiteral("close"), true}}};
  QJsonArray query = accepted();
  query.append(send(accountLine(QStringLiteral("11"), QStringLiteral("홍길동"), QStringLiteral("79012345678901"))));
  query.append(send(endLine()));
  // One entry per connection, in order: the first issue and its answered query, then the second
  // member's issue, its lost query, and the query made by the repeated issue. A change in the
  // order of requests would pair them with the wrong replies.
  startPeer(script({lost, query, lost, lost, lost}));
  {
    TVirtComm comm = client();
    EXPECT_EQ(issueVirtualAccount(comm, caller, entry, readVirtualBanks(dataFolder()), kToday), u"");
  }
  EXPECT_EQ(entry.virtAccount, u"790-123-45678901");
  EXPECT_EQ(events(), QStringList({"+42|21|11 농협|790-123-45678901|홍길동"}));
  ASSERT_GE(frames(2).size(), 3);
  EXPECT_EQ(frames(2)[2].payload.mid(13, 3), "410");

  // Another customer number gives a journal key without a settled request behind it, so the second
  // half starts afresh.
  caller.customerNo = QStringLiteral("43");
  MemberEntry other;
  other.virtBank = QStringLiteral("11 농협");
  TVirtComm comm = client();
  EXPECT_TRUE(issueVirtualAccount(comm, caller, other, {}, kToday).startsWith(u"응답도 조회도 되지 않아"));
  // The next issue asks after the open one first, and sends no second issue.
  EXPECT_TRUE(issueVirtualAccount(comm, caller, other, {}, kToday).startsWith(u"이전 가상계좌 요청이 확정되지 않아"));
  EXPECT_TRUE(other.virtAccount.isEmpty());
  ASSERT_GE(frames(5).size(), 3);
  EXPECT_EQ(frames(5)[2].payload.mid(13, 3), "410");
  // Five connections are used up by now; a sixth would be the forbidden second issue.
  EXPECT_FALSE(bytesOf(recordFile()).contains("\"conn\": 6"));
}

}  // namespace
