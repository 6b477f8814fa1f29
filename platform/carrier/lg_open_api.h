#pragma once

#include <QString>

#include <functional>
#include <memory>

// One LG U+ internet line's telephony control as the system uses it: login
// with the line's number, calls out, the ringing and connected calls, hold,
// recording, call forwarding, and its events, whose texts are the carrier's
// "KEY:value|KEY:value|..." lines. One thread only (an operation may wait
// on the carrier); events come through that thread's event loop.
class LgOpenApi {
 public:
  struct Events {
    std::function<void(const QString& text)> loginResult;  // OnSendLoginResultEvent
    std::function<void(const QString& text)> ring;         // OnSendRingEvent
    std::function<void(const QString& text)> channelList;  // OnSendChannelListEvent
    std::function<void(const QString& text)> channelOut;   // OnSendChannelOutEvent
    // The connection to the carrier was lost: a new login is needed.
    std::function<void()> connectionLost;
  };

  virtual ~LgOpenApi() = default;

  // Non-zero when the login was taken (its result comes as an event); 0
  // when refused or the carrier cannot be reached.
  virtual int login(const QString& number, const QString& password, int option) = 0;
  virtual void logout() = 0;
  virtual void dial(const QString& number, const QString& text, int option) = 0;
  virtual void reject() = 0;
  // extension: the ringing phone to take the call from; empty: any.
  virtual void pickUp(const QString& extension) = 0;
  virtual void hold() = 0;
  virtual void releaseHold() = 0;
  virtual void startRecording() = 0;
  virtual void stopRecording() = 0;
  // on: "1" or "0"; kind: "0" always, "1" no answer, "2" busy, "3" ring
  // both; start: "YYYYMMDDHH". True when the carrier accepted it.
  virtual bool setForwarding(const QString& on, const QString& kind, const QString& target, const QString& start,
                             int option1, int option2) = 0;

  Events events;
};

// The control over the carrier bridge at address ("host:port";
// carrier_bridge.h), one connection per control: with no bridge there,
// login gives 0 and forwarding is not accepted.
std::unique_ptr<LgOpenApi> makeLgBridgeControl(const QString& address);
