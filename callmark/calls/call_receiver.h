#pragma once

#include "callmark/calls/incoming_call.h"

#include <functional>

// What keeps each call and message the moment it arrives, on the thread
// the receiver takes it on (call_intake.h): it fills the call's kept.
// Either may be empty: the call is then kept when it is recorded.
struct ArrivalKeeper {
  std::function<void(IncomingCall& call)> call;
  std::function<void(IncomingSms& sms)> sms;
};

// A source of incoming calls: a caller-ID device on a serial port, or a
// carrier's telephony line. The call window starts its receivers at once
// and restarts them after the settings change; a receiver hands every call
// and message to the call window's recording routines, on the user
// interface's thread, after keeping it on its own (setArrivalKeeper).
// User-interface thread only.
class CallReceiver {
 public:
  virtual ~CallReceiver() = default;
  // Opens the port or logs in. Failures are reported where the receiver
  // reports its state (the call pane), never thrown.
  virtual void start() = 0;
  // Closes the port or logs out; a receiver not started stays as it is.
  virtual void stop() = 0;

  // Set before the first start; the keeper must be thread-safe.
  void setArrivalKeeper(ArrivalKeeper keeper) { m_keeper = std::move(keeper); }

 protected:
  // On the receiver's own thread, as each call or message arrives.
  void keepOnArrival(IncomingCall& call) const {
    if (m_keeper.call) m_keeper.call(call);
  }
  void keepOnArrival(IncomingSms& sms) const {
    if (m_keeper.sms) m_keeper.sms(sms);
  }

 private:
  ArrivalKeeper m_keeper;
};
