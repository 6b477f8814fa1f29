/*
 * Turns what a receiver hands in into a row for the call log: the outside texts are cleaned, the
 * recording rules may drop a call, the date and key are settled, and the row goes to the spool if
 * one is set. Both keep() overloads hold the one mutex from start to end, so a call sees one state
 * of rules, clock, spool and remembered keys. The private helpers expect that mutex to be held
 * already, while the public methods take it themselves and so must not be called from inside
 * keep().
 */
#include "callmark/calls/call_intake.h"

#include "callmark/calls/date_time_text.h"
#include "callmark/calls/line_labels.h"
#include "foundation/routines/format_routines.h"
#include "platform/text/cp949.h"

namespace {

const QString kWithheld = QStringLiteral("발신자표시제한");
constexpr int kLookedUpLength = 8;  // shorter numbers are extensions, services and the like
constexpr int kShortLength = 3;

// A character that was dropped, as the status line can show it: a control
// character as "\xNN", any other by its code ("U+FFFD" for bytes a peer
// could not decode, which would show as a blank box).
QString droppedCharacter(QStringView character) {
  // Two UTF-16 units are joined into one code point first, so a dropped emoji is named once, such
  // as U+1F600, and not as two surrogate halves.
  const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                              : char32_t(character.front().unicode());
  if (code < 0x20 || code == 0x7F) return QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
  return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

// text without what the log cannot hold; what went is added to dropped.
QString withoutUnusable(const QString& text, QStringList* dropped) {
  QString kept;
  kept.reserve(text.size());
  for (qsizetype at = 0; at < text.size();) {
    const qsizetype units = cp949::unitsAt(text, at);
    const QStringView character = QStringView(text).mid(at, units);
    const char16_t first = character.front().unicode();
    const bool lineEnd = first == u'\r' || first == u'\n' || first == u'\t';
    const bool control = first < 0x20 || first == 0x7F;
    if ((control && !lineEnd) || cp949::firstUnencodable(character) >= 0) {
      if (dropped) dropped->append(droppedCharacter(character));
    } else {
      kept += character;
    }
    // Moves on by the whole character, so a surrogate pair is kept or dropped as one.
    at += units;
  }
  return kept;
}

// dateTimeText when it is a real date and time, else now's, which
// problems then names.
QString dateTimeOrNow(const QString& dateTimeText, const QDateTime& now, QStringList& problems) {
  if (isRealDateTimeText(dateTimeText)) return dateTimeText;
  const QString nowText = now.toString(QStringLiteral("yyyy.MM.dd HH:mm"));
  // The refused text comes from outside too, so it is cleaned and cut to 20 characters before it
  // is quoted; the null list keeps that cleaning from adding a report of its own.
  problems.append(QStringLiteral("있을 수 없는 수신일시 \"") + withoutUnusable(dateTimeText, nullptr).left(20) +
                  QStringLiteral("\" 대신 이 PC의 시각(") + nowText + QStringLiteral(")으로 저장했습니다."));
  return nowText;
}

}  // namespace

QString usableCallText(const QString& text, const QString& what, QStringList* problems) {
  QStringList dropped;
  const QString kept = withoutUnusable(text, &dropped);
  if (!dropped.isEmpty() && problems)
    problems->append(what + QStringLiteral("에서 저장할 수 없는 문자를 뺐습니다: ") + dropped.join(u' '));
  return kept;
}

QString usableCallKey(const QString& key, QStringList* problems) {
  // CIDSNUM's width: a longer key would be stored cut, and then never found
  // again by the key it came with.
  constexpr qsizetype kStoredKeyBytes = 30;
  // Blanks are trimmed before the cut, so leading ones use up none of the 30 bytes. The width
  // counts CP949 bytes, not characters: 15 Hangul syllables of two bytes each fill it.
  return cp949::cutToWidth(usableCallText(key, QStringLiteral("통화키"), problems).trimmed(), kStoredKeyBytes);
}

QString smsMemo(const QString& name, const QString& message) {
  return QStringLiteral(" 고 객 명: ") + name + QStringLiteral("\r\n\r\n") + withCrLfLineEnds(message);
}

QString withCrLfLineEnds(const QString& text) {
  QString result;
  // The extra sixteenth is room for added CRs; a text with more line ends than that still fits, as
  // the string grows.
  result.reserve(text.size() + text.size() / 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A CR goes in only where the LF lacks one, so "a\nb\r\nc" becomes "a\r\nb\r\nc" and a second
    // pass changes nothing.
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) result += u'\r';
    result += text[i];
  }
  return result;
}

CallIntake::CallIntake() : m_clock([] { return QDateTime::currentDateTime(); }) {}

void CallIntake::setRules(const RecordingRules& rules) {
  const QMutexLocker lock(&m_mutex);
  m_rules = rules;
}

RecordingRules CallIntake::rules() const {
  const QMutexLocker lock(&m_mutex);
  return m_rules;
}

void CallIntake::setClock(std::function<QDateTime()> clock) {
  const QMutexLocker lock(&m_mutex);
  m_clock = std::move(clock);
}

