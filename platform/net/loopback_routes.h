#pragma once

#include <QStringList>

// For tests only; the programs never set it. While a LoopbackRoutes lives,
// the libcurl clients (HTTP, FTP, SMTP) connect to this PC's loopback
// address, on the same port, whenever they go straight to one of its
// hosts; everything a client decides by the host (TLS, proxy, the
// certificate's name) still goes by the name it was given. A test thus
// reaches a loopback server as a server across the network ("10.1.2.3")
// whatever this PC's own addresses are. One at a time.
namespace net {

class LoopbackRoutes {
 public:
  explicit LoopbackRoutes(const QStringList& hosts);
  ~LoopbackRoutes();
  LoopbackRoutes(const LoopbackRoutes&) = delete;
  LoopbackRoutes& operator=(const LoopbackRoutes&) = delete;
};

// The hosts routed to loopback now; empty outside a test.
QStringList loopbackRoutedHosts();

}  // namespace net
