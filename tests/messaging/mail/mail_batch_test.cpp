// A batch against the loopback SMTP server with STARTTLS and a login: one
// connection and one message per recipient, texts that decode to what was
// typed, a refused recipient on the failure list while the batch goes on,
// and no password ever offered to a server that cannot encrypt.
#include "messaging/mail/mail_batch.h"

#include "tests/support/failure_kind.h"
#include "tests/support/loopback_smtp.h"
#include "tests/messaging/mail/mail_fixture.h"

#include "platform/net/smtp_client.h"
#include "platform/text/cp949.h"

#include <QJsonArray>
#include <QSet>

#include <cstdlib>

namespace {

// Both texts hold characters that an escaping step could alter ("&", "#", "<", ">") as well as
// Hangul, so an exact match on the server's side shows that they were encoded and decoded without
// change.
const QString kSubject = QStringLiteral("[구인구직] 3월 채용 안내 & 상담 일정 #2");
// The line holding only "." matters: in SMTP such a line ends the message data unless the client
// doubles the dot. The lines after it reach the server only if that is done.
const QString kBody = QStringLiteral("<pre>\n홍길동님 안녕하세요.\n<b>면접</b>은 3월 5일 10:00 입니다.\n.\n</pre>");

// The user and password here must stay equal to the ones in account(), since the server takes its
// login from these arguments.
QStringList login() {
  return {QStringLiteral("--user"), QStringLiteral("kim"), QStringLiteral("--password"), QStringLiteral("Pw5803x")};
}

class MailBatchTest : public MailTest {
 protected:
  // The port travels as text because MailAccount keeps what was typed. The last field is the
  // sender's own address, which the server reports back as mail_from.
  MailAccount account(const LoopbackSmtp& server) const {
    return {QStringLiteral("localhost"), QString::number(server.port()), QStringLiteral("kim"),
            QStringLiteral("Pw5803x"), QStringLiteral("office@example.kr")};
  }
  // The client has to accept the certificate of the loopback server, so it gets that server's CA
  // file. The 20 seconds leave room for a slow machine; the test of the missing answer shortens
  // them to 1.5.
  static net::SmtpOptions options(const LoopbackSmtp& server) {
    net::SmtpOptions options;
    options.caFile = server.caFile();
    options.timeout = std::chrono::seconds(20);
    return options;
  }
  // Runs the batch as the program does, with sendMailTo as the step for one row. The account is
  // read once and shared by the rows, while the list of failures goes to the file that
  // failureText() reads.
  MailBatchCounts send(const LoopbackSmtp& server, const QList<MailRow>& rows) const {
    const MailAccount from = account(server);
    return sendMailBatch(
        rows, [&](const MailRow& row) { sendMailTo(from, options(server), kSubject, kBody, row); }, failureList());
  }
  QString failureList() const { return home() + QStringLiteral("DOC/PNERR.TXT"); }
  // The list is written in CP949 with CR LF line ends. Decoding keeps the line ends, so the tests
  // below compare and split on "\r\n".
  QString failureText() const { return cp949::decode(bytesOf(failureList())); }

