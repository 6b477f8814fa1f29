#include "callmark/carriers/carrier_lines.h"

#include <QMutexLocker>

#include <utility>

CarrierLines::CarrierLines(KtCallReceiver::ControlFactory makeKt, LgCallReceiver::ControlFactory makeLg) {
  m_kt = std::make_unique<KtCallReceiver>(
      std::move(makeKt),
      KtCallReceiver::Hooks{
          [this](const IncomingCall& call) {
            deliver([this, call] {
              if (m_hooks.kt.recordCall) m_hooks.kt.recordCall(call);
            });
          },
          [this](const IncomingSms& sms) {
            deliver([this, sms] {
              if (m_hooks.kt.recordSms) m_hooks.kt.recordSms(sms);
            });
          },
          [this](const QString& caption) {
            deliver([this, caption] {
              if (m_hooks.kt.caption) m_hooks.kt.caption(caption);
            });
          },
          [this](const QStringList& lines) {
            deliver([this, lines] {
              if (m_hooks.kt.lines) m_hooks.kt.lines(lines);
            });
          },
          [this](const QString& text) {
            deliver([this, text] {
              if (m_hooks.kt.lineState) m_hooks.kt.lineState(text);
            });
          }});
  m_lg = std::make_unique<LgCallReceiver>(
      std::move(makeLg),
      LgCallReceiver::Hooks{
          [this](const IncomingCall& call) {
            deliver([this, call] {
              if (m_hooks.lg.recordCall) m_hooks.lg.recordCall(call);
            });
          },
          [this](const QStringList& lines) {
            deliver([this, lines] {
              if (m_hooks.lg.note) m_hooks.lg.note(lines);
            });
          },
          [this](const QString& text) {
            deliver([this, text] {
              if (m_hooks.lg.lineState) m_hooks.lg.lineState(text);
            });
          }});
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
  const QList<std::function<void()>> waiting = std::exchange(m_waiting, {});
  for (const std::function<void()>& handOver : waiting) handOver();
}

void CarrierLines::deliver(std::function<void()> handOver) {
  if (m_attached)
    handOver();
  else
    m_waiting.append(std::move(handOver));
}
