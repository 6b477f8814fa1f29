// The HTTP client against the loopback peer: GET, the form POST with its
// content type, user agent and field order, HTTPS and what may go in
// clear, and the failures.
#include "tests/support/failure_kind.h"
#include "tests/support/loopback_http.h"
#include "platform/net/http_client.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

TEST(HttpClient, GetsAPageAndPostsAFormInOrder) {
  LoopbackHttp server;
  server.serve(QStringLiteral("page.html"), QByteArray("<b>\xc7\xd1</b>"));
  EXPECT_EQ(net::httpGet(server.url(QStringLiteral("page.html"))), QByteArray("<b>\xc7\xd1</b>"));

  const net::FormFields fields = {{"B", "2"}, {"A", "%ED%95%9C+x"}, {"C", ""}};
  EXPECT_EQ(net::formBody(fields), QByteArray("B=2&A=%ED%95%9C+x&C="));
  const QByteArray reply = net::httpPostForm(server.url(QStringLiteral("post")), fields,
                                             {std::chrono::seconds(10), "Mozilla/4.0 (test)"});
  EXPECT_EQ(reply, QByteArray("application/x-www-form-urlencoded\nMozilla/4.0 (test)\nB=2&A=%ED%95%9C+x&C="));
}

TEST(HttpClient, PostsAFileAsAMultipartForm) {
  LoopbackHttp server;
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("사진.jpg"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const QByteArray picture = QByteArrayLiteral("\xFF\xD8\xFF\xE0\0\x10JFIF\0\r\n--x\xFF\xD9");  // NULs and line ends inside
  file.write(picture);
  file.close();

  const QByteArray reply = net::httpPostMultipart(
      server.url(QStringLiteral("upload")), {"FILE", path, "130507090533123.jpg", "application/unknown"},
      {std::chrono::seconds(10), net::kFormUserAgent});
  const QList<QByteArray> head = reply.split('\n');
  ASSERT_GE(head.size(), 3);
  ASSERT_TRUE(head[0].startsWith("multipart/form-data; boundary="));
  EXPECT_EQ(head[1], net::kFormUserAgent);
  const QByteArray boundary = "--" + head[0].mid(head[0].indexOf('=') + 1);
  const QByteArray body = reply.mid(head[0].size() + head[1].size() + 2);
  EXPECT_EQ(body, boundary + "\r\n"
                  "Content-Disposition: form-data; name=\"FILE\"; filename=\"130507090533123.jpg\"\r\n"
                  "Content-Type: application/unknown\r\n\r\n" +
                      picture + "\r\n" + boundary + "--\r\n");

  EXPECT_EQ(failureOf([&] {
              net::httpPostMultipart(server.url(QStringLiteral("upload")),
                                     {"FILE", folder.filePath(QStringLiteral("none.jpg")), "none.jpg", "image/jpeg"});
            }),
            Failure::Kind::IoError);
}

TEST(HttpClient, FormValuesAreEncodedAsTheReceivingPagesDecodeThem) {
  const struct {
    QByteArray in;
    QByteArray out;
  } cases[] = {{"Az09*@._-$!'()", "Az09*@._-$!'()"},
               {"a b/c:d", "a+b%2fc%3ad"},
               {"~+&=%|", "%7e%2b%26%3d%25%7c"},
               {"\r\n", "%0d%0a"},
               {"\xC0\xA5", "%c0%a5"}};
  for (const auto& c : cases) EXPECT_EQ(net::formUrlEncode(c.in), c.out) << c.in.constData();
}

TEST(HttpClient, FailuresAreIoErrors) {
  LoopbackHttp server;
  const QUrl missing = server.url(QStringLiteral("missing.html"));
  EXPECT_EQ(failureOf([&] { net::httpGet(missing); }), Failure::Kind::IoError);  // 404
  EXPECT_EQ(failureOf([&] { net::httpGet(QUrl(QStringLiteral("file:///etc/passwd"))); }), Failure::Kind::IoError);
  QElapsedTimer waited;
  waited.start();
  EXPECT_EQ(failureOf([&] { net::httpGet(server.url(QStringLiteral("slow")), {std::chrono::milliseconds(300), {}}); }),
            Failure::Kind::IoError);
  EXPECT_LT(waited.elapsed(), 3000);  // the time-out, not the page, ended the request
  server.stop();
  EXPECT_EQ(failureOf([&] { net::httpGet(missing); }), Failure::Kind::IoError);  // refused
}

// A request that went out whole and got no answer (the time-out, a stop
// while waiting) may have been acted on: its failure says the result is
// unknown. One that never reached the peer simply failed.
TEST(HttpClient, AnUnansweredRequestIsUnknownAndAStopEndsItSoon) {
  LoopbackHttp server;
  const net::FormFields fields = {{"sRecv", "01012345678"}};
  struct Case {
    const char* name;
    QUrl url;
    std::chrono::milliseconds timeout;
    bool stops;  // once the peer holds the post
    bool sent;
  };
  const QUrl slow = server.url(QStringLiteral("slow"));
  const Case cases[] = {
      {"time-out after the post", slow, std::chrono::milliseconds(400), false, true},
      {"stop while waiting", slow, std::chrono::seconds(30), true, true},
      {"no one listening", QUrl(QStringLiteral("http://127.0.0.1:1/post")), std::chrono::seconds(5), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net::StopFlag stop{false};
    net::HttpOptions options{c.timeout, {}, &stop};
    std::thread stopper;
    std::atomic<bool> ended{false};
    QElapsedTimer waited;
    waited.start();
    if (c.stops)
      stopper = std::thread([&, taken = server.slowPostsTaken()] {
        // However long a loaded machine takes to send it.
        waitForStart([&] { return ended || server.slowPostsTaken() > taken; }, "the peer to take the post");
        waited.start();
        stop = true;
      });
    try {
      net::httpPostForm(c.url, fields, options);
      ADD_FAILURE() << "answered";
    } catch (const net::PeerFailure& failure) {
      EXPECT_EQ(failure.requestSent(), c.sent);
      EXPECT_EQ(failure.text().contains(QStringLiteral("결과를 알 수 없습니다")), c.sent) << failure.text().toStdString();
    }
    ended = true;
    if (stopper.joinable()) stopper.join();
    EXPECT_LT(waited.elapsed(), 3000);  // not the peer's 5 seconds
  }
}

// Answers are taken up to kMaxReplyBytes, with or without a length; a GET
// follows a redirect, a POST does not (the login it carries stays with the
// address it was given).
TEST(HttpClient, RefusesOversizedAnswersAndRedirectedPosts) {
  LoopbackHttp server;
  server.serve(QStringLiteral("full.bin"), QByteArray(net::kMaxReplyBytes, 'a'));
  server.serve(QStringLiteral("over.bin"), QByteArray(2 * net::kMaxReplyBytes, 'a'));
  EXPECT_EQ(net::httpGet(server.url(QStringLiteral("full.bin"))).size(), net::kMaxReplyBytes);
  EXPECT_EQ(net::httpGet(server.url(QStringLiteral("moved/full.bin"))).size(), net::kMaxReplyBytes);

  const char* refused[] = {"over.bin", "endless"};
  for (const char* page : refused)
    EXPECT_EQ(failureOf([&] { net::httpGet(server.url(QString::fromLatin1(page))); }), Failure::Kind::IoError) << page;
  const QUrl moved = server.url(QStringLiteral("moved/post"));
  EXPECT_EQ(failureOf([&] { net::httpPostForm(moved, {{"PW", "secret"}}); }), Failure::Kind::IoError);
}

TEST(HttpClient, ARawPostSendsItsHeadersAndReturnsAnyStatus) {
  LoopbackHttp server;
  const net::HttpReply reply = net::httpPostRaw(server.url(QStringLiteral("post")), QByteArray(3000, 'x'),
                                                {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"a/b\""});
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "text/xml; charset=utf-8\n\n" + QByteArray(3000, 'x'));
  // A redirect is handed back, not followed and not thrown.
  EXPECT_EQ(net::httpPostRaw(server.url(QStringLiteral("moved/post")), "x", {}).status, 307);
  EXPECT_EQ(failureOf([&] { net::httpPostRaw(QUrl(QStringLiteral("http://127.0.0.1:1/")), "x", {}); }),
            Failure::Kind::IoError);
}

// What a POST carries goes in clear only to this PC itself: to an http
// address across the network it is refused before any connection (the
// address below is one no network routes, so an attempt would time out).
// Over https a certificate that fails is named by its problem, and nothing
// of the request goes out.
TEST(HttpClient, APostGoesInClearOnlyToThisPcAndAFailingCertificateIsNamed) {
  const net::FormFields login = {{"ID", "office"}, {"PW", "Pw5803x"}};
  QElapsedTimer waited;
  waited.start();
  try {
    net::httpPostForm(QUrl(QStringLiteral("http://192.0.2.1:9/login")), login, {std::chrono::seconds(20), {}});
    ADD_FAILURE() << "posted";
  } catch (const Failure& failure) {
    EXPECT_TRUE(failure.text().contains(QStringLiteral("보안 연결(https://) 주소가 아니어서"))) << failure.text().toStdString();
  }
  EXPECT_EQ(failureOf([] { net::httpPostRaw(QUrl(QStringLiteral("http://192.0.2.1:9/")), "x", {}); }),
            Failure::Kind::IoError);
  EXPECT_LT(waited.elapsed(), 2000);

  const struct {
    const char* certificate;
    bool trusted;
    QString says;  // empty: answered
  } cases[] = {
      {"good", true, {}},
      {"good", false, QStringLiteral("인증서를 신뢰할 수 없습니다")},
      {"expired", true, QStringLiteral("유효기간이 지났습니다")},
      {"not-yet-valid", true, QStringLiteral("유효기간이 아직 시작되지 않았습니다")},
      {"wrong-host", true, QStringLiteral("접속한 서버 주소의 것이 아닙니다")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.certificate) + (c.trusted ? " trusted" : " untrusted"));
    LoopbackHttp server(QString::fromLatin1(c.certificate));
    net::HttpOptions options{std::chrono::seconds(10), "test"};
    if (c.trusted) options.caFile = server.caFile();
    if (c.says.isEmpty()) {
      EXPECT_EQ(net::httpPostForm(server.url(QStringLiteral("post")), login, options),
                QByteArray("application/x-www-form-urlencoded\ntest\nID=office&PW=Pw5803x"));
      continue;
    }
    try {
      net::httpPostForm(server.url(QStringLiteral("post")), login, options);
      ADD_FAILURE() << "posted";
    } catch (const net::PeerFailure& failure) {
      EXPECT_FALSE(failure.requestSent());
      EXPECT_TRUE(failure.text().contains(c.says)) << failure.text().toStdString();
    }
  }
}

}  // namespace
