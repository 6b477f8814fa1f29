#include "platform/net/proxy_rule.h"

#include "platform/net/proxy_exemptions.h"
#include "platform/net/transport_rule.h"

#include <QStringList>

namespace net {
namespace {

struct Named {
  QString variable;
  QString value;
};

// The first of names set in the environment.
Named firstSet(const QStringList& names) {
  for (const QString& name : names) {
    const QString value = qEnvironmentVariable(name.toLocal8Bit().constData()).trimmed();
    if (!value.isEmpty()) return {name, value};
  }
  return {};
}

bool exempted(const QString& host) {
  return isPrivateAddress(host) ||
         noProxyNames(firstSet({QStringLiteral("no_proxy"), QStringLiteral("NO_PROXY")}).value, host);
}

bool isKnownProxyKind(const QString& proxy) {
  const qsizetype separator = proxy.indexOf(QStringLiteral("://"));
  if (separator < 0) return true;  // a bare "host:port" is an HTTP proxy
  static const QStringList kKinds = {QStringLiteral("http"),    QStringLiteral("https"),   QStringLiteral("socks4"),
                                     QStringLiteral("socks4a"), QStringLiteral("socks5"),  QStringLiteral("socks5h")};
  return kKinds.contains(proxy.left(separator).toLower());
}

}  // namespace

ProxyChoice proxyFor(const QString& scheme, const QString& host) {
  if (isThisPc(host) || exempted(host)) return {};
  const QString lower = scheme.toLower() + QStringLiteral("_proxy");
  QStringList names{lower};
  // HTTP_PROXY is left out as libcurl leaves it out: a web server's CGI
  // programs get a request's "Proxy:" header under that name.
  if (lower != u"http_proxy") names.append(lower.toUpper());
  names << QStringLiteral("all_proxy") << QStringLiteral("ALL_PROXY");
  const Named named = firstSet(names);
  if (named.value.isEmpty()) return {};
  ProxyChoice choice;
  choice.proxy = named.value;
  choice.variable = named.variable;
  choice.tunnel = scheme.compare(u"http", Qt::CaseInsensitive) != 0;
  choice.usable = isKnownProxyKind(named.value);
  return choice;
}

QString unusableProxyText(const ProxyChoice& choice) {
  if (choice.usable) return {};
  return QStringLiteral("프록시 %1 은(는) http, https, socks 프록시가 아니어서 아무것도 보내지 않았습니다. "
                        "환경변수 %2 을(를) 고치십시오")
      .arg(choice.shown(), choice.variable);
}

QString ProxyChoice::shown() const {
  const qsizetype scheme = proxy.indexOf(QStringLiteral("://"));
  const qsizetype host = scheme < 0 ? 0 : scheme + 3;
  // The last "@" ends the user and password, whatever they hold.
  const qsizetype at = proxy.lastIndexOf(u'@');
  return at < host ? proxy : proxy.left(host) + proxy.mid(at + 1);
}

}  // namespace net
