#include "callmark/carriers/kt_call_receiver.h"

#include "platform/carrier/kt_pc_biz.h"
#include "callmark/carriers/kt_results.h"
#include "callmark/settings/carrier_accounts.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace {

constexpr int kKind = 1;
constexpr int kLoggedIn = 200;
constexpr int kUnreachable = 500;
constexpr int kElsewhere = 301;
// The events the control still has to deliver before it logs out.
constexpr int kPendingRounds = 1000;
// The caption's result while a lost connection is being made again.
const QString kDown = QStringLiteral("연결끊김(다시 연결하는 중)");

QString callKey(const QString& sequence) { return u'q' + sequence.trimmed(); }

}  // namespace

QString ktListTime(const QString& time) {
  return time.mid(0, 4) + u'.' + time.mid(5, 2) + u'.' + time.mid(8, 2) + u' ' + time.mid(11, 5);
}

KtCallReceiver::KtCallReceiver(ControlFactory makeControl, Hooks hooks)
    : m_makeControl(std::move(makeControl)),
      m_hooks(std::move(hooks)),
      m_clock([] { return QDateTime::currentDateTime(); }),
      m_retry(std::make_unique<QTimer>()) {
  m_retry->setSingleShot(true);
  QObject::connect(m_retry.get(), &QTimer::timeout, m_retry.get(), [this] { logIn(); });
}

KtCallReceiver::~KtCallReceiver() {
  m_thread.runBlocking([this] { m_control.reset(); });
}

QString KtCallReceiver::cameAt(const QString& carrierTime) const {
  // The carrier's time holds also when this PC reads the event late (its
  // program held or stopped meanwhile); one that is no time is replaced by
  // the clock's when the call is kept, and named.
  if (!carrierTime.trimmed().isEmpty()) return ktListTime(carrierTime.trimmed());
  return m_clock().toString(QStringLiteral("yyyy.MM.dd HH:mm"));
}

void KtCallReceiver::ensureControl(const QString& address) {
  if (m_control && address == m_address) return;
  m_address = address;
  // The handlers run on the control's thread and hand the events over.
  m_thread.run([this, address] {
    m_control = m_makeControl(address);
    // Stamped and kept here as they come, whatever holds the owner's thread.
    m_control->events.cid = [this](const KtPcBiz::CidEvent& event) {
      const bool answered = event.result == u"200" || event.result == u"201";
      IncomingCall call{0, 0, event.callee, cameAt(event.time), event.caller, answered ? QString() : QStringLiteral("B"),
                        callKey(event.callSequence)};
      keepOnArrival(call);
      m_thread.toOwner([this, call] {
        if (m_hooks.recordCall) m_hooks.recordCall(call);
      });
    };
    m_control->events.sms = [this](const KtPcBiz::SmsEvent& event) {
      IncomingSms sms{event.callee, cameAt(event.time), callKey(event.sequence), event.message, event.caller};
      keepOnArrival(sms);
      m_thread.toOwner([this, sms] {
        if (m_hooks.recordSms) m_hooks.recordSms(sms);
      });
    };
    m_control->events.connectionLost = [this] { m_thread.toOwner([this] { connectionLost(); }); };
    m_control->events.login = [this](int code) { m_thread.toOwner([this, code] { sessionEnded(code); }); };
  });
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
  m_userId = accounts.kt.userId;
  m_wanted = true;
  m_lost = false;
  m_takingBack = false;
  m_tookBack.invalidate();
  m_backOff.reset();
  logIn();
}

void KtCallReceiver::showCaption(const QString& result) {
  if (m_hooks.caption) m_hooks.caption(QStringLiteral(" CID 수신내역 : ☏ KT OPEN API: ") + result);
}

void KtCallReceiver::logIn() {
  // A login under way (its wait runs the event loop) is not doubled.
  if (!m_wanted || m_loggedIn || m_loggingIn) return;
  const QString key = ktAuthKey();
  int code = kKtKeyInactive;
  if (!key.isEmpty()) {
    const QString password = ktPassword();
    m_loggingIn = true;
    m_thread.run([&] { code = m_control->login(kKind, key, m_userId, password); });
    m_loggingIn = false;
  }
  if (!m_wanted) return;  // stopped meanwhile
  // While a lost bridge does not answer, the caption keeps saying so.
  showCaption(code == kUnreachable && m_lost ? kDown : ktCaptionResult(code));
  m_loggedIn = code == kLoggedIn;
  if (m_loggedIn && std::exchange(m_takingBack, false)) m_tookBack.start();
  if (m_loggedIn) {
    m_lost = false;
    m_backOff.reset();
    if (m_hooks.lineState) m_hooks.lineState(QString());
    QStringList lines;
    m_thread.run([&] { lines = m_control->lineList(); });
    if (m_hooks.lines) m_hooks.lines(lines);
  } else if (code == kUnreachable) {
    retryLater();
  }
}

