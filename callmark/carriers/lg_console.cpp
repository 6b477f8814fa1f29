/*
 * Keeps one state record and one carrier control per line, both indexed by line - 1, and turns
 * page commands into calls on the control. What the carrier answers arrives as event text, which
 * is split into items and written into the line's state; refresh() then tells the page to read
 * view(line) again. login() comes first, since it stores which lines are in use: logout() goes by
 * that, and forward() and view() by the login result that follows.
 */
#include "callmark/carriers/lg_console.h"

#include "platform/carrier/lg_open_api.h"
#include "callmark/carriers/event_text.h"
#include "callmark/carriers/lg_call_receiver.h"
#include "foundation/routines/format_routines.h"

#include <algorithm>

namespace {

QString twoDigits(int line) { return QStringLiteral("%1").arg(line, 2, 10, QLatin1Char('0')); }

// True when one of the keys stands anywhere in item, not only at its start.
bool containsAny(const QString& item, std::initializer_list<const char16_t*> keys) {
  return std::any_of(keys.begin(), keys.end(), [&item](const char16_t* key) { return item.contains(key); });
}

// The lines whose hold and record buttons act.
bool hasCallButtons(int line) { return line == 1 || line == 4 || line == 7; }

// The order matters: forward() sends a kind's position as its code, so "무조건" is 0, "무응답" 1, "통화중"
// 2 and "동시링" 3.
const QStringList& forwardingKinds() {
  static const QStringList kinds{QStringLiteral("무조건"), QStringLiteral("무응답"), QStringLiteral("통화중"),
                                 QStringLiteral("동시링")};
  return kinds;
}

}  // namespace

// Each handler takes its line number by value, as the loop variable is gone when an event comes.
// The handlers also keep this, so the console must stay at its address while its controls can
// raise events.
LgConsole::LgConsole(const ControlFactory& makeControl, const QString& address) {
  for (int line = 1; line <= kLgLineCount; ++line) {
    m_controls[line - 1] = makeControl(address);
    LgOpenApi::Events& events = m_controls[line - 1]->events;
    events.loginResult = [this, line](const QString& text) { loginResult(line, text); };
    events.ring = [this, line](const QString& text) { ring(line, text); };
    events.channelList = [this, line](const QString& text) { channelList(line, text); };
    events.channelOut = [this, line](const QString&) { channelOut(line); };
  }
}

// Defined here because the header only declares LgOpenApi, and unique_ptr needs the full type to
// delete it.
LgConsole::~LgConsole() = default;

// Calling an empty std::function throws, so a console without a listener stays quiet.
void LgConsole::refresh() const {
  if (refreshed) refreshed();
}

// Every line's input is stored before the first control is asked. loggedIn is left as it is until
// loginResult() hears from the carrier, so the number returned counts requests, not sessions.
int LgConsole::login(const std::array<LineInput, kLgLineCount>& lines) {
  for (int line = 1; line <= kLgLineCount; ++line) {
    LineState& state = m_lines[line - 1];
    const LineInput& input = lines[line - 1];
    state.inUse = input.inUse;
    state.number = input.number;
    state.extension = input.extension;
    state.password = input.password;
  }
  int asked = 0;
  for (int line = 1; line <= kLgLineCount; ++line) {
    const LineState& state = m_lines[line - 1];
    if (!state.inUse) continue;
    // Blanks are taken out of a copy; the state keeps the password as entered.
    QString password = state.password;
    password.remove(u' ');
    control(line).login(lineNumber(state.number), password, 0);
    ++asked;
  }
  return asked;
}

void LgConsole::logout() {
  for (int line = 1; line <= kLgLineCount; ++line) {
    LineState& state = m_lines[line - 1];
    if (!state.inUse) continue;
    control(line).logout();
    state.loggedIn = state.ringing = state.connected = false;
  }
  refresh();
}

void LgConsole::dial(int ownLine, const QString& number) { control(ownLine).dial(lineNumber(number), QString(), 0); }

// 0 is tested first because it names no line: pickFrom - 1 would index before the array.
void LgConsole::pickUp(int ownLine, int pickFrom) {
  control(ownLine).pickUp(pickFrom == 0 ? QString() : m_lines[pickFrom - 1].extension);
}

// The caption alone does not tell, as "거부" is also its default when nothing rings; rejectEnabled
// adds that the line is logged in and ringing.
void LgConsole::reject(int line) {
  const LineView shown = view(line);
  if (shown.rejectEnabled && shown.rejectCaption == u"거부") control(line).reject();
}

// The flag flips first and then picks the command, so it tells what was last asked of the control,
// not what an event confirmed.
void LgConsole::toggleHold(int line) {
  if (!hasCallButtons(line)) return;
  LineState& state = m_lines[line - 1];
  state.onHold = !state.onHold;
  state.onHold ? control(line).hold() : control(line).releaseHold();
  refresh();
}

void LgConsole::toggleRecording(int line) {
  if (!hasCallButtons(line)) return;
  LineState& state = m_lines[line - 1];
  state.recording = !state.recording;
  state.recording ? control(line).startRecording() : control(line).stopRecording();
  refresh();
}

