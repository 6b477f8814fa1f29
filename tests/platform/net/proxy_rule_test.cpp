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
      {{{"ftp_proxy", "http://proxy:3128"}}, "ftp", "203.0.113.3", "http://proxy:3128", "ftp_proxy", true},
      {{{"ftp_proxy", "http://a:1"}, {"all_proxy", "http://b:2"}}, "ftp", "ftp.example.kr", "http://a:1", "ftp_proxy",
       true},
      {{{"all_proxy", "socks5://b:2"}}, "ftp", "ftp.example.kr", "socks5://b:2", "all_proxy", true},
      {{{"ALL_PROXY", "http://b:2"}}, "smtps", "mail.example.kr", "http://b:2", "ALL_PROXY", true},
      {{{"all_proxy", "http://b:2"}}, "smtp", "198.51.100.9", "http://b:2", "all_proxy", true},
      {{{"http_proxy", "http://b:2"}}, "http", "[2001:db8::5]", "http://b:2", "http_proxy", false},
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

// Whether a connection to host goes straight, all_proxy and no_proxy set.
bool straightWith(const char* noProxy, const char* host) {
  const ProxyEnvironment environment(
      std::vector<std::pair<const char*, const char*>>{{"all_proxy", "http://b:2"}, {"no_proxy", noProxy}});
  return net::proxyFor(QStringLiteral("https"), QString::fromLatin1(host)).isDirect();
}

// The office's own network is reached straight, whatever the environment
// says: its addresses by their text, never a name by what it resolves to.
TEST(ProxyRule, TheOfficesOwnAddressesNeverGoThroughAProxy) {
  const struct {
    const char* host;
    bool straight;
  } cases[] = {
      {"10.0.0.1", true},       {"10.255.255.255", true},  {"172.16.0.9", true},       {"172.31.255.255", true},
      {"192.168.0.5", true},    {"169.254.10.1", true},    {"[fd12:3456::1]", true},   {"fe80::1", true},
      {"::ffff:192.168.1.1", true},
      {"172.15.255.255", false}, {"172.32.0.1", false},    {"192.169.0.1", false},     {"11.0.0.1", false},
      {"fec0::1", false},       {"2001:db8::1", false},    {"10.1", false},            {"10.1.2.3.example.kr", false},
      {"nas.office", false},
  };
  for (const auto& c : cases) EXPECT_EQ(straightWith("", c.host), c.straight) << c.host;
}

// no_proxy as libcurl reads it: addresses by address or network in CIDR
// form, names by name or domain; neither stands for the other.
TEST(ProxyRule, NoProxyNamesAddressesByNetworkAndNamesByDomain) {
  const struct {
    const char* noProxy;
    const char* host;
    bool straight;
  } cases[] = {
      {"203.0.113.0/24", "203.0.113.77", true},
      {"203.0.112.0/23", "203.0.113.77", true},
      {"203.0.112.0/23", "203.0.114.1", false},
      {"203.0.113.77/32", "203.0.113.77", true},
      {"203.0.113.78/32", "203.0.113.77", false},
      {"203.0.113.77", "203.0.113.77", true},
      {"203.0.113.78/0", "203.0.113.77", false},  // no bits: the whole address
      {"203.0.113.0/33", "203.0.113.0", false},
      {"203.0.113.0/24x", "203.0.113.9", true},  // the bits' digits, as atoi reads them
      {"0.113.77", "203.0.113.77", false},       // no domain match for an address
      {"2001:db8::/32", "[2001:db8:1::5]", true},
      {"2001:db8::/32", "2001:db9::1", false},
      {"[2001:db8::5]", "2001:db8::5", true},
      {"2001:db8::/32", "203.0.113.1", false},
      {"203.0.113.0/24", "a.example.kr", false},  // an address entry takes no name
      {"example.kr, .other.kr", "sms.example.kr", true},
      {"x.kr 203.0.113.0/24", "203.0.113.5", true},  // blanks part entries too
      {"sms.example.kr.", "SMS.Example.KR", true},
      {"example.kr", "notexample.kr", false},
      {"*", "ftp.example.kr", true},
      {"x.kr,*", "ftp.example.kr", false},  // "*" only as the whole list
  };
  for (const auto& c : cases)
    EXPECT_EQ(straightWith(c.noProxy, c.host), c.straight) << c.noProxy << " / " << c.host;
}

// A message names the proxy and its variable, never its user and password.
TEST(ProxyRule, AProxyIsNamedWithoutItsUserAndPassword) {
  const struct {
    const char* proxy;
    const char* shown;
  } cases[] = {
      {"http://proxy:3128", "http://proxy:3128"},
      {"http://kim:pa@ss:word@proxy:3128", "http://proxy:3128"},
      {"kim:secret@proxy:3128", "proxy:3128"},
      {"socks5h://kim@proxy:1080/", "socks5h://proxy:1080/"},
  };
  for (const auto& c : cases) EXPECT_EQ(net::ProxyChoice{QString::fromLatin1(c.proxy)}.shown().toStdString(), c.shown);

  const ProxyEnvironment environment(std::vector<std::pair<const char*, const char*>>{{"ftp_proxy", "ftp://kim:secret@proxy:21"}});
  const net::ProxyChoice choice = net::proxyFor(QStringLiteral("ftp"), QStringLiteral("ftp.example.kr"));
  EXPECT_FALSE(choice.usable);
  const QString text = net::unusableProxyText(choice);
  EXPECT_TRUE(text.startsWith(QStringLiteral("프록시 ftp://proxy:21 은(는)"))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("환경변수 ftp_proxy 을(를) 고치십시오"))) << text.toStdString();
  EXPECT_FALSE(text.contains(u"secret")) << text.toStdString();
  EXPECT_TRUE(net::unusableProxyText(net::ProxyChoice{}).isEmpty());
}

}  // namespace
