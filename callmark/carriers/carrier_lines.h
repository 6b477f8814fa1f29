#pragma once

#include "callmark/calls/call_receiver.h"
#include "callmark/carriers/kt_call_receiver.h"
#include "callmark/carriers/lg_call_receiver.h"

#include <QDateTime>
#include <QList>
#include <QMutex>

#include <functional>
#include <memory>

// The carrier lines of the program, KT's and LG U+'s. A carrier hands its
// calls only to a line logged in: a call that rings while no program is
// logged in never comes as an event. So a start logs the lines in as soon
// as it is sure to run (logInEarly), before the call window is made, and
// what the lines hand over before the window takes them (attach) waits
// here, in its order, and reaches the window then. Calls that come before
// are kept when the window records them, those after on arrival.
//
// User-interface thread only.
class CarrierLines {
 public:
  struct Hooks {
    KtCallReceiver::Hooks kt;
    LgCallReceiver::Hooks lg;
  };

  CarrierLines(KtCallReceiver::ControlFactory makeKt, LgCallReceiver::ControlFactory makeLg);
  ~CarrierLines();
  CarrierLines(const CarrierLines&) = delete;
  CarrierLines& operator=(const CarrierLines&) = delete;

  // Logs both lines in now; the next start() leaves them as they are.
  void logInEarly();
  // Logs both in afresh (each logs out first), unless logged in early and
  // not started since; a line whose settings did not change since its
  // login keeps its session.
  void start();
  void stop();
  // From now on hooks take what the lines hand over, first what waits;
  // keeper keeps each call as it arrives.
  void attach(Hooks hooks, ArrivalKeeper keeper);

  KtCallReceiver& kt() { return *m_kt; }
  LgCallReceiver& lg() { return *m_lg; }
  // When the lines were last logged in; invalid before.
  QDateTime loginTime() const { return m_loginTime; }

 private:
  void logIn();
  void deliver(std::function<void()> handOver);

  Hooks m_hooks;
  bool m_attached = false;
  QList<std::function<void()>> m_waiting;
  bool m_loggedInEarly = false;
  QDateTime m_loginTime;
  QMutex m_keeperMutex;  // the lines' thread keeps through m_keeper
  ArrivalKeeper m_keeper;
  // Last, so gone first: their threads end before what they reach.
  std::unique_ptr<KtCallReceiver> m_kt;
  std::unique_ptr<LgCallReceiver> m_lg;
};
