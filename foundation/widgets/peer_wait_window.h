#pragma once

#include "foundation/net/peer_wait.h"

// The program's way of waiting for a network peer (peer_wait.h), installed
// by its application: call runs on a thread of its own while the event
// loop runs, so windows repaint and timers run. For its first moment
// (kQuietWaitMs) the keyboard and the mouse are held back; a call that
// takes longer shows the modal window " 진행상태" naming what is waited for,
// with a busy bar and the button "작업중단[F12]" (F12, Escape and the close
// box do the same): a stop sets the flag handed to call, and the window
// stays until call has ended. Returns when call has returned; what call
// threw is thrown again here.
//
// Called off the user-interface thread, or in a program without windows,
// call simply runs on the calling thread.
inline constexpr int kQuietWaitMs = 300;

void waitForPeerWithWindow(const QString& what, const PeerCall& call);
