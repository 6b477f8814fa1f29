#include "foundation/net/peer_wait.h"

#include <utility>

namespace {

PeerWaiter& installedWaiter() {
  static PeerWaiter waiter;
  return waiter;
}

}  // namespace

void awaitPeer(const QString& what, const PeerCall& call) {
  if (const PeerWaiter& waiter = installedWaiter()) {
    waiter(what, call);
    return;
  }
  const net::StopFlag never{false};
  call(never);
}

PeerWaiter installPeerWaiter(PeerWaiter waiter) { return std::exchange(installedWaiter(), std::move(waiter)); }