  // Rows 1, 3 and 5 can be mailed. Row 2 is empty and row 4 has text without an address; both
  // count as blank, not as failed. Row 5 has no name, which gives a To header with the bare
  // address.
  static QList<MailRow> rows() {
    return {{1, QStringLiteral("kim@example.kr"), QStringLiteral("김철수")},
            {2, QString(), QString()},
            {3, QStringLiteral("lee@example.kr"), QStringLiteral("이영희")},
            {4, QStringLiteral("no address"), QStringLiteral("박민수")},
            {5, QStringLiteral("park@example.kr"), QString()}};
  }
};

TEST_F(MailBatchTest, ThreeRecipientsGetThreeConnectionsOfOneMessageEach) {
  LoopbackSmtp server(login());
  ASSERT_GT(server.port(), 0);
  const MailBatchCounts counts = send(server, rows());
  // The counts cover the five rows: 3 sent + 0 failed + 2 blank.
  EXPECT_EQ(counts.sent, 3);
  EXPECT_EQ(counts.failed, 0);
  EXPECT_EQ(counts.blank, 2);

  const QList<QJsonObject> messages = server.events(QStringLiteral("message"));
  // An assertion rather than an expectation, because the loop below indexes three messages.
  ASSERT_EQ(messages.size(), 3);
  EXPECT_EQ(server.events(QStringLiteral("connect")).size(), 3);
  EXPECT_EQ(server.events(QStringLiteral("starttls")).size(), 3);
  QSet<int> connections;
  const QStringList to = {QStringLiteral("김철수 <kim@example.kr>"), QStringLiteral("이영희 <lee@example.kr>"),
                          QStringLiteral("park@example.kr")};
  for (int i = 0; i < 3; ++i) {
    const QJsonObject& message = messages[i];
    connections.insert(message.value("conn").toInt());
    const QString address = to[i].section(u'<', -1).remove(u'>');
    EXPECT_EQ(message.value("rcpt_tos").toArray(), QJsonArray({address}));
    EXPECT_EQ(message.value("to").toString(), to[i]);
    EXPECT_EQ(message.value("mail_from").toString(), QStringLiteral("office@example.kr"));
    EXPECT_EQ(message.value("subject").toString(), kSubject);
    EXPECT_EQ(message.value("content_type").toString(), QStringLiteral("text/html"));
    EXPECT_EQ(message.value("charset").toString(), QStringLiteral("euc-kr"));
    // The mail carries CR LF where the typed text has "\n". The replacement works on a copy, as
    // replace() changes its string in place.
    EXPECT_EQ(message.value("body").toString(), QString(kBody).replace(u'\n', QStringLiteral("\r\n")));
    const QDateTime date = QDateTime::fromString(message.value("date").toString(), Qt::ISODate);
    EXPECT_TRUE(date.isValid()) << "the Date header does not parse";
    // The distance is taken without its sign, so a header up to two minutes before or after now
    // passes.
    EXPECT_LT(std::abs(date.secsTo(QDateTime::currentDateTime())), 120) << message.value("date").toString().toStdString();
  }
  // Three connections alone would not show how the messages were spread over them; three different
  // connection numbers do.
  EXPECT_EQ(connections.size(), 3);
  // A count of zero gets no line in the summary: nothing failed, so there is no "실패" line between
  // the sent and the blank ones.
  EXPECT_EQ(failureText(), QStringLiteral("3명에게 성공적으로 메일을 보냈습니다\r\n공백 : 2\r\n\r\n"));
}

TEST_F(MailBatchTest, ARefusedRecipientLandsOnTheFailureListAndTheBatchGoesOn) {
  LoopbackSmtp server(login() + QStringList{QStringLiteral("--refuse"), QStringLiteral("lee@example.kr")});
  ASSERT_GT(server.port(), 0);
  const MailBatchCounts counts = send(server, rows());
  // The same five rows again: 2 sent + 1 refused + 2 blank.
  EXPECT_EQ(counts.sent, 2);
  EXPECT_EQ(counts.failed, 1);
  EXPECT_EQ(server.events(QStringLiteral("message")).size(), 2);
  // Row 5 comes after the refused row 3, so its message as the last one shows that the batch did
  // not stop at the refusal.
  EXPECT_EQ(server.events(QStringLiteral("message")).last().value("rcpt_tos").toArray(),
            QJsonArray({"park@example.kr"}));
  // The refused recipient's line, then the server's reason.
  const QStringList lines = failureText().split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 4) << failureText().toStdString();
  // The 3 is the number the row carries in the list, not its place among the failures, so the user
  // can find it in the grid.
  EXPECT_EQ(lines[0], QStringLiteral("[실패]     3 이영희 - lee@example.kr"));
  // 550 is the SMTP reply code for a mailbox that is refused; finding it here shows that the
  // server's own answer reached the list.
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("       사유 : ")) && lines[1].contains(QStringLiteral("550")))
      << lines[1].toStdString();
  EXPECT_TRUE(failureText().endsWith(QStringLiteral("\r\n\r\n2명에게 성공적으로 메일을 보냈습니다\r\n실패 : 1\r\n공백 : 2\r\n\r\n")));

  // A stopped batch counts the rows it did not try.
  const MailBatchCounts stopped = sendMailBatch(
      rows(), [](const MailRow&) {}, failureList(), [](int mail, int) { return mail < 2; });
  // The callback returns false when it is given 2, so one mail is sent and the batch ends. The 2
  // left are rows 3 and 5; the rows without an address are not among them.
  EXPECT_EQ(stopped.sent, 1);
  EXPECT_EQ(stopped.left, 2);
  EXPECT_TRUE(failureText().endsWith(QStringLiteral("중단 : 2\r\n\r\n")));
}

