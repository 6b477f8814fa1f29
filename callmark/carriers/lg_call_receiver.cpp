/*
 * Logs each used line in through its own control and turns the controls' ring events into recorded
 * calls. start() reads the settings, ends the former sessions and logs in; a line lost later goes
 * through connectionLost() to one retry timer, which repeats logInLines() until no used line is
 * left out. The controls and ring() run on m_thread, while the login states and the timer belong
 * to the owner's thread. ring() reads the labels start() writes, so both take m_labelsMutex.
 */
#include "callmark/carriers/lg_call_receiver.h"

#include "platform/carrier/lg_open_api.h"
#include "callmark/carriers/event_text.h"

#include <QTimer>

#include <algorithm>

namespace {

// Positions count from 1, as itemFrom() does: "ISDIAL:" has 7 characters, so its value begins at
// 8.
constexpr int kDialPosition = 8;     // "ISDIAL:" + the value
constexpr int kCallerPosition = 10;  // "CALLERID:" + the value

}  // namespace

QString lineNumber(const QString& number) {
  QString result = number;
  result.remove(u' ');
  result.remove(u'-');
  return result;
}

LgCallReceiver::LgCallReceiver(ControlFactory makeControl, Hooks hooks)
    : m_makeControl(std::move(makeControl)),
      m_hooks(std::move(hooks)),
      m_clock([] { return QDateTime::currentDateTime(); }),
      m_retry(std::make_unique<QTimer>()) {
  m_retry->setSingleShot(true);
  QObject::connect(m_retry.get(), &QTimer::timeout, m_retry.get(), [this] { retry(); });
}

LgCallReceiver::~LgCallReceiver() {
  // The controls were made on this thread and are deleted there; blocking keeps the caller's other
  // handlers from running on a half-destroyed receiver.
  m_thread.runBlocking([this] {
    for (std::unique_ptr<LgOpenApi>& control : m_controls) control.reset();
  });
}

void LgCallReceiver::ensureControls(const QString& address) {
  if (m_controls[0] && address == m_address) return;
  m_address = address;
  // The handlers run on the controls' thread and hand the events over.
  m_thread.run([this, address] {
    for (int line = 1; line <= kLgLineCount; ++line) {
      m_controls[line - 1] = m_makeControl(address);
      LgOpenApi::Events& events = m_controls[line - 1]->events;
      // Called directly on the controls' thread, so a call is stamped as it comes; the loss below
      // changes the owner's state and is queued to it.
      events.ring = [this, line](const QString& text) { ring(line, text); };
      events.connectionLost = [this, line] { m_thread.toOwner([this, line] { connectionLost(line); }); };
    }
  });
}

bool LgCallReceiver::isLoggedIn() const {
  return std::any_of(m_loggedIn.cbegin(), m_loggedIn.cend(), [](bool in) { return in; });
}

QString LgCallReceiver::label(int line) const {
  const QMutexLocker lock(&m_labelsMutex);
  return m_labels[line - 1];
}

void LgCallReceiver::start() {
  const CarrierAccounts accounts = readCarrierAccounts();
  const QByteArray settings = lgLoginSettings(accounts);
  if (m_wanted && settings == m_settings) {
    // The sessions stay; the line dialled on may be another now.
    m_ownLine = accounts.lgOwnLine;
    return;
  }
  // Comes before ensureControls(), which may replace the controls this logout still needs.
  stop();
  if (!accounts.lgUsed) return;
  m_settings = settings;
  ensureControls(accounts.lgBridge);
  m_ownLine = accounts.lgOwnLine;
  for (int line = 1; line <= kLgLineCount; ++line) {
    const LgLine& account = accounts.lg[line - 1];
    {
      const QMutexLocker lock(&m_labelsMutex);
      m_labels[line - 1] = account.number;
    }
    m_used[line - 1] = account.used;
    if (!account.used) continue;
    m_passwords[line - 1] = lgPassword(line);
    m_passwords[line - 1].remove(u' ');
  }
  m_wanted = true;
  m_backOff.reset();
  logInLines(true);
}

