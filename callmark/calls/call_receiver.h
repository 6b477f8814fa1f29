#pragma once

// A source of incoming calls: a caller-ID device on a serial port, or a
// carrier's telephony line. The call window starts its receivers once its
// data is ready and restarts them after the settings change; a receiver
// hands every call and message to the call window's recording routines.
// User-interface thread only.
class CallReceiver {
 public:
  virtual ~CallReceiver() = default;
  // Opens the port or logs in. Failures are reported where the receiver
  // reports its state (the call pane), never thrown.
  virtual void start() = 0;
  // Closes the port or logs out; a receiver not started stays as it is.
  virtual void stop() = 0;
};
