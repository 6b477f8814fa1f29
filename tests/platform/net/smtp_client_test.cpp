// The SMTP client against the loopback server: the mail goes over TLS with
// a login, over implicit TLS, or in clear without one to this PC only; a
// login is never tried where the password would cross in clear, nor a mail
// sent in clear across the network; the failures.
#include "tests/support/failure_kind.h"
#include "tests/support/loopback_smtp.h"
#include "tests/support/outside_address.h"
#include "platform/net/smtp_client.h"

#include <QElapsedTimer>
#include <QJsonArray>

#include <atomic>
#include <thread>

namespace {

const QByteArray kMessage = "Subject: test\r\n\r\nline one\r\n.line that starts with a dot\r\n";

net::SmtpOptions trusting(const LoopbackSmtp& server) {
  net::SmtpOptions options;
  options.caFile = server.caFile();
  options.timeout = std::chrono::seconds(20);
  return options;
}

net::SmtpAccount account(const LoopbackSmtp& server, const QString& user = QStringLiteral("kim"),
                         const QString& password = QStringLiteral("Pw5803x")) {
  return {QStringLiteral("localhost"), server.port(), user, password};
}

QStringList eventNames(const LoopbackSmtp& server) {
  QStringList names;
  for (const QJsonObject& event : server.events()) names.append(event.value(QStringLiteral("event")).toString());
  return names;
}

TEST(SmtpClient, LogsInOnlyAfterStartTlsAndDeliversToTheOneRecipient) {
  LoopbackSmtp server({QStringLiteral("--user"), QStringLiteral("kim"), QStringLiteral("--password"),
                       QStringLiteral("Pw5803x")});
  ASSERT_GT(server.port(), 0);
  net::sendMail(account(server), "office@example.kr", "seeker@example.kr", kMessage, trusting(server));

  EXPECT_EQ(eventNames(server), (QStringList{"connect", "starttls", "auth", "rcpt", "message"}));
  const QJsonObject message = server.events(QStringLiteral("message")).value(0);
  EXPECT_EQ(message.value("mail_from").toString(), QStringLiteral("office@example.kr"));
  EXPECT_EQ(message.value("rcpt_tos").toArray(), QJsonArray({"seeker@example.kr"}));
  EXPECT_EQ(message.value("body").toString(), QStringLiteral("line one\r\n.line that starts with a dot\r\n"));
}

TEST(SmtpClient, ImplicitTlsAndTheClearRoadWithoutALogin) {
  LoopbackSmtp tls({QStringLiteral("--implicit-tls")});
  ASSERT_GT(tls.port(), 0);
  net::SmtpOptions options = trusting(tls);
  options.implicitTlsPort = tls.port();
  net::sendMail(account(tls, QString()), "a@example.kr", "b@example.kr", kMessage, options);
  EXPECT_EQ(tls.events(QStringLiteral("message")).size(), 1);

  // Without a user name a server that cannot encrypt still gets the mail.
  LoopbackSmtp clear({QStringLiteral("--no-starttls")});
  ASSERT_GT(clear.port(), 0);
  net::sendMail(account(clear, QString(), QStringLiteral("unused")), "a@example.kr", "b@example.kr", kMessage,
                trusting(clear));
  EXPECT_EQ(eventNames(clear), (QStringList{"connect", "rcpt", "message"}));
}

TEST(SmtpClient, RefusedSendsNeverShowThePassword) {
  const QStringList login = {QStringLiteral("--user"), QStringLiteral("kim"), QStringLiteral("--password"),
                             QStringLiteral("Pw5803x")};
  struct Case {
    const char* name;
    QStringList serverArguments;
    QString password;
    bool trustServer;
    QStringList events;  // what the server saw
    QString says;        // what the message names
  };
  const QList<Case> cases = {
      // No STARTTLS on offer: refused before the login is even tried.
      {"no STARTTLS", login + QStringList{"--no-starttls"}, QStringLiteral("Pw5803x"), true, {"connect"},
       QStringLiteral("STARTTLS)을 지원하지 않아 로그인하지 않았습니다")},
      {"wrong password", login, QStringLiteral("wrong-Pw"), true, {"connect", "starttls", "auth"},
       QStringLiteral("아이디 또는 비밀번호가 맞지 않습니다")},
      // The server's authority is not the system's; a certificate out of
      // its time; one issued for another host.
      {"unknown certificate", login, QStringLiteral("Pw5803x"), false, {"connect", "starttls"},
       QStringLiteral("인증서를 신뢰할 수 없습니다")},
      {"expired certificate", login + QStringList{"--certificate", "expired"}, QStringLiteral("Pw5803x"), true,
       {"connect", "starttls"}, QStringLiteral("유효기간이 지났습니다")},
      {"another host's certificate", login + QStringList{"--certificate", "wrong-host"}, QStringLiteral("Pw5803x"),
       true, {"connect", "starttls"}, QStringLiteral("접속한 서버 주소의 것이 아닙니다")},
      {"refused recipient", login + QStringList{"--refuse", "seeker@example.kr"}, QStringLiteral("Pw5803x"), true,
       {"connect", "starttls", "auth", "rcpt"}, QStringLiteral("550")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackSmtp server(c.serverArguments);
    ASSERT_GT(server.port(), 0);
    net::SmtpOptions options = trusting(server);
    if (!c.trustServer) options.caFile.clear();
    try {
      net::sendMail(account(server, QStringLiteral("kim"), c.password), "office@example.kr", "seeker@example.kr",
                    kMessage, options);
      ADD_FAILURE() << "sent";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), Failure::Kind::IoError);
      EXPECT_TRUE(failure.text().contains(QStringLiteral("localhost:%1").arg(server.port()))) << failure.text().toStdString();
      EXPECT_FALSE(failure.text().contains(c.password));
      EXPECT_TRUE(failure.text().contains(c.says)) << failure.text().toStdString();
    }
    EXPECT_EQ(eventNames(server), c.events);
  }
}

