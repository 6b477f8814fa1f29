/*
 * Routes peer calls through one process-wide waiter and counts the live background scopes; both
 * values sit in function-local statics, ready on first use.
 */
#include "foundation/net/peer_wait.h"

#include <utility>

namespace {

PeerWaiter& installedWaiter() {
  static PeerWaiter waiter;
  return waiter;
}

int& backgroundScopes() {
  static int scopes = 0;
  return scopes;
}

}  // namespace

BackgroundPeerWaits::BackgroundPeerWaits() { ++backgroundScopes(); }

BackgroundPeerWaits::~BackgroundPeerWaits() { --backgroundScopes(); }

bool peerWaitsInBackground() { return backgroundScopes() > 0; }

void awaitPeer(const QString& what, const PeerCall& call) {
  if (const PeerWaiter& waiter = installedWaiter()) {
    waiter(what, call);
    return;
  }
  // Without a waiter nothing can turn this flag true, so the call runs to its own end.
  const net::StopFlag never{false};
  call(never);
}

PeerWaiter installPeerWaiter(PeerWaiter waiter) { return std::exchange(installedWaiter(), std::move(waiter)); }
