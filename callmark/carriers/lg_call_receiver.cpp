#include "callmark/carriers/lg_call_receiver.h"

#include "platform/carrier/lg_open_api.h"
#include "callmark/carriers/event_text.h"

#include <algorithm>

namespace {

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
      m_clock([] { return QDateTime::currentDateTime(); }) {}

LgCallReceiver::~LgCallReceiver() = default;

void LgCallReceiver::ensureControls(const QString& address) {
  if (m_controls[0] && address == m_address) return;
  m_address = address;
  for (int line = 1; line <= kLgLineCount; ++line) {
    m_controls[line - 1] = m_makeControl(address);
    m_controls[line - 1]->events.ring = [this, line](const QString& text) { ring(line, text); };
  }
}

bool LgCallReceiver::isLoggedIn() const {
  return std::any_of(m_loggedIn.cbegin(), m_loggedIn.cend(), [](bool in) { return in; });
}

void LgCallReceiver::start() {
  stop();
  const CarrierAccounts accounts = readCarrierAccounts();
  if (!accounts.lgUsed) return;
  ensureControls(accounts.lgBridge);
  m_ownLine = accounts.lgOwnLine;
  for (int line = 1; line <= kLgLineCount; ++line) {
    const LgLine& account = accounts.lg[line - 1];
    m_labels[line - 1] = account.number;
    if (!account.used) continue;
    QString password = lgPassword(line);
    password.remove(u' ');
    if (m_controls[line - 1]->login(lineNumber(account.number), password, 0) == 0) continue;
    m_loggedIn[line - 1] = true;
    if (m_hooks.note) m_hooks.note({QStringLiteral("LG U+ 로그인 성공함 전화번호(") + account.number + u')'});
  }
}

void LgCallReceiver::stop() {
  for (int line = 1; line <= kLgLineCount; ++line) {
    if (!m_loggedIn[line - 1]) continue;
    m_controls[line - 1]->logout();
    m_loggedIn[line - 1] = false;
  }
}

void LgCallReceiver::ring(int line, const QString& text) {
  QString direction = QStringLiteral("X");
  QString caller;
  for (const QString& item : splitEventText(text)) {
    if (item.contains(u"ISDIAL:")) direction = itemFrom(item, kDialPosition).left(1);
    if (item.contains(u"CALLERID:")) caller = itemFrom(item, kCallerPosition);
  }
  if (direction != u"0" || !m_hooks.recordCall) return;
  m_hooks.recordCall({0, 0, m_labels[line - 1], m_clock().toString(QStringLiteral("yyyy.MM.dd HH:mm")), caller,
                      QString(), QString()});
}

void LgCallReceiver::dial(const QString& number) {
  LgOpenApi* control = m_controls[std::clamp(m_ownLine, 0, kLgLineCount - 1)].get();
  if (control) control->dial(lineNumber(number), QString(), 0);
}
