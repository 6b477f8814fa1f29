/*
 * Turns the spellings of a host into text that can be compared, in two ways. Both start from
 * plainName: hostKey then decides from the text alone, while namedAddresses asks the system's
 * resolver, which may block. Neither reports an error; a name that cannot be resolved comes back
 * as itself.
 */
#include "platform/net/host_names.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>

namespace net {
namespace {

// Brackets go before the final dot, and one dot at most: " [::1] " gives "::1", "Cash.Example."
// gives "cash.example".
QString plainName(const QString& host) {
  QString name = host.trimmed().toLower();
  if (name.startsWith(u'[') && name.endsWith(u']')) name = name.mid(1, name.size() - 2);
  if (name.endsWith(u'.')) name.chop(1);
  return name;
}

// The address name writes out, in its one written form; empty when name is
// no address.
QString writtenAddress(const QString& name) {
  const QByteArray text = name.toLatin1();
  unsigned char address[sizeof(in6_addr)] = {};
  char canonical[INET6_ADDRSTRLEN] = {};
  // Reading and writing back merges spellings: "0:0:0:0:0:0:0:1" becomes "::1". The buffers are
  // sized for IPv6, so they hold either family.
  for (const int family : {AF_INET, AF_INET6})
    if (::inet_pton(family, text.constData(), address) == 1 &&
        ::inet_ntop(family, address, canonical, sizeof canonical))
      return QString::fromLatin1(canonical);
  return {};
}

}  // namespace

QString hostKey(const QString& host) {
  const QString name = plainName(host);
  if (const QString address = writtenAddress(name); !address.isEmpty()) return QStringLiteral("address ") + address;
  if (name == QStringLiteral("localhost") || name.endsWith(QStringLiteral(".localhost")))
    return QStringLiteral("address 127.0.0.1");
  return QStringLiteral("name ") + name;
}

QStringList namedAddresses(const QString& host) {
  const QString name = plainName(host);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // One socket type, or the resolver may list an address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (name.isEmpty() || ::getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found) != 0) return {name};
  QStringList v4, v6;
  for (const addrinfo* at = found; at; at = at->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    if (at->ai_family == AF_INET &&
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(at->ai_addr)->sin_addr, text, sizeof text))
      v4.append(QString::fromLatin1(text));
    else if (at->ai_family == AF_INET6 &&
             ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(at->ai_addr)->sin6_addr, text, sizeof text))
      v6.append(QString::fromLatin1(text));
  }
  ::freeaddrinfo(found);
  v4.sort();
  v6.sort();
  QStringList addresses = v4 + v6;
  addresses.removeDuplicates();
  return addresses.isEmpty() ? QStringList{name} : addresses;
}

}  // namespace net
