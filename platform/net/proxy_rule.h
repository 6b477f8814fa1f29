#pragma once

#include <QString>

// Which proxy a network client goes through. Each client decides it from
// where it sends, by this one rule, and never leaves it to the environment
// (libcurl on its own would send an FTP upload to an HTTP proxy as a plain
// PUT carrying the account):
// - nothing for this PC itself (transport_rule.h) passes a proxy: what
//   stays on this PC must not be put on the network;
// - nor anything for an address of the office's own network
//   (proxy_exemptions.h): a proxy outside could not reach it, and a proxy
//   inside has no business with it;
// - elsewhere, the proxy the environment names, as desktops set it for the
//   programs they start: "<scheme>_proxy" (in capitals too, except
//   http_proxy), else "all_proxy" / "ALL_PROXY", unless "no_proxy" /
//   "NO_PROXY" names the host as libcurl reads it (proxy_exemptions.h);
// - through it, every connection but plain HTTP is a tunnel (CONNECT for an
//   HTTP proxy, as a SOCKS proxy always is): TLS, FTPS's "AUTH TLS" and the
//   certificate check run end to end with the server, and the proxy learns
//   only where the connection goes. Plain HTTP reaches only this PC with
//   anything of worth (transport_rule.h), so elsewhere it carries nothing a
//   proxy could take.
// A client that cannot keep its own rule through a tunnel (an FTP upload in
// active mode, whose server connects back) refuses rather than go around
// it, naming ProxyChoice::variable.
namespace net {

struct ProxyChoice {
  QString proxy;         // the proxy's address as the environment gives it; empty: straight to the server
  QString variable;      // the environment variable that named it ("ftp_proxy"); empty when none did
  bool tunnel = false;   // only by CONNECT through it
  bool usable = true;    // false: a proxy of a kind no client speaks (not http, https or socks)

  bool isDirect() const { return proxy.isEmpty(); }
  // The proxy's address for a message: without the user and password it
  // may carry ("http://proxy:3128" for "http://user:pw@proxy:3128").
  QString shown() const;
};

// The choice for a connection of scheme ("http", "https", "ftp", "smtp",
// "smtps") to host.
ProxyChoice proxyFor(const QString& scheme, const QString& host);

// Why a client sends nothing through choice, naming its variable (the
// setting to mend comes last, where a shortened message keeps it); empty
// when choice is usable.
QString unusableProxyText(const ProxyChoice& choice);

}  // namespace net
