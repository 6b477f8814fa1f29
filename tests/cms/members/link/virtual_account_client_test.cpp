/*
 * Runs TVirtComm's issue, query, cancel and deposit-list exchanges against a scripted bank peer.
 * An accepted exchange sends a key request, a start message S and a request R, reads lines up to
 * the end line, acknowledges data with T and finishes with E. The tests compare the return value,
 * the out text, the parsed data, the frames the peer recorded and the messages shown. The key
 * request is frame 0 of a connection, so S is frame 1 and R is frame 2.
 */
#include "cms/members/link/virtual_account_client.h"
#include "platform/secret/secret_store.h"
#include "tests/cms/members/link/bank_link_fixture.h"
#include "tests/cms/members/link/virtual_service_script.h"
#include "tests/support/program_start.h"

#include "foundation/net/peer_wait.h"

#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <thread>

using namespace virtual_service;

namespace {

QByteArray cp(const QString& text) { return cp949::encode(text); }

}  // namespace

// Adds the user id and password that the start message carries. The peer's address is set
// separately, by startPeer() or setNh() in each test.
class VirtualAccountClientTest : public BankLinkTest {
 protected:
  // The bus address is replaced before the SecretStore is created, so the password goes to the
  // test's own folder. setNh() also creates the LOG folder that the store is then given.
  void SetUp() override {
    BankLinkTest::SetUp();
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");  // the store's own file, not a keyring
    setNh({{"UserID", QStringLiteral("OFFICE7")}});
    SecretStore(home() + QStringLiteral("LOG")).setValue(QStringLiteral("CmsPassword"), QStringLiteral("pw123"));
  }

  // Tests call this after the peer or the NH values are set up, so that Init() runs with the
  // configuration under test in place.
  TVirtComm client() {
    TVirtComm comm(notifier());
    comm.Init();
    return comm;
  }
};

TEST_F(VirtualAccountClientTest, IssueSendsItsMessagesByteForByteAndGivesTheAccountLine) {
  const QString line = accountLine(QStringLiteral("11"), QStringLiteral("홍길동"), QStringLiteral("79012345678901"));
  QJsonArray steps = accepted();
  steps.append(send(line, 1, 5));  // written in pieces
  steps.append(send(endLine()));
  startPeer(script({steps}));

  QString out;
  TVirtComm comm = client();
  EXPECT_TRUE(comm.IssueAccount(QStringLiteral("U0001"), QStringLiteral("11 농협"), QStringLiteral("김철수"), out));
  EXPECT_EQ(out, line);
  // The raw bytes of the line are parsed separately from the out text, because the fields are cut
  // at byte positions.
  const VirtualAccountLine account = parseAccountLine(comm.accountLine());
  EXPECT_EQ(account.bankCode, u"11");
  EXPECT_EQ(account.holder.trimmed(), u"홍길동");
  EXPECT_EQ(account.account.trimmed(), u"79012345678901");

  const QList<Frame> sent = frames(1);
  ASSERT_EQ(sent.size(), 5);  // key, S, R, T acknowledgement, E
  // The filled part is 1 + 8 + 8 + 8 + 8 + 4 = 37 bytes: the letter, four fields of eight and the
  // code 1000. With 98 spaces the start message is 135 bytes.
  EXPECT_EQ(sent[1].payload, "SOFFICE7 pw123   vandul38vandul381000" + QByteArray(98, ' '));
  const QByteArray request = sent[2].payload;
  // Only the 11 of "11 농협" is sent as the bank. The name is padded before it is encoded, and the
  // offsets checked below depend on it taking exactly 20 bytes in CP949.
  EXPECT_EQ(request, "ROFFICE7 1000110" + QByteArray(64, ' ') + "U0001" + QByteArray(15, ' ') + "11" +
                         cp(xPadRight(QStringLiteral("김철수"), 20)) + "N0" + QByteArray(11, ' ') + "N20991225N" +
                         QByteArray(20, ' '));
  EXPECT_EQ(request.size(), 165);
  // Offset 100 is the 16-byte head, 64 spaces and the 20-byte member id field.
  EXPECT_EQ(request.mid(100, 2), "11");
  // After the bank at 100 come the name at 102, N0 at 122 and 11 spaces at 124, then an N at 135,
  // so the date starts at 136.
  EXPECT_EQ(request.mid(136, 8), "20991225");
  // The acknowledgement repeats the request's head with T in place of R: 16 + 102 + 2 = 120 bytes.
  EXPECT_EQ(sent[3].payload, "TOFFICE7 1000110" + QByteArray(102, ' ') + "\r\n");
  EXPECT_EQ(sent[3].payload.size(), 120);
  EXPECT_EQ(sent[4].payload, "EOFFICE7 1000" + QByteArray(122, ' '));
  EXPECT_TRUE(messages.isEmpty());
}

