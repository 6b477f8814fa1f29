// The HTTP client against the loopback peer: GET, the form POST with its
// content type, user agent and field order, and the failures.
#include "failure_kind.h"
#include "loopback_http.h"
#include "net/http_client.h"

#include <QElapsedTimer>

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

}  // namespace