bool LgCallReceiver::logInLines(bool starting) {
  // A login under way (its wait runs the event loop) is not doubled.
  if (m_loggingIn) return false;
  bool all = true;
  for (int line = 1; line <= kLgLineCount && m_wanted; ++line) {
    // A retry touches just the used lines that are out; unused ones do not count against the
    // result.
    if (!m_used[line - 1] || m_loggedIn[line - 1]) continue;
    int result = 0;
    m_loggingIn = true;
    m_thread.run([&] {
      result = m_controls[line - 1]->login(lineNumber(m_labels[line - 1]), m_passwords[line - 1], 0);
    });
    m_loggingIn = false;
    if (!m_wanted) return false;  // stopped meanwhile
    if (result == 0) {
      all = false;
      continue;
    }
    m_loggedIn[line - 1] = true;
    // The pane tells how the start went, its lines led by a blank.
    if (starting && m_hooks.note)
      m_hooks.note({u' ' + QStringLiteral("LG U+ 로그인 성공함 전화번호(") + m_labels[line - 1] + u')'});
  }
  return all;
}

void LgCallReceiver::connectionLost(int line) {
  if (!m_wanted || !m_loggedIn[line - 1]) return;
  m_loggedIn[line - 1] = false;
  if (m_hooks.lineState)
    m_hooks.lineState(QStringLiteral("LG U+ 연결이 끊어졌습니다. 다시 연결합니다. 전화번호(") + m_labels[line - 1] + u')');
  // Lines lost together share one wait: the first starts the timer, and the others neither restart
  // it nor lengthen the back-off.
  if (!m_retry->isActive()) m_retry->start(m_backOff.next());
}

// Lines lost are tried until the bridge takes them; a line the bridge
// refuses after it answered (a wrong password) keeps being tried too, at
// the longest wait, as the bridge cannot tell the two apart.
void LgCallReceiver::retry() {
  if (!m_wanted) return;
  if (logInLines(false)) {
    m_backOff.reset();
    if (m_hooks.lineState) m_hooks.lineState(QString());
  } else if (m_wanted) {
    m_retry->start(m_backOff.next());
  }
}

void LgCallReceiver::stop() {
  // Cleared before the logouts, whose run() keeps the event loop turning: a loss or retry handled
  // meanwhile then returns at once.
  m_wanted = false;
  m_retry->stop();
  for (int line = 1; line <= kLgLineCount; ++line) {
    if (!m_loggedIn[line - 1]) continue;
    m_thread.run([this, line] { m_controls[line - 1]->logout(); });
    m_loggedIn[line - 1] = false;
  }
}

void LgCallReceiver::ring(int line, const QString& text) {
  // Stands for a text without ISDIAL, which is dropped below. "ISDIAL:0|CALLERID:0212" gives
  // direction "0" and caller "0212", and is recorded.
  QString direction = QStringLiteral("X");
  QString caller;
  for (const QString& item : splitEventText(text)) {
    if (item.contains(u"ISDIAL:")) direction = itemFrom(item, kDialPosition).left(1);
    if (item.contains(u"CALLERID:")) caller = itemFrom(item, kCallerPosition);
  }
  if (direction != u"0") return;
  QString label;
  {
    const QMutexLocker lock(&m_labelsMutex);
    label = m_labels[line - 1];
  }
  IncomingCall call{0, 0, label, m_clock().toString(QStringLiteral("yyyy.MM.dd HH:mm")), caller, QString(), QString()};
  // Kept before the hand-over, so a held owner's thread delays the recordCall hook but not this.
  keepOnArrival(call);
  // The call is copied, as ring() has returned by the time the owner runs this.
  m_thread.toOwner([this, call] {
    if (m_hooks.recordCall) m_hooks.recordCall(call);
  });
}

void LgCallReceiver::dial(const QString& number) {
  // An index from 0, unlike the line numbers from 1 elsewhere; -1 becomes 0, and one too high
  // becomes the last line.
  const int own = std::clamp(m_ownLine, 0, kLgLineCount - 1);
  // No controls exist until a start() with LG lines in use, and dialling before that does nothing.
  if (!m_controls[own]) return;
  const QString dialled = lineNumber(number);
  m_thread.run([this, own, dialled] { m_controls[own]->dial(dialled, QString(), 0); });
}