// A line not logged in is passed over and does not appear in the result. For the others an empty
// start is filled in the caller's own array, down to the hour.
QList<int> LgConsole::forward(std::array<Forwarding, kLgLineCount>& lines, const QDateTime& now) {
  QList<int> notDone;
  for (int line = 1; line <= kLgLineCount; ++line) {
    if (!m_lines[line - 1].loggedIn) continue;
    Forwarding& forwarding = lines[line - 1];
    const QString target = lineNumber(forwarding.target);
    const QString kind = forwarding.kind.trimmed();
    if (forwarding.start.isEmpty()) forwarding.start = now.toString(QStringLiteral("yyyyMMddHH"));
    bool accepted = false;
    if (kind == u"해제") {
      // Switching off needs no target, so this kind is handled before the check for one.
      accepted = control(line).setForwarding(QStringLiteral("0"), QString(), QString(), QString(), 0, 0);
    } else if (const qsizetype code = forwardingKinds().indexOf(kind); code >= 0 && !target.isEmpty()) {
      // Kind "통화중" with target "12-34" sends code "2" and "1234". An unknown kind (indexOf gives
      // -1) or an empty target sends nothing and leaves accepted false.
      accepted = control(line).setForwarding(QStringLiteral("1"), QString::number(code), target, forwarding.start, 0, 0);
    }
    if (!accepted) notDone.append(line);
  }
  return notDone;
}

bool LgConsole::anyLoggedIn() const {
  return std::any_of(m_lines.cbegin(), m_lines.cend(), [](const LineState& state) { return state.loggedIn; });
}

// Without a login only the extension, hint and caption are filled; the buttons keep their disabled
// defaults. Ringing and connected are separate tests, so a ring during a call enables reject
// beside hold and record.
LgConsole::LineView LgConsole::view(int line) const {
  const LineState& state = m_lines[line - 1];
  LineView shown;
  shown.extension = state.extension;
  shown.hint = state.status;
  shown.caption = (state.inUse ? (state.loggedIn ? QStringLiteral("성공") : QStringLiteral("실패"))
                               : QStringLiteral("회선")) +
                  twoDigits(line);
  if (!state.loggedIn) return shown;
  if (state.connected) {
    shown.otherParty = state.otherParty;
    shown.holdCaption = state.onHold ? QStringLiteral("해지") : QStringLiteral("보류");
    shown.holdEnabled = true;
    shown.recordCaption = state.recording ? QStringLiteral("종료") : QStringLiteral("시작");
    shown.recordEnabled = true;
  }
  if (state.ringing) {
    shown.otherParty = state.otherParty;
    // An empty direction also counts as not "0" and reads "발신", which reject() will not act on.
    shown.rejectCaption = state.direction != u"0" ? QStringLiteral("발신") : QStringLiteral("거부");
    shown.rejectEnabled = true;
  }
  return shown;
}

void LgConsole::loginResult(int line, const QString& text) {
  LineState& state = m_lines[line - 1];
  QString status, number, message;
  for (const QString& item : splitEventText(text)) {
    if (item.contains(u"STATUS:"))
      status = itemFrom(item, 8);
    else if (item.contains(u"EXTEN:"))
      state.extension = itemFrom(item, 12);
    else if (item.contains(u"CALLERID:"))
      number = itemFrom(item, 10);
    else if (item.contains(u"MSG:") && !item.contains(u"DOMAIN:"))
      message = itemFrom(item, 5);
  }
  // Compared as text: "1" sorts after "0", while "-1", "-2" and an empty status sort before it and
  // count as refused.
  state.loggedIn = status > u"0";
  if (state.loggedIn)
    state.status = QStringLiteral("로그인 성공함 전화번호(") + number + QStringLiteral(")  내선번호(") + state.extension + u')';
  else if (status == u"-1")
    state.status = QStringLiteral("로그인 실패함 ( 계정없음 )");
  else if (status == u"-2")
    state.status = QStringLiteral("로그인 실패함 ( 패스워드 오류 )");
  else
    state.status = QStringLiteral("로그인 실패함 ( ") + message + QStringLiteral(" )");
  refresh();
}

// ringing is set only when a caller item is found; the longer list of keys keeps other items that
// mention CALLERID: from being taken for it.
void LgConsole::ring(int line, const QString& text) {
  LineState& state = m_lines[line - 1];
  for (const QString& item : splitEventText(text)) {
    if (item.contains(u"ISDIAL:")) state.direction = itemFrom(item, 8);
    if (!containsAny(item, {u"CHANNEL:", u"RECHANNEL:", u"INEXTEN:", u"AGENT:", u"UNIQUEID:"}) &&
        item.contains(u"CALLERID:")) {
      state.otherParty = xFormatPhone(itemFrom(item, 10));
      state.ringing = true;
    }
  }
  refresh();
}

void LgConsole::channelList(int line, const QString& text) {
  LineState& state = m_lines[line - 1];
  for (const QString& item : splitEventText(text)) {
    if (!containsAny(item, {u"CHANNELLIST", u"CHANNEL1:", u"CHANNEL2:", u"CALLER2ID:", u"INEXTEN:", u"UNIQUEID1:",
                            u"UNIQUEID2:"}) &&
        item.contains(u"CALLER1ID:"))
      state.otherParty = xFormatPhone(itemFrom(item, 11));
  }
  // The call counts as connected even when no item named the caller; otherParty then stays as
  // ring() left it.
  state.ringing = false;
  state.connected = true;
  refresh();
}

// otherParty keeps its text, but view() hides it once both flags are off.
void LgConsole::channelOut(int line) {
  LineState& state = m_lines[line - 1];
  state.ringing = state.connected = false;
  refresh();
}
