#pragma once

#include "platform/net/peer_failure.h"

#include <QString>

#include <functional>

// Waiting for a network peer (an SMS provider's host, a mail server).
// Every sender calls its peer through awaitPeer, so that how the program
// waits is decided in one place: by the waiter the program installs. The
// program's application installs the window of peer_wait_window.h, which
// keeps the program responsive and lets the user stop the wait; without
// one, the call runs on the calling thread.

// A call to a peer: it hands stop to its network client (HttpOptions::stop,
// SmtpOptions::stop), which ends the request once stop turns true. It must
// touch no window and no state of the user-interface thread: a waiter may
// run it on another thread.
using PeerCall = std::function<void(const net::StopFlag& stop)>;
// Runs call while the user waits, what naming what is waited for; returns
// when call has returned, throwing again what call threw.
using PeerWaiter = std::function<void(const QString& what, const PeerCall& call)>;

// Runs call through the installed waiter.
void awaitPeer(const QString& what, const PeerCall& call);

// While one lives, the waits this program begins are its own business, not
// the user's: a wait shows no window and takes no keyboard from whatever
// program the user types in, and this program's own input waits until the
// peer answers. For the work a program does unasked (a notice sent for a
// call), whose progress it tells elsewhere. Scopes nest; user-interface
// thread only.
class BackgroundPeerWaits {
 public:
  BackgroundPeerWaits();
  ~BackgroundPeerWaits();
  BackgroundPeerWaits(const BackgroundPeerWaits&) = delete;
  BackgroundPeerWaits& operator=(const BackgroundPeerWaits&) = delete;
};

// Whether a BackgroundPeerWaits lives.
bool peerWaitsInBackground();

// Installs waiter for the whole process (an empty one: calls run on the
// calling thread) and returns the one it replaces.
PeerWaiter installPeerWaiter(PeerWaiter waiter);
