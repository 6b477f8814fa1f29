#pragma once

#include "platform/failure.h"

#include <atomic>

// What the network clients share about a request that did not end well.
namespace net {

// Set from another thread to end a request that is under way: the client
// gives up at its next look (within about a second) with a PeerFailure.
using StopFlag = std::atomic_bool;

// A request to a peer that failed (Kind::IoError). When the whole request
// had gone out before the failure (a time-out, a lost connection or a stop
// while waiting for the answer), the peer may have acted on it: the result
// is unknown, and the text says so rather than that it failed.
class PeerFailure : public Failure {
 public:
  PeerFailure(const QString& text, bool requestSent) : Failure(Kind::IoError, text), m_requestSent(requestSent) {}

  bool requestSent() const { return m_requestSent; }

 private:
  bool m_requestSent;
};

}  // namespace net