QDateTime CallIntake::now() const {
  const QMutexLocker lock(&m_mutex);
  // The clock runs under the mutex, which is not recursive: a clock that called back into this
  // object would deadlock.
  return m_clock();
}

void CallIntake::setSpool(CallSpool* spool) {
  const QMutexLocker lock(&m_mutex);
  m_spool = spool;
}

CallSpool* CallIntake::spool() const {
  const QMutexLocker lock(&m_mutex);
  return m_spool;
}

QString CallIntake::newKey() {
  const QMutexLocker lock(&m_mutex);
  return m_keys.next(m_clock());
}

QString CallIntake::realDateTime(const QString& dateTimeText, QStringList& problems) const {
  // now() takes and releases the mutex itself, so this must not be called with it held.
  return dateTimeOrNow(dateTimeText, now(), problems);
}

QString CallIntake::addToSpool(const CallRow& row) {
  // Remembered even without a spool, so keptKey() also knows the calls that are written straight
  // into the log.
  rememberKey(row.callKey);
  return m_spool ? m_spool->add(row) : QString();
}

void CallIntake::rememberKey(const QString& callKey) {
  // A repeated key keeps its old place in the order, so its age counts from its first arrival. The
  // set and the queue must hold the same keys, or the removal below would forget the wrong one.
  if (m_keptKeys.contains(callKey)) return;
  m_keptKeys.insert(callKey);
  m_keptOrder.push_back(callKey);
  if (m_keptOrder.size() <= kKeysRemembered) return;
  m_keptKeys.remove(m_keptOrder.front());
  m_keptOrder.pop_front();
}

bool CallIntake::keptKey(const QString& callKey) const {
  const QMutexLocker lock(&m_mutex);
  return m_keptKeys.contains(callKey);
}

KeptCall CallIntake::keep(const IncomingCall& call) {
  const QMutexLocker lock(&m_mutex);
  KeptCall kept;
  const QString callKey = usableCallKey(call.callKey, &kept.problems);
  const QString number = usableCallText(call.number, QStringLiteral("전화번호"), &kept.problems).trimmed();
  // A lone "?" counts as no number, just like an empty text.
  const bool withheld = number.isEmpty() || number == u"?";
  kept.looksUp = !withheld && number.size() >= kLookedUpLength;
  TCallerData caller;
  if (withheld) {
    kept.ignored = m_rules.ignoreWithheld;
  } else if (!kept.looksUp) {
    // With all rules on, "12" is ignored, "114" has three characters and is logged as spam, and an
    // eight-character number skips this branch and is looked up.
    kept.ignored = number.size() < kShortLength && m_rules.ignoreShort;
    if (m_rules.markSpam) caller.Memo = QStringLiteral("스팸");
  }
  // Returns before a key is made or remembered, so keptKey() does not learn of an ignored call;
  // the problems found so far still go back.
  if (kept.ignored) return kept;
  const QString label = usableCallText(call.lineLabel, QStringLiteral("회선"), &kept.problems);
  kept.carrierKey = !callKey.isEmpty();
  // A later event of a call that waits in the spool waits behind it, and
  // sets its buffer mark once both are written.
  kept.laterEvent = kept.carrierKey && m_spool && m_spool->holdsKey(callKey);
  // One reading serves the replaced date, a made key and the arrival time, so they agree. It calls
  // m_clock directly because now() would lock the mutex again.
  const QDateTime now = m_clock();
  // The values are matched by position, so their order must follow that of CallRow.
  kept.row = {dateTimeOrNow(call.dateTimeText, now, kept.problems),
              withheld ? kWithheld : xFormatPhone(number),
              lineLabel(m_rules.lineNames, call.port, call.line, label),
              caller,
              number,
              caller.Memo,
              call.bufferMark,
              QStringLiteral("T"),
              kept.carrierKey ? callKey : m_keys.next(now),
              QString(),
              kept.looksUp && !kept.laterEvent,
              now};
  kept.entry = addToSpool(kept.row);
  return kept;
}

KeptCall CallIntake::keep(const IncomingSms& sms) {
  const QMutexLocker lock(&m_mutex);
  KeptCall kept;
  const QString number = usableCallText(sms.callerNumber, QStringLiteral("전화번호"), &kept.problems);
  const QString message = usableCallText(sms.messageText, QStringLiteral("문자내용"), &kept.problems);
  const QString label = usableCallText(sms.calledNumber, QStringLiteral("회선"), &kept.problems);
  const QString callKey = usableCallKey(sms.callKey, &kept.problems);
  kept.looksUp = true;
  const QDateTime now = m_clock();
  // The message goes in twice: inside the memo, with CR LF line ends and an empty sender name, and
  // by itself as it was cleaned.
  kept.row = {dateTimeOrNow(sms.dateTimeText, now, kept.problems),
              xFormatPhone(number),
              label,
              TCallerData(),
              number,
              smsMemo(QString(), message),
              QString(),
              QStringLiteral("S"),
              callKey,
              message,
              true,
              now};
  kept.entry = addToSpool(kept.row);
  return kept;
}
