#include "platform/net/proxy_rule.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

const char* const kProxyVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ftp_proxy",
                                       "FTP_PROXY",  "smtp_proxy", "SMTP_PROXY",  "all_proxy",   "ALL_PROXY",
                                       "no_proxy",   "NO_PROXY"};

// The environment of one case: every proxy variable unset but those given.
class ProxyEnvironment {
 public:
  explicit ProxyEnvironment(const std::vector<std::pair<const char*, const char*>>& set) {
    clear();
    for (const auto& [name, value] : set) qputenv(name, value);
  }
  ~ProxyEnvironment() { clear(); }

 private:
  static void clear() {
    for (const char* name : kProxyVariables) qunsetenv(name);
  }
};

// Nothing for this PC passes a proxy; elsewhere the variable of the
// scheme, then all_proxy, unless no_proxy names the host; all but plain
// HTTP only by a tunnel.
TEST(ProxyRule, EachConnectionDecidesItsOwnProxy) {
  const struct {
    std::vector<std::pair<const char*, const char*>> environment;
    const char* scheme;
    const char* host;
    const char* proxy;     // "": straight
    const char* variable;
    bool tunnel;
  } cases[] = {
      {{}, "https", "sms.example.kr", "", "", false},
      {{{"https_proxy", "http://proxy:3128"}}, "https", "sms.example.kr", "http://proxy:3128", "https_proxy", true},
      {{{"HTTPS_PROXY", "proxy:3128"}}, "https", "sms.example.kr", "proxy:3128", "HTTPS_PROXY", true},
      {{{"http_proxy", "http://proxy:3128"}}, "http", "ip.example.kr", "http://proxy:3128", "http_proxy", false},
      // HTTP_PROXY is a web server's CGI variable, never a proxy.
      {{{"HTTP_PROXY", "http://proxy:3128"}}, "http", "ip.example.kr", "", "", false},
      {{{"http_proxy", "http://proxy:3128"}}, "ftp", "ftp.example.kr", "", "", false},
      {{{"ftp_proxy", "http://proxy:3128"}}, "ftp", "10.1.2.3", "http://proxy:3128", "ftp_proxy", true},
      {{{"ftp_proxy", "http://a:1"}, {"all_proxy", "http://b:2"}}, "ftp", "ftp.example.kr", "http://a:1", "ftp_proxy",
       true},
      {{{"all_proxy", "socks5://b:2"}}, "ftp", "ftp.example.kr", "socks5://b:2", "all_proxy", true},
      {{{"ALL_PROXY", "http://b:2"}}, "smtps", "mail.example.kr", "http://b:2", "ALL_PROXY", true},
      {{{"all_proxy", "http://b:2"}}, "smtp", "172.16.0.9", "http://b:2", "all_proxy", true},
      {{{"http_proxy", "http://b:2"}}, "http", "192.168.0.5", "http://b:2", "http_proxy", false},
      // This PC itself, however named.
      {{{"all_proxy", "http://b:2"}, {"http_proxy", "http://b:2"}}, "http", "127.0.0.1", "", "", false},
      {{{"all_proxy", "http://b:2"}}, "ftp", "localhost", "", "", false},
      {{{"all_proxy", "http://b:2"}}, "smtp", "[::1]", "", "", false},
      {{{"all_proxy", "http://b:2"}}, "https", "127.3.4.5", "", "", false},
      // no_proxy: a host, its domain, or every host.
      {{{"all_proxy", "http://b:2"}, {"no_proxy", "example.kr, .other.kr"}}, "https", "sms.example.kr", "", "", false},
      {{{"all_proxy", "http://b:2"}, {"no_proxy", "example.kr"}}, "https", "example.kr", "", "", false},
      {{{"all_proxy", "http://b:2"}, {"NO_PROXY", ".other.kr"}}, "https", "a.other.kr", "", "", false},
      {{{"all_proxy", "http://b:2"}, {"no_proxy", "example.kr"}}, "https", "notexample.kr", "http://b:2", "all_proxy",
       true},
      {{{"all_proxy", "http://b:2"}, {"no_proxy", "*"}}, "ftp", "ftp.example.kr", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scheme) + "://" + c.host);
    const ProxyEnvironment environment(c.environment);
    const net::ProxyChoice choice = net::proxyFor(QString::fromLatin1(c.scheme), QString::fromLatin1(c.host));
    EXPECT_EQ(choice.proxy.toStdString(), c.proxy);
    EXPECT_EQ(choice.variable.toStdString(), c.variable);
    EXPECT_EQ(choice.tunnel, c.tunnel);
    EXPECT_TRUE(choice.usable);
  }
}

TEST(ProxyRule, AProxyNoClientSpeaksIsRefusedNamingItsVariable) {
  const ProxyEnvironment environment(std::vector<std::pair<const char*, const char*>>{{"ftp_proxy", "ftp://proxy:21"}});
  const net::ProxyChoice choice = net::proxyFor(QStringLiteral("ftp"), QStringLiteral("ftp.example.kr"));
  EXPECT_FALSE(choice.usable);
  EXPECT_TRUE(net::unusableProxyText(choice).endsWith(QStringLiteral("환경변수 ftp_proxy 을(를) 고치십시오")));
  EXPECT_TRUE(net::unusableProxyText(net::ProxyChoice{}).isEmpty());
}

}  // namespace
