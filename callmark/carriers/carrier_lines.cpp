/*
 * Builds the two receivers and stands between them and the window. Events go through deliver(),
 * which runs them at once or queues them until attach(), while arriving calls and texts are passed
 * to the keeper on the lines' thread, under a mutex. Both routes look up their target when used,
 * so the receivers can be wired before a window exists.
 */
#include "callmark/carriers/carrier_lines.h"

#include <QMutexLocker>

#include <utility>

CarrierLines::CarrierLines(KtCallReceiver::ControlFactory makeKt, LgCallReceiver::ControlFactory makeLg) {
  // A receiver's hook that hands what it brings over to the window's hook
  // of the same name, once the window has taken the lines.
  const auto toWindow = [this](auto receiver, auto hook) {
    return [this, receiver, hook](const auto&... brought) {
      // The arguments are copied into the closure because it may run long after the receiver's
      // call returned; the window's hook is read only then.
      deliver([this, receiver, hook, brought...] {
        if (const auto& windowHook = (m_hooks.*receiver).*hook) windowHook(brought...);
      });
    };
  };
  using Kt = KtCallReceiver::Hooks;
  using Lg = LgCallReceiver::Hooks;
  m_kt = std::make_unique<KtCallReceiver>(
      std::move(makeKt),
      Kt{toWindow(&Hooks::kt, &Kt::recordCall), toWindow(&Hooks::kt, &Kt::recordSms),
         toWindow(&Hooks::kt, &Kt::caption), toWindow(&Hooks::kt, &Kt::lines), toWindow(&Hooks::kt, &Kt::lineState),
         toWindow(&Hooks::kt, &Kt::sessionBack), toWindow(&Hooks::kt, &Kt::sessionNote)});
  m_lg = std::make_unique<LgCallReceiver>(
      std::move(makeLg),
      Lg{toWindow(&Hooks::lg, &Lg::recordCall), toWindow(&Hooks::lg, &Lg::note), toWindow(&Hooks::lg, &Lg::lineState)});
  const ArrivalKeeper keeper{[this](IncomingCall& call) {
                               const QMutexLocker lock(&m_keeperMutex);
                               if (m_keeper.call) m_keeper.call(call);
                             },
                             [this](IncomingSms& sms) {
                               const QMutexLocker lock(&m_keeperMutex);
                               if (m_keeper.sms) m_keeper.sms(sms);
                             }};
  m_kt->setArrivalKeeper(keeper);
  m_lg->setArrivalKeeper(keeper);
}

CarrierLines::~CarrierLines() = default;

void CarrierLines::logInEarly() {
  logIn();
  m_loggedInEarly = true;
}

void CarrierLines::start() {
  // The early login counts once: after logInEarly(), the first start() logs nothing in and the
  // second does.
  if (m_loggedInEarly) {
    m_loggedInEarly = false;
    return;
  }
  logIn();
}

void CarrierLines::logIn() {
  m_loginTime = QDateTime::currentDateTime();
  m_kt->start();
  m_lg->start();
}

void CarrierLines::stop() {
  // Otherwise a start() after this stop would take the early login as still standing and log
  // nothing in.
  m_loggedInEarly = false;
  m_kt->stop();
  m_lg->stop();
}

void CarrierLines::attach(Hooks hooks, ArrivalKeeper keeper) {
  {
    const QMutexLocker lock(&m_keeperMutex);
    m_keeper = std::move(keeper);
  }
  m_hooks = std::move(hooks);
  m_attached = true;
  // The queued closures read m_hooks, so it is set before they run; emptying m_waiting keeps a
  // second attach() from replaying them.
  const QList<std::function<void()>> waiting = std::exchange(m_waiting, {});
  for (const std::function<void()>& handOver : waiting) handOver();
}

void CarrierLines::deliver(std::function<void()> handOver) {
  if (m_attached)
    handOver();
  else
    m_waiting.append(std::move(handOver));
}
