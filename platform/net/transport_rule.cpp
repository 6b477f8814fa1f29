/*
 * Decides from the text of a host or URL alone, without a name lookup, whether it means this PC
 * and whether secrets may be sent there.
 */
#include "platform/net/transport_rule.h"

#include <QStringList>

namespace net {

bool isThisPc(const QString& host) {
  QString name = host.trimmed().toLower();
  if (name.startsWith(u'[') && name.endsWith(u']')) name = name.mid(1, name.size() - 2);
  if (name == u"localhost" || name == u"::1") return true;
  const QStringList parts = name.split(u'.');
  if (parts.size() != 4 || parts.first() != u"127") return false;
  for (const QString& part : parts) {
    bool ok = false;
    const int value = part.toInt(&ok);
    if (!ok || value < 0 || value > 255 || part.size() > 3) return false;
  }
  return true;
}

bool carriesSecretsSafely(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == u"https" || (scheme == u"http" && isThisPc(url.host()));
}

}  // namespace net
