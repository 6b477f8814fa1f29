#include "callmark/carriers/kt_call_receiver.h"

#include "platform/carrier/kt_pc_biz.h"
#include "callmark/carriers/kt_results.h"
#include "callmark/settings/carrier_accounts.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <utility>

namespace {

Q_LOGGING_CATEGORY(carrierSessionMark, "callmark.carriers")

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
      m_watch(SessionWatch::Hooks{[this](HolderJudgement::Verdict verdict) { holderSilent(verdict); },
                                  [this](const QString& problem) { markProblem(problem); }}),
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
  const CarrierAccounts accounts = readCarrierAccounts();
  const QByteArray settings = ktLoginSettings(accounts);
  if (m_wanted && settings == m_settings && (m_loggedIn || (m_watching && !m_gaveUp) || isReconnecting())) return;
  stop();
  if (!accounts.kt.used) {
    // No result of an earlier login stays in the caption.
    if (m_control && m_hooks.caption) m_hooks.caption(QStringLiteral(" CID 수신내역"));
    return;
  }
  ensureControl(accounts.ktBridge);
  m_userId = accounts.kt.userId;
  m_settings = settings;
  m_wanted = true;
  m_lost = false;
  m_takingBack = false;
  m_takenAgain = false;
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
  if (m_loggedIn) {
    const bool tookBack = std::exchange(m_takingBack, false);
    if (tookBack) m_tookBack.start();
    m_watching = false;
    m_lost = false;
    m_backOff.reset();
    m_holder = newSessionHolder();
    std::promise<bool> heldElsewhere;
    m_heldElsewhere = heldElsewhere.get_future().share();
    m_watch.hold(m_userId, m_holder, std::move(heldElsewhere));
    if (m_hooks.lineState) m_hooks.lineState(QString());
    if (tookBack) tell(QStringLiteral("세션을 가졌던 PC가 응답하지 않아 이 PC가 다시 로그인했습니다."));
    QStringList lines;
    m_thread.run([&] { lines = m_control->lineList(); });
    if (m_hooks.lines) m_hooks.lines(lines);
    if (m_loggedIn && m_hooks.sessionBack) m_hooks.sessionBack();
  } else if (code == kUnreachable) {
    retryLater();
  }
}

void KtCallReceiver::connectionLost() {
  // Watching, no session is lost: the take-back's login connects again.
  if (!m_wanted || m_watching) return;
  m_loggedIn = false;
  // No call reaches this PC now: a PC that watches the account may take it.
  m_watch.release();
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
  const auto lineState = [this](const QString& text) {
    if (m_hooks.lineState) m_hooks.lineState(QStringLiteral("KT OPEN API: ") + text);
  };
  if (code != kElsewhere) {
    m_watch.release();
    lineState(QStringLiteral("통신사가 세션을 끝냈습니다(%1). 다시 로그인합니다.").arg(reason));
    if (!m_retry->isActive()) retryLater();
    return;
  }
  m_takenAgain = m_tookBack.isValid() && m_tookBack.elapsed() < kTakenAgainWithin.count();
  m_watching = true;
  m_watch.watch(m_userId, m_holder);
  lineState(QStringLiteral("다른 PC가 같은 계정으로 로그인해 이 PC의 세션이 끝났습니다(%1). 그 PC가 응답하지 않으면 다시 "
                           "로그인합니다.")
                .arg(reason));
}

void KtCallReceiver::holderSilent(HolderJudgement::Verdict verdict) {
  if (!m_wanted || !m_watching) return;
  if (verdict == HolderJudgement::Verdict::NoneMarked && m_takenAgain) {
    // The holder marks nowhere this PC can see, and took the session
    // again after this PC took it back: it runs. A holder that marks here
    // later is still watched; a save of the settings logs in again.
    m_gaveUp = true;
    m_watch.watch(m_userId, m_holder, false);
    if (m_hooks.lineState)
      m_hooks.lineState(QStringLiteral("KT OPEN API: 다른 PC가 같은 계정으로 다시 로그인했습니다. 그 PC가 이 자료폴더에 세션을 "
                                       "표시하지 않아(다른 자료폴더이거나 이전 버전) 그 PC가 쓰는 동안 다시 로그인하지 "
                                       "않습니다. 설정을 저장하면 다시 로그인합니다."));
    return;
  }
  m_takenAgain = false;
  m_watching = false;
  m_gaveUp = false;
  m_takingBack = true;
  logIn();
}

void KtCallReceiver::markProblem(const QString& problem) {
  if (problem.isEmpty()) return;
  const QString text = QStringLiteral("같은 계정을 쓰는 다른 PC와 세션을 맞추지 못합니다. ") + problem;
  // Watching, it keeps this PC from taking back a session nobody answers
  // on: the user is told. Holding, another PC may take the session, which
  // loses no call: the event log keeps it.
  if (m_watching)
    tell(text);
  else
    qCWarning(carrierSessionMark).noquote() << text;
}

void KtCallReceiver::tell(const QString& text) {
  if (m_hooks.sessionNote) m_hooks.sessionNote(QStringLiteral("KT OPEN API: ") + text);
}

void KtCallReceiver::retryLater() { m_retry->start(m_backOff.next()); }

bool KtCallReceiver::isReconnecting() const { return m_retry->isActive(); }

void KtCallReceiver::stop() {
  m_wanted = false;
  m_takingBack = false;
  m_watching = false;
  m_gaveUp = false;
  m_retry->stop();
  m_watch.release();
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