// A mail is the office's data: across the network it goes only inside TLS,
// login or not. A server there without STARTTLS gets no mail.
TEST(SmtpClient, WithoutALoginTheMailCrossesTheNetworkOnlyInsideTls) {
  const QString outside = outsideAddress();
  if (outside.isEmpty()) GTEST_SKIP() << "this PC has no address but the loopback one";
  for (const bool starttls : {true, false}) {
    SCOPED_TRACE(starttls ? "STARTTLS" : "no STARTTLS");
    QStringList arguments{QStringLiteral("--bind"), outside};
    if (!starttls) arguments << QStringLiteral("--no-starttls");
    LoopbackSmtp server(arguments);
    ASSERT_GT(server.port(), 0);
    const net::SmtpAccount across{outside, server.port(), {}, {}};
    if (starttls) {
      net::sendMail(across, "office@example.kr", "seeker@example.kr", kMessage, trusting(server));
      EXPECT_EQ(eventNames(server), (QStringList{"connect", "starttls", "rcpt", "message"}));
      continue;
    }
    try {
      net::sendMail(across, "office@example.kr", "seeker@example.kr", kMessage, trusting(server));
      ADD_FAILURE() << "sent";
    } catch (const Failure& failure) {
      EXPECT_TRUE(failure.text().contains(QStringLiteral("STARTTLS)을 지원하지 않아 메일을 보내지 않았습니다")))
          << failure.text().toStdString();
    }
    EXPECT_EQ(eventNames(server), QStringList{"connect"});
  }
}

// A server that takes the whole mail and does not answer in time may have
// it: the failure says that the result is unknown. A stop ends the wait.
TEST(SmtpClient, AMailWithoutTheServersAnswerIsUnknown) {
  LoopbackSmtp server({QStringLiteral("--no-starttls"), QStringLiteral("--slow-data"), QStringLiteral("5")});
  ASSERT_GT(server.port(), 0);
  for (const bool stopping : {false, true}) {
    SCOPED_TRACE(stopping ? "stop" : "time-out");
    net::StopFlag stop{false};
    net::SmtpOptions options = trusting(server);
    options.timeout = stopping ? std::chrono::seconds(30) : std::chrono::milliseconds(1500);
    options.stop = &stop;
    std::thread stopper;
    std::atomic<bool> ended{false};
    QElapsedTimer waited;
    waited.start();
    if (stopping)
      stopper = std::thread([&, taken = server.events(QStringLiteral("message")).size()] {
        // The server has the whole mail and holds its answer, however long
        // a loaded machine took to send it.
        waitForStart([&] { return ended || server.events(QStringLiteral("message")).size() > taken; },
                     "the server to take the mail");
        waited.start();
        stop = true;
      });
    try {
      net::sendMail(account(server, {}, {}), "office@example.kr", "seeker@example.kr", kMessage, options);
      ADD_FAILURE() << "answered";
    } catch (const net::PeerFailure& failure) {
      EXPECT_TRUE(failure.requestSent());
      EXPECT_TRUE(failure.text().contains(QStringLiteral("결과를 알 수 없습니다"))) << failure.text().toStdString();
    }
    ended = true;
    if (stopper.joinable()) stopper.join();
    EXPECT_LT(waited.elapsed(), 4000);
  }
  EXPECT_EQ(server.events(QStringLiteral("message")).size(), 2);  // the server did get both

  // Nothing listening: nothing went, a plain failure.
  try {
    net::sendMail({QStringLiteral("127.0.0.1"), 1, {}, {}}, "office@example.kr", "seeker@example.kr", kMessage, {});
    ADD_FAILURE() << "sent";
  } catch (const net::PeerFailure& failure) {
    EXPECT_FALSE(failure.requestSent());
  }
}

TEST(SmtpClient, RefusesWhatCannotGoOnTheWire) {
  const net::SmtpAccount nowhere{QStringLiteral(" "), 25, {}, {}};
  EXPECT_EQ(failureOf([&] { net::sendMail(nowhere, "a@b.kr", "c@d.kr", kMessage); }), Failure::Kind::InvalidArgument);
  const net::SmtpAccount local{QStringLiteral("127.0.0.1"), 1, {}, {}};
  for (const QByteArray& to : {QByteArray("c@d.kr>\r\nRCPT TO:<e@f.kr"), QByteArray("c@d.kr\n")})
    EXPECT_EQ(failureOf([&] { net::sendMail(local, "a@b.kr", to, kMessage); }), Failure::Kind::InvalidArgument);
  // Nothing listens on port 1.
  EXPECT_EQ(failureOf([&] { net::sendMail(local, "a@b.kr", "c@d.kr", kMessage); }), Failure::Kind::IoError);
}

}  // namespace