// Runs a table of failing and borderline dialogues through one shared signature. Whatever the
// outcome, the text comes back through out, the last frame is E and no message box appears.
TEST_F(VirtualAccountClientTest, RefusalsAndBrokenRepliesGiveTheirTexts) {
  using Operation = std::function<bool(TVirtComm&, QString&)>;
  const Operation issue = [](TVirtComm& c, QString& out) {
    return c.IssueAccount(QStringLiteral("U1"), QStringLiteral("1"), QString(), out);
  };
  const Operation query = [](TVirtComm& c, QString& out) { return c.QueryAccount(QStringLiteral("U1"), QString(), out); };
  const Operation cancel = [](TVirtComm& c, QString& out) {
    return c.CancelAccount(QStringLiteral("U1"), QStringLiteral("11 농협"), QString(), out);
  };
  // Issue gives up at its second empty read, while a query survives five and gives up at the
  // sixth. The cases with two, five and six empty frames pin both limits.
  QJsonArray twoEmpty = accepted();
  twoEmpty.append(empty(2));
  QJsonArray sixEmpty = accepted();
  sixEmpty.append(empty(6));
  QJsonArray fiveEmptyThenLine = accepted();
  fiveEmptyThenLine.append(empty(5));
  fiveEmptyThenLine.append(send(accountLine(QStringLiteral("20"), QStringLiteral("A"), QStringLiteral("1"))));
  fiveEmptyThenLine.append(send(endLine()));
  struct Case {
    const char* what;
    Operation operation;
    QJsonArray steps;
    bool result;
    QString out;
  };
  // The short start reply is 37 + 1 + 96 = 134 bytes, one less than the 135 of the start message,
  // and is refused with its length in the text. A refused cancel gives the code and the text
  // without padding, while a refused query keeps the text padded to 30 as it was received.
  const QList<Case> cases{
      {"start refused", issue, {recv(), send(startRefused(QStringLiteral("  사용자 인증 실패")))}, false,
       QStringLiteral("사용자 인증 실패")},
      {"start reply of 134 bytes", issue, {recv(), send(xSpaces(37) + u'Y' + xSpaces(96))}, false,
       QStringLiteral("Length error:134")},
      {"empty start reply", cancel, {recv(), empty(1)}, false, QStringLiteral("Length error:0")},
      {"cancel refused", cancel, {recv(), send(startAccepted()), recv(), send(requestRefused(QStringLiteral("MD08"), QStringLiteral("이미 해지된 계좌")))},
       false, QStringLiteral("MD08이미 해지된 계좌")},
      {"cancel accepted", cancel, {recv(), send(startAccepted()), recv(), send(requestAccepted())}, true, QString()},
      {"query refused, as received", query, {recv(), send(startAccepted()), recv(), send(requestRefused(QStringLiteral("MD01"), QStringLiteral("없음")))},
       false, QStringLiteral("MD01") + xPadRight(QStringLiteral("없음"), 30)},
      {"issue: two empty reads", issue, twoEmpty, false, QStringLiteral("MsgRead errCount")},
      {"query: six empty reads", query, sixEmpty, false, QStringLiteral("MsgRead errCount")},
      {"query: five empty reads", query, fiveEmptyThenLine, true,
       accountLine(QStringLiteral("20"), QStringLiteral("A"), QStringLiteral("1"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting a new peer removes the old record, so connection 1 below belongs to this case
    // alone.
    startPeer(script({c.steps}));
    TVirtComm comm = client();
    QString out;
    EXPECT_EQ(c.operation(comm, out), c.result);
    EXPECT_EQ(out, c.out);
    const QList<Frame> sent = frames(1);
    ASSERT_FALSE(sent.isEmpty());
    // The closing message is sent after a refusal or a broken reply too.
    EXPECT_TRUE(sent.last().payload.startsWith("EOFFICE7 1000")) << sent.last().payload.toStdString();
  }
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(VirtualAccountClientTest, ADepositListKeepsEveryLineAndIsAcknowledged) {
  // The peer puts a running number in place of {n}, so each repeated line gets its own sequence.
  const QString d = depositLine(QStringLiteral("U1"), QStringLiteral("D"), QStringLiteral("20261201"),
                                QStringLiteral("11"), QStringLiteral("79012345678901"), 50000, QStringLiteral("{n}"),
                                QStringLiteral("홍길동"));
  const QString c = depositLine(QStringLiteral("U2"), QStringLiteral("C"), QStringLiteral("20261202"),
                                QStringLiteral("20"), QStringLiteral("1"), 700, QStringLiteral("0000000009"),
                                QStringLiteral("이"));
  QJsonArray all = accepted();
  all.append(send(d, 3500));
  all.append(send(QStringLiteral("X unknown line")));
  all.append(send(c));
  all.append(send(endLine()));
  QJsonArray ofDay = accepted();
  ofDay.append(send(endLine()));
  startPeer(script({all, ofDay}));

  TVirtComm comm = client();
  QString out;
  ASSERT_TRUE(comm.QueryDeposits(QString(), out));
  // 3500 numbered lines and one cancellation are kept; the unknown X line is skipped without
  // ending the list.
  ASSERT_EQ(comm.depositCount(), 3501);
  EXPECT_EQ(comm.deposits()[3499].sequence, u"0000003500");
  const VirtualDeposit& cancelled = comm.deposits().last();
  EXPECT_TRUE(cancelled.cancellation);
  // A C line carries a positive 700, and the parser turns the sign, so that adding up the amounts
  // takes the cancelled deposit off.
  EXPECT_EQ(cancelled.amount, -700);
  EXPECT_EQ(QStringList({cancelled.uniqueId.trimmed(), cancelled.date, cancelled.bankCode, cancelled.account.trimmed(),
                         cancelled.sequence, cancelled.depositor.trimmed()}),
            (QStringList{"U2", "20261202", "20", "1", "0000000009", "이"}));
  const QList<Frame> sent = frames(1);
  ASSERT_EQ(sent.size(), 5);
  // The selector stands at offset 80, after the 16-byte head and 64 spaces. A asks for all
  // deposits and leaves the date blank; the request is 16 + 64 + 1 + 54 = 135 bytes.
  EXPECT_EQ(sent[2].payload, "ROFFICE7 2000100" + QByteArray(64, ' ') + "A" + QByteArray(8 + 46, ' '));
  EXPECT_EQ(sent[3].payload, "TOFFICE7 2000100" + QByteArray(102, ' ') + "\r\n");
  EXPECT_EQ(sent[4].payload, "EOFFICE7 2000" + QByteArray(122, ' '));

  ASSERT_TRUE(comm.QueryDeposits(QStringLiteral("20261201"), out));
  // The same client is used again, so an empty answer must also clear the 3501 deposits of the
  // first query.
  EXPECT_EQ(comm.depositCount(), 0);
  // For a single day the selector is D, followed directly by the eight digits of the date.
  EXPECT_EQ(frames(2)[2].payload.mid(80, 9), "D20261201");
}

TEST_F(VirtualAccountClientTest, ADepositListThatBreaksOffFailsUnacknowledged) {
  QJsonArray steps = accepted();
  steps.append(send(depositLine(QStringLiteral("U1"), QStringLiteral("D"), QStringLiteral("20261201"),
                                QStringLiteral("11"), QStringLiteral("1"), 10, QStringLiteral("{n}"), QString()),
                    3));
  // Three deposits have arrived by now, but without an end line the list is incomplete. Six empty
  // reads end the wait, and the missing T keeps the bank from being told that the list was
  // received.
  steps.append(empty(6));
  startPeer(script({steps}));
  TVirtComm comm = client();
  QString out;
  EXPECT_FALSE(comm.QueryDeposits(QString(), out));
  EXPECT_EQ(out, u"MsgRead errCount");
  const QList<Frame> sent = frames(1);
  ASSERT_EQ(sent.size(), 4);  // key, S, R, E: no acknowledgement
  EXPECT_TRUE(sent[3].payload.startsWith("E"));
}

TEST_F(VirtualAccountClientTest, AFailedConnectionLeavesTheOutTextAndSendsNothingMore) {
  setNh({{"CmsHost", QString()}});
  TVirtComm comm = client();
  // The given text shows that a failed connection does not touch out, unlike a refusal, which
  // writes its reason there.
  QString out = QStringLiteral("as given");
  EXPECT_FALSE(comm.QueryAccount(QStringLiteral("U1"), QString(), out));
  EXPECT_EQ(out, u"as given");
  ASSERT_EQ(messages.size(), 1);  // message 2 alone
  EXPECT_TRUE(messages[0].startsWith(u"2."));
}

// The D line of an issue reply as the bank sent it, with bytes CP949 cannot
// hold: the account is read whole, those characters turned into '?'.
TEST(VirtualAccountLineTest, BytesCp949CannotHoldAreTurnedNotThrown) {
  QByteArray line = cp949::encode(accountLine(QStringLiteral("11"), QStringLiteral("홍길동"), QStringLiteral("79012345678901")));
  EXPECT_FALSE(parseAccountLine(line).replaced);
  // Bytes 38 and 39 hold the first character of the name. Each bad byte becomes one question mark,
  // so the width is kept and the account number after it is still found.
  line.replace(38, 2, "\xff\xff");
  const VirtualAccountLine account = parseAccountLine(line);
  EXPECT_TRUE(account.replaced);
  EXPECT_EQ(account.bankCode, u"11");
  EXPECT_EQ(account.holder.trimmed(), u"??길동");
  EXPECT_EQ(account.account.trimmed(), u"79012345678901");
  // A line cut off after 40 bytes ends within the name; the account is then empty and nothing is
  // read past the end.
  EXPECT_EQ(parseAccountLine(line.left(40)).account, QString());
}

// A list without end is cut off at its ceiling, unacknowledged.
TEST_F(VirtualAccountClientTest, AnEndlessDepositListStopsAtItsCeiling) {
  // The 3900 extra spaces make each line large, so the whole script comes to over 17 million
  // bytes.
  const QString wide = depositLine(QStringLiteral("U1"), QStringLiteral("D"), QStringLiteral("20261201"),
                                   QStringLiteral("11"), QStringLiteral("1"), 10, QStringLiteral("{n}"), QString()) +
                       xSpaces(3900);
  QJsonArray steps = accepted();
  steps.append(send(wide, 4500));
  startPeer(script({steps}));
  TVirtComm comm = client();
  QString out;
  EXPECT_FALSE(comm.QueryDeposits(QString(), out));
  EXPECT_TRUE(out.contains(u"목록이 너무 길어")) << out.toStdString();
  // The peer offers 4500 deposits; a count of at most 4300 proves that reading stopped before the
  // list ran out.
  EXPECT_LE(comm.depositCount(), 4300);
  const QList<Frame> sent = frames(1);
  EXPECT_FALSE(sent.last().payload.startsWith("T"));  // no acknowledgement
}

// A peer that sends a byte now and then is cut off as one that sends
// nothing: a frame has its time, and so has the whole exchange.
TEST_F(VirtualAccountClientTest, ADripFeedingPeerIsCutOffInItsTime) {
  // Here a single frame trickles in one byte at a time, so each byte arrives in good time but the
  // frame as a whole does not.
  QJsonArray dripping = accepted();
  dripping.append(QJsonObject{{QStringLiteral("send"), endLine()}, {QStringLiteral("split"), 1},
                              {QStringLiteral("every"), 0.3}});
  // Here each frame is complete and prompt, so only the limit on the whole exchange can stop it.
  // 100 frames at 0.2 s apart would take about 20 s.
  QJsonArray endless = accepted();
  endless.append(QJsonObject{{QStringLiteral("send"), QStringLiteral("X keeps coming")},
                             {QStringLiteral("count"), 100}, {QStringLiteral("every"), 0.2}});
  startPeer(script({dripping, endless}));
  for (int conn = 1; conn <= 2; ++conn) {
    SCOPED_TRACE(conn);
    messages.clear();
    TVirtComm comm = client();
    // The first wait, 1000 ms, is for a frame and the second, 2500 ms, for the whole exchange.
    comm.setWaits({std::chrono::milliseconds(1000), std::chrono::milliseconds(2500)});
    QElapsedTimer took;
    took.start();
    QString out;
    EXPECT_FALSE(comm.QueryDeposits(QString(), out));
    // The limit leaves room for opening and closing, yet stays far below the 20 s of the endless
    // dialogue.
    EXPECT_LT(took.elapsed(), 6000);
    EXPECT_EQ(out, u"은행 서버의 응답 시간이 지났습니다");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"은행 서버의 응답이 정해진 시간 안에 끝나지 않아")) << messages[0].toStdString();
  }
}

// Every exchange runs through the program's wait for peers, whose stop ends
// it at once, without a message box: the stop comes once the exchange waits
// for the bank's answer (the peer holds its request and pauses), however
// long a loaded machine takes to get there.
TEST_F(VirtualAccountClientTest, TheWaitsStopEndsAnExchangeAtOnce) {
  QJsonArray slow = accepted();
  slow.append(QJsonObject{{QStringLiteral("pause"), 30}});
  startPeer(script({slow}));
  QStringList waitedFor;
  QElapsedTimer sinceStop;
  // Stands in for the program's waiter: it runs the call on this thread while a helper thread
  // raises the stop flag. It captures locals by reference, so the previous waiter is put back
  // after the query.
  const PeerWaiter before = installPeerWaiter([&](const QString& what, const PeerCall& call) {
    waitedFor.append(what);
    net::StopFlag stop{false};
    std::atomic<bool> ended{false};
    // The helper also watches ended; without it, an exchange that failed early would leave it
    // waiting for a third frame. It uses framesSoFar() because frames() would wait for the
    // connection to end.
    std::thread stopper([&] {
      // The key exchange, the start and the request.
      waitForStart([&] { return ended || framesSoFar(1).size() >= 3; }, "the bank's peer to hold the request");
      sinceStop.start();
      stop = true;
    });
    call(stop);
    ended = true;
    // stop and ended live in this call's scope, so the helper must be joined before they go. The
    // join also makes its start of sinceStop visible to the checks below.
    stopper.join();
  });
  TVirtComm comm = client();
  QString out;
  EXPECT_FALSE(comm.QueryDeposits(QString(), out));
  installPeerWaiter(before);
  // An invalid timer would mean that the stop was never raised and the elapsed time says nothing.
  ASSERT_TRUE(sinceStop.isValid());
  EXPECT_LT(sinceStop.elapsed(), 3000);
  EXPECT_EQ(out, u"작업을 중단하였습니다");
  // The whole exchange is one wait; its steps do not each start their own.
  EXPECT_EQ(waitedFor.size(), 1);
  EXPECT_TRUE(messages.isEmpty());
}

// The peer says its last line and closes: the list is whole, and the
// courtesies that no longer reach it are no failure.
TEST_F(VirtualAccountClientTest, APeerThatClosesAfterItsLastLineIsNoError) {
  QJsonArray steps = accepted();
  steps.append(send(depositLine(QStringLiteral("U1"), QStringLiteral("D"), QStringLiteral("20261201"),
                                QStringLiteral("11"), QStringLiteral("1"), 10, QStringLiteral("0000000001"), QString())));
  steps.append(send(endLine()));
  // The connection closes right after the end line, so the T and E that follow may fail to be
  // sent. The result must rest on the list already read.
  steps.append(QJsonObject{{QStringLiteral("close"), true}});
  startPeer(script({steps}));
  TVirtComm comm = client();
  QString out;
  EXPECT_TRUE(comm.QueryDeposits(QString(), out));
  EXPECT_EQ(comm.depositCount(), 1);
  EXPECT_EQ(messages, QStringList());
}

// A request without a member id is never sent: it would name no one, and
// the service's answer for one member would be stored as another's.
TEST_F(VirtualAccountClientTest, ABlankMemberIdIsRefusedWithoutAConnection) {
  setNh({{"CmsHost", QString()}});  // a connection attempt would show message 2
  TVirtComm comm = client();
  // An empty id and one of spaces only are both refused, so the check cannot be on length alone.
  for (const QString& id : {QString(), QStringLiteral("    ")}) {
    QString issue, query, cancel;
    EXPECT_FALSE(comm.IssueAccount(id, QStringLiteral("11 농협"), QString(), issue));
    EXPECT_FALSE(comm.QueryAccount(id, QString(), query));
    EXPECT_FALSE(comm.CancelAccount(id, QStringLiteral("11 농협"), QString(), cancel));
    // Each operation has its own out text, so a refusal missing from one of them is not hidden by
    // another's.
    for (const QString& out : {issue, query, cancel}) EXPECT_EQ(out, TVirtComm::kBlankMemberIdRefusal);
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}
