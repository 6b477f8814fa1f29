#pragma once

#include <QString>
#include <QUrl>

// The one rule for what may cross the network in clear: nothing secret and
// no office data. A password or an upload goes over TLS (https, FTPS, SMTP
// with TLS); plain transport only to this PC itself, where nothing crosses
// a network.
namespace net {

// Whether host names this PC itself: "localhost", an IPv4 address of
// 127.0.0.0/8 or the IPv6 loopback "::1" (with or without brackets).
bool isThisPc(const QString& host);

// Whether url may carry a password or office data: an https address with a
// host, or an http address of this PC.
bool carriesSecretsSafely(const QUrl& url);

}  // namespace net