// A server that takes a mail whole and does not answer in time may have it:
// the row is listed to be checked, not as failed, and the summary says what
// to do before sending again. The other rows go on.
TEST_F(MailBatchTest, AMailWithoutTheServersAnswerIsListedAsUnknown) {
  LoopbackSmtp server(login() + QStringList{QStringLiteral("--slow-data"), QStringLiteral("3")});
  ASSERT_GT(server.port(), 0);
  net::SmtpOptions hurried = options(server);
  // Shorter than the delay the server puts before its answer, so the client gives up waiting after
  // the message has been handed over in full.
  hurried.timeout = std::chrono::milliseconds(1500);
  const MailAccount from = account(server);
  const QList<MailRow> two = {{1, QStringLiteral("kim@example.kr"), QStringLiteral("김철수")},
                              {2, QStringLiteral("lee@example.kr"), QStringLiteral("이영희")}};
  const MailBatchCounts counts = sendMailBatch(
      two, [&](const MailRow& row) { sendMailTo(from, hurried, kSubject, kBody, row); }, failureList());
  EXPECT_EQ(counts.sent, 0);
  EXPECT_EQ(counts.failed, 0);
  EXPECT_EQ(counts.unknown, 2);
  EXPECT_EQ(server.events(QStringLiteral("message")).size(), 2);  // both did arrive
  const QStringList lines = failureText().split(QStringLiteral("\r\n"));
  // An entry takes three lines here, so the second row starts at index 3. The check on the size
  // comes first because the lines are indexed directly.
  ASSERT_GE(lines.size(), 7) << failureText().toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("[확인]     1 김철수 - kim@example.kr"));
  EXPECT_TRUE(lines[1].contains(QStringLiteral("결과를 알 수 없습니다"))) << lines[1].toStdString();
  EXPECT_EQ(lines[3], QStringLiteral("[확인]     2 이영희 - lee@example.kr"));
  // The summary can be made from the counts alone, without the file. The line for unknown results
  // follows the sent line at once, as nothing failed.
  EXPECT_TRUE(mailBatchSummary(counts).startsWith(
      QStringLiteral("0명에게 성공적으로 메일을 보냈습니다\r\n결과 확인필요(응답없음) : 2\r\n")));
}

TEST_F(MailBatchTest, AServerWithoutStartTlsNeverSeesTheLogin) {
  LoopbackSmtp server(login() + QStringList{QStringLiteral("--no-starttls")});
  ASSERT_GT(server.port(), 0);
  const MailBatchCounts counts = send(server, rows());
  EXPECT_EQ(counts.sent, 0);
  // The three rows with an address fail one by one, and a new connection is tried for each of
  // them: the first failure does not end the batch.
  EXPECT_EQ(counts.failed, 3);
  EXPECT_EQ(server.events(QStringLiteral("connect")).size(), 3);
  EXPECT_TRUE(server.events(QStringLiteral("auth")).isEmpty());
  EXPECT_TRUE(server.events(QStringLiteral("message")).isEmpty());
  // The reason written for a failed row must not quote the login either, since the list is a plain
  // file the user opens.
  EXPECT_FALSE(failureText().contains(QStringLiteral("Pw5803x")));
}

TEST_F(MailBatchTest, AnAccountOrRowThatCannotSendFailsBeforeAnyConnection) {
  MailAccount account;
  // An empty text means that the account can send. The problems are taken away one at a time: no
  // server name, then an address that is none, then nothing, although this test has set no port,
  // user or password.
  EXPECT_FALSE(mailAccountProblem(account).isEmpty());
  account.Site = QStringLiteral("localhost");
  account.Addr = QStringLiteral("not an address");
  EXPECT_FALSE(mailAccountProblem(account).isEmpty());
  account.Addr = QStringLiteral("office@example.kr");
  EXPECT_TRUE(mailAccountProblem(account).isEmpty());

  account.Port = QStringLiteral("1");  // nothing listens there: a connection would fail as IoError
  // The first address has a blank in its domain. The second holds a line break, which would put
  // "DATA" on a line of its own in the SMTP dialogue. Both must be refused by the check on the
  // address, before the port is tried.
  for (const QString& address : {QStringLiteral("kim@exa mple.kr"), QStringLiteral("kim@example.kr>\r\nDATA")})
    EXPECT_EQ(failureOf([&] { sendMailTo(account, {}, kSubject, kBody, {1, address, {}}); }),
              Failure::Kind::InvalidArgument);
  // The address is fine here and the subject is at fault: a batch mail is euc-kr, which has no
  // emoji, so encoding fails before a connection is made.
  EXPECT_EQ(failureOf([&] { sendMailTo(account, {}, QStringLiteral("😀"), kBody, {1, QStringLiteral("a@b.kr"), {}}); }),
            Failure::Kind::InvalidArgument);
}

}  // namespace