void KtCallReceiver::connectionLost() {
  if (!m_wanted) return;
  m_loggedIn = false;
  m_lost = true;
  showCaption(kDown);
  if (m_hooks.lineState) m_hooks.lineState(QStringLiteral("KT OPEN API 연결이 끊어졌습니다. 다시 연결합니다."));
  // A login that failed with it has already set its next attempt.
  if (!m_loggingIn && !m_retry->isActive()) retryLater();
}

void KtCallReceiver::sessionEnded(int code) {
  if (!m_wanted || !m_loggedIn || code == kLoggedIn) return;
  m_loggedIn = false;
  const QString reason = ktCaptionResult(code);
  showCaption(reason);
  const auto tell = [this](const QString& text) {
    if (m_hooks.lineState) m_hooks.lineState(QStringLiteral("KT OPEN API: ") + text);
  };
  if (code != kElsewhere) {
    tell(QStringLiteral("통신사가 세션을 끝냈습니다(%1). 다시 로그인합니다.").arg(reason));
    if (!m_retry->isActive()) retryLater();
    return;
  }
  if (m_tookBack.isValid() && m_tookBack.elapsed() < kTakenAgainWithin.count()) {
    // The other PC took it again: it is alive and uses the account.
    tell(QStringLiteral("다른 PC가 같은 계정으로 다시 로그인해 이 PC의 세션이 끝났습니다(%1). 그 PC가 쓰는 동안 다시 "
                        "로그인하지 않습니다. 설정을 저장하면 다시 로그인합니다.")
             .arg(reason));
    return;
  }
  tell(QStringLiteral("다른 곳에서 같은 계정으로 로그인해 이 PC의 세션이 끝났습니다(%1). %2초 후 다시 로그인합니다.")
           .arg(reason)
           .arg((m_takeBackWait.count() + 999) / 1000));
  m_takingBack = true;
  m_retry->start(m_takeBackWait);
}

void KtCallReceiver::retryLater() { m_retry->start(m_backOff.next()); }

bool KtCallReceiver::isReconnecting() const { return m_retry->isActive(); }

void KtCallReceiver::stop() {
  m_wanted = false;
  m_takingBack = false;
  m_retry->stop();
  if (!m_loggedIn) return;
  for (int round = 0; round < kPendingRounds; ++round) QCoreApplication::processEvents();
  m_thread.run([this] { m_control->logout(); });
  m_loggedIn = false;
}

int KtCallReceiver::fetchMissed(CallRecorder& recorder) {
  if (!m_loggedIn) return 0;
  int fetched = 0;
  QList<KtPcBiz::MissedCall> calls;
  QList<KtPcBiz::Message> messages;
  m_thread.run([&] {
    calls = m_control->missedCalls(kKind, 0, m_control->missedCallCount(kKind));
    messages = m_control->messages(kKind, 0, m_control->messageCount(kKind));
  });
  // Confirmed only once kept on this PC: the carrier lists a call it was
  // not told of again at the next fetch.
  QStringList confirmedCalls, confirmedMessages;
  const auto keep = [&](const FetchedCall& call, const QString& sequence, QStringList& confirmed) {
    const CallRecorder::Fetched kept = recorder.keepFetched(call);
    if (kept == CallRecorder::Fetched::Kept) ++fetched;
    if (kept != CallRecorder::Fetched::NotKept) confirmed << sequence;
  };
  for (auto call = calls.crbegin(); call != calls.crend(); ++call)
    keep({ktListTime(call->time), call->caller, call->callee, callKey(call->sequence), false, {}}, call->sequence,
         confirmedCalls);
  for (auto message = messages.crbegin(); message != messages.crend(); ++message)
    keep({ktListTime(message->time), message->caller, message->callee, callKey(message->sequence), true, message->text},
         message->sequence, confirmedMessages);
  m_thread.run([&] {
    for (const QString& sequence : confirmedCalls) m_control->confirmMissedCall(sequence);
    for (const QString& sequence : confirmedMessages) m_control->confirmMessage(sequence);
  });
  return fetched;
}
