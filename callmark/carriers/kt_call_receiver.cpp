#include "callmark/carriers/kt_call_receiver.h"

#include "platform/carrier/kt_pc_biz.h"
#include "callmark/carriers/kt_results.h"
#include "callmark/settings/carrier_accounts.h"

#include <QCoreApplication>

namespace {

constexpr int kKind = 1;
constexpr int kLoggedIn = 200;
// The events the control still has to deliver before it logs out.
constexpr int kPendingRounds = 1000;

QString callKey(const QString& sequence) { return u'q' + sequence.trimmed(); }

}  // namespace

QString ktListTime(const QString& time) {
  return time.mid(0, 4) + u'.' + time.mid(5, 2) + u'.' + time.mid(8, 2) + u' ' + time.mid(11, 5);
}

KtCallReceiver::KtCallReceiver(ControlFactory makeControl, Hooks hooks)
    : m_makeControl(std::move(makeControl)),
      m_hooks(std::move(hooks)),
      m_clock([] { return QDateTime::currentDateTime(); }) {}

KtCallReceiver::~KtCallReceiver() = default;

QString KtCallReceiver::now() const { return m_clock().toString(QStringLiteral("yyyy.MM.dd HH:mm")); }

void KtCallReceiver::ensureControl(const QString& address) {
  if (m_control && address == m_address) return;
  m_control = m_makeControl(address);
  m_address = address;
  m_control->events.cid = [this](const KtPcBiz::CidEvent& event) {
    const bool answered = event.result == u"200" || event.result == u"201";
    if (m_hooks.recordCall)
      m_hooks.recordCall({0, 0, event.callee, now(), event.caller, answered ? QString() : QStringLiteral("B"),
                          callKey(event.callSequence)});
  };
  m_control->events.sms = [this](const KtPcBiz::SmsEvent& event) {
    if (m_hooks.recordSms)
      m_hooks.recordSms({event.callee, now(), callKey(event.sequence), event.message, event.caller});
  };
}

void KtCallReceiver::start() {
  stop();
  const CarrierAccounts accounts = readCarrierAccounts();
  if (!accounts.kt.used) {
    // No result of an earlier login stays in the caption.
    if (m_control && m_hooks.caption) m_hooks.caption(QStringLiteral(" CID 수신내역"));
    return;
  }
  ensureControl(accounts.ktBridge);
  const QString key = ktAuthKey();
  const int code =
      key.isEmpty() ? kKtKeyInactive : m_control->login(kKind, key, accounts.kt.userId, ktPassword());
  if (m_hooks.caption) m_hooks.caption(QStringLiteral(" CID 수신내역 : ☏ KT OPEN API: ") + ktCaptionResult(code));
  m_loggedIn = code == kLoggedIn;
  if (m_loggedIn && m_hooks.lines) m_hooks.lines(m_control->lineList());
}

void KtCallReceiver::stop() {
  if (!m_loggedIn) return;
  for (int round = 0; round < kPendingRounds; ++round) QCoreApplication::processEvents();
  m_control->logout();
  m_loggedIn = false;
}

int KtCallReceiver::fetchMissed(CallRecorder& recorder) {
  if (!m_loggedIn) return 0;
  int fetched = 0;
  const QList<KtPcBiz::MissedCall> calls =
      m_control->missedCalls(kKind, 0, m_control->missedCallCount(kKind));
  for (auto call = calls.crbegin(); call != calls.crend(); ++call) {
    if (recorder.RecordFetched({ktListTime(call->time), call->caller, call->callee, callKey(call->sequence), false, {}}))
      ++fetched;
    m_control->confirmMissedCall(call->sequence);
  }
  const QList<KtPcBiz::Message> messages = m_control->messages(kKind, 0, m_control->messageCount(kKind));
  for (auto message = messages.crbegin(); message != messages.crend(); ++message) {
    if (recorder.RecordFetched({ktListTime(message->time), message->caller, message->callee,
                                callKey(message->sequence), true, message->text}))
      ++fetched;
    m_control->confirmMessage(message->sequence);
  }
  return fetched;
}
