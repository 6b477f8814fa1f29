#include "platform/net/proxy_exemptions.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace net {
namespace {

// An address as its bytes, in network order: 4 of them for IPv4, 16 for
// IPv6.
struct Address {
  std::array<std::uint8_t, 16> bytes{};
  int size = 0;
};

QString withoutBrackets(const QString& text) {
  return text.startsWith(u'[') && text.endsWith(u']') ? text.mid(1, text.size() - 2) : text;
}

// The address text reads as, parsed strictly as the system's resolver
// parses a literal (dotted decimal IPv4, IPv6 text); none for a name.
std::optional<Address> addressOf(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  Address address;
  if (::inet_pton(AF_INET, bytes.constData(), address.bytes.data()) == 1) {
    address.size = 4;
    return address;
  }
  if (::inet_pton(AF_INET6, bytes.constData(), address.bytes.data()) == 1) {
    address.size = 16;
    return address;
  }
  return std::nullopt;
}

// Whether the first bits of a and b agree; both of one family.
bool samePrefix(const Address& a, const Address& b, int bits) {
  for (int i = 0; bits > 0; ++i, bits -= 8) {
    const std::uint8_t mask = bits >= 8 ? 0xff : static_cast<std::uint8_t>(0xff << (8 - bits));
    if ((a.bytes[i] & mask) != (b.bytes[i] & mask)) return false;
  }
  return true;
}

// An IPv4 address inside IPv6 as "::ffff:a.b.c.d", as the IPv4 address.
Address unmapped(const Address& address) {
  static constexpr std::array<std::uint8_t, 12> kMapped = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (address.size != 16 || !std::equal(kMapped.begin(), kMapped.end(), address.bytes.begin())) return address;
  Address v4;
  v4.size = 4;
  std::copy(address.bytes.begin() + 12, address.bytes.end(), v4.bytes.begin());
  return v4;
}

// Whether an entry of no_proxy names address: an address of the same
// family, alone or with "/bits".
bool entryNamesAddress(const QString& entry, const Address& address) {
  const qsizetype slash = entry.indexOf(u'/');
  const std::optional<Address> network = addressOf(withoutBrackets(entry.left(slash)));
  if (!network || network->size != address.size) return false;
  const int all = address.size * 8;
  int bits = 0;  // the digits that lead the text after the slash, as atoi reads them
  if (slash >= 0)
    for (qsizetype i = slash + 1; i < entry.size() && entry[i].isDigit() && bits <= all; ++i)
      bits = bits * 10 + entry[i].digitValue();
  if (bits > all) return false;
  return samePrefix(*network, address, bits == 0 ? all : bits);
}

QString withoutFinalDot(const QString& name) { return name.endsWith(u'.') ? name.chopped(1) : name; }

bool entryNamesName(QString entry, const QString& name) {
  while (entry.startsWith(u'.')) entry.remove(0, 1);
  entry = withoutFinalDot(entry);
  return !entry.isEmpty() && (name == entry || name.endsWith(u'.' + entry));
}

}  // namespace

bool isPrivateAddress(const QString& host) {
  const std::optional<Address> parsed = addressOf(withoutBrackets(host.trimmed()));
  if (!parsed) return false;
  const Address address = unmapped(*parsed);
  const auto in = [&](const char* network, int bits) { return samePrefix(*addressOf(QLatin1String(network)), address, bits); };
  if (address.size == 4) return in("10.0.0.0", 8) || in("172.16.0.0", 12) || in("192.168.0.0", 16) || in("169.254.0.0", 16);
  return in("fc00::", 7) || in("fe80::", 10);
}

bool noProxyNames(const QString& list, const QString& host) {
  if (list.trimmed() == u"*") return true;
  const QString name = withoutBrackets(host.trimmed().toLower());
  const std::optional<Address> address = addressOf(name);
  static const QRegularExpression kSeparators(QStringLiteral("[,\\s]+"));
  for (const QString& entry : list.toLower().split(kSeparators, Qt::SkipEmptyParts))
    if (address ? entryNamesAddress(entry, *address) : entryNamesName(entry, withoutFinalDot(name))) return true;
  return false;
}

}  // namespace net
