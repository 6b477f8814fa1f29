#include "callmark/calls/call_recorder.h"

#include "office/agency/record_keys.h"
#include "callmark/calls/date_time_text.h"
#include "callmark/calls/line_labels.h"
#include "platform/dbf/table.h"
#include "foundation/routines/format_routines.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

namespace {

const QString kWithheld = QStringLiteral("발신자표시제한");
constexpr int kLookedUpLength = 8;  // shorter numbers are extensions, services and the like
constexpr int kShortLength = 3;

// Sets a flag for the length of a scope, however it is left.
class Busy {
 public:
  explicit Busy(bool& flag) : m_flag(flag) { m_flag = true; }
  ~Busy() { m_flag = false; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  bool& m_flag;
};

// The memo of a text message: its sender's name, then the message.
QString smsMemo(const QString& name, const QString& message) {
  return QStringLiteral(" 고 객 명: ") + name + QStringLiteral("\r\n\r\n") + withCrLfLineEnds(message);
}

QString joinedAddress(const TCallerData& caller) {
  return caller.Address1.trimmed() + u' ' + caller.Address2.trimmed();
}

// A character that was dropped, as the status line can show it: a control
// character as "\xNN", any other by its code ("U+FFFD" for bytes a peer
// could not decode, which would show as a blank box).
QString droppedCharacter(QStringView character) {
  const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                              : char32_t(character.front().unicode());
  if (code < 0x20 || code == 0x7F) return QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
  return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

// text without the characters the log cannot hold and the control
// characters but CR, LF and tab; what went is added to dropped, each as
// droppedCharacter() shows it, separated by blanks.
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
    at += units;
  }
  return kept;
}

}  // namespace

// One row of the call log, as it is appended.
struct CallRecorder::Row {
  QString dateTimeText;
  QString displayedNumber;  // CIDTELE
  QString lineLabel;        // CIDLINE
  TCallerData caller;       // CIDSERI, CIDNAME, CIDADDR, CIDMODE
  QString received;         // CIDDATA
  QString memo;             // CIDMEMO
  QString bufferMark;       // CIDBUFF
  QString status;           // CIDSTAT
  QString callKey;          // CIDSNUM
};

CallRecorder::CallRecorder(dbf::Table& callLog, std::function<TCallerData(const QString& number)> lookup)
    : m_callLog(callLog), m_lookup(std::move(lookup)), m_clock([] { return QDateTime::currentDateTime(); }) {}

CallRecorder::Outcome CallRecorder::RecordIncomingCall(const IncomingCall& call) {
  const Busy busy(m_busy);
  const QString callKey = usable(call.callKey, QStringLiteral("통화키"));
  if (!callKey.isEmpty() && updateLoggedCall(callKey, call.bufferMark)) return Outcome::Updated;

  const QString number = usable(call.number, QStringLiteral("전화번호")).trimmed();
  const bool withheld = number.isEmpty() || number == u"?";
  TCallerData caller;
  if (withheld) {
    if (m_rules.ignoreWithheld) return Outcome::Ignored;
  } else if (number.size() >= kLookedUpLength) {
    if (m_lookup) caller = m_lookup(number);
  } else {
    if (number.size() < kShortLength && m_rules.ignoreShort) return Outcome::Ignored;
    if (m_rules.markSpam) caller.Memo = QStringLiteral("스팸");
  }

  Row row{realDateTime(call.dateTimeText),
          withheld ? kWithheld : xFormatPhone(number),
          lineLabel(m_rules.lineNames, call.port, call.line, usable(call.lineLabel, QStringLiteral("회선"))),
          caller,
          number,
          caller.Memo,
          call.bufferMark,
          QStringLiteral("T"),
          callKey.isEmpty() ? m_keys.next(m_clock()) : callKey};
  announce(append(row), {QStringLiteral("C"), row.memo, row.dateTimeText, number, row.bufferMark, row.status,
                         caller.CustomerNo, caller.Mode, row.lineLabel, row.callKey, caller.Name,
                         row.displayedNumber, joinedAddress(caller)});
  return Outcome::Logged;
}

CallRecorder::Outcome CallRecorder::RecordIncomingSms(const IncomingSms& sms) {
  const Busy busy(m_busy);
  const QString number = usable(sms.callerNumber, QStringLiteral("전화번호"));
  const TCallerData caller = m_lookup ? m_lookup(number) : TCallerData();
  Row row{realDateTime(sms.dateTimeText),
          xFormatPhone(number),
          usable(sms.calledNumber, QStringLiteral("회선")),
          caller,
          number,
          smsMemo(caller.Name, usable(sms.messageText, QStringLiteral("문자내용"))),
          QString(),
          QStringLiteral("S"),
          usable(sms.callKey, QStringLiteral("통화키"))};
  announce(append(row), {QStringLiteral("C"), row.memo, row.dateTimeText, number, QString(), row.status,
                         caller.CustomerNo, caller.Mode, row.lineLabel, row.callKey, caller.Name,
                         row.displayedNumber, joinedAddress(caller)});
  return Outcome::Logged;
}

QString CallRecorder::RecordCopy(const CallCopy& copy) {
  const Busy busy(m_busy);
  TCallerData caller;
  caller.CustomerNo = copy.customerNo;
  caller.Name = copy.name;
  caller.Address1 = copy.address;  // already joined
  caller.Mode = copy.kind;
  const QString key = m_keys.next(m_clock());
  // Without its memo the copy of a customer's call would pop up as an
  // unregistered caller's.
  append({copy.dateTimeText, copy.displayedNumber, copy.lineLabel, caller, copy.received, copy.memo, copy.bufferMark,
          copy.status, key});
  return key;
}

bool CallRecorder::RecordFetched(const FetchedCall& fetched) {
  const Busy busy(m_busy);
  const QString callKey = usable(fetched.callKey, QStringLiteral("통화키"));
  if (findKey(callKey)) return false;
  const QString number = usable(fetched.callerNumber, QStringLiteral("전화번호"));
  const TCallerData caller = m_lookup ? m_lookup(number.trimmed()) : TCallerData();
  const QString memo =
      fetched.isMessage ? smsMemo(caller.Name, usable(fetched.messageText, QStringLiteral("문자내용"))) : caller.Memo;
  append({realDateTime(fetched.dateTimeText), xFormatPhone(number), usable(fetched.calledLine, QStringLiteral("회선")),
          caller, number, memo, QStringLiteral("B"), fetched.isMessage ? QStringLiteral("S") : QStringLiteral("T"),
          callKey});
  return true;
}

// The key names a logged call when a row holds exactly that key (a seek
// alone would also take a longer key that begins with it).
bool CallRecorder::findKey(const QString& callKey) {
  selectTag(m_callLog, QStringLiteral("CIDSNUM"));
  return m_callLog.seek(callKey) && m_callLog.text(u"CIDSNUM").trimmed() == callKey;
}

bool CallRecorder::updateLoggedCall(const QString& callKey, const QString& bufferMark) {
  if (!findKey(callKey)) return false;
  m_callLog.lockRecord();
  m_callLog.setText(u"CIDBUFF", bufferMark);
  m_callLog.commit();
  m_callLog.unlockRecord();
  if (rowChanged) rowChanged(m_callLog.recNo());
  return true;
}

qint64 CallRecorder::append(const Row& row) {
  // A text the log cannot hold is refused before the row is appended, so a
  // failed recording leaves no blank row behind.
  for (const QString& text : {row.dateTimeText, row.displayedNumber, row.lineLabel, row.caller.CustomerNo,
                              row.caller.Name, joinedAddress(row.caller), row.received, row.memo, row.callKey})
    cp949::encode(text);
  selectTag(m_callLog, QStringLiteral("CIDDATE"));
  m_callLog.append();
  try {
    appendRow(row);
  } catch (const Failure&) {
    // The appended row is blank or half written: it goes, so no failed
    // recording leaves a row in the log.
    try {
      m_callLog.cancel();
      m_callLog.deleteRecord();
      m_callLog.unlockRecord();
    } catch (const Failure&) {
      // The first failure is the one to report; the row stays deleted or
      // blank either way.
    }
    throw;
  }
  const qint64 recNo = m_callLog.recNo();
  markSeen(recNo);
  return recNo;
}

void CallRecorder::appendRow(const Row& row) {
  m_callLog.setText(u"CIDDATE", row.dateTimeText.left(10));
  m_callLog.setText(u"CIDTIME", row.dateTimeText.mid(11, 5));
  m_callLog.setText(u"CIDTELE", row.displayedNumber);
  m_callLog.setText(u"CIDSERI", row.caller.CustomerNo);
  m_callLog.setText(u"CIDNAME", row.caller.Name);
  m_callLog.setText(u"CIDADDR", joinedAddress(row.caller));
  m_callLog.setText(u"CIDMODE", row.caller.Mode);
  m_callLog.setText(u"CIDLINE", row.lineLabel);
  m_callLog.setText(u"CIDDATA", row.received);
  m_callLog.setText(u"CIDMEMO", row.memo);
  m_callLog.setText(u"CIDBUFF", row.bufferMark);
  m_callLog.setText(u"CIDSTAT", row.status);
  m_callLog.setText(u"CIDSNUM", row.callKey);
  m_callLog.commit();
  m_callLog.unlockRecord();
}

// Another PC may have appended rows between the last poll and this row:
// the last seen count stays before them until the poll has shown them.
void CallRecorder::markSeen(qint64 recNo) {
  if (recNo != m_lastSeenCount + 1) {
    m_ownUnseen.insert(recNo);
    return;
  }
  m_lastSeenCount = recNo;
  while (!m_ownUnseen.empty() && *m_ownUnseen.begin() <= m_lastSeenCount + 1) {
    m_lastSeenCount = std::max(m_lastSeenCount, *m_ownUnseen.begin());
    m_ownUnseen.erase(m_ownUnseen.begin());
  }
}

void CallRecorder::setLastSeenCount(qint64 count) {
  m_lastSeenCount = count;
  m_ownUnseen.clear();
}

void CallRecorder::rememberLogCount() { setLastSeenCount(m_callLog.recordCount()); }

QList<qint64> CallRecorder::takeNewRecords() {
  const qint64 count = m_callLog.recordCount();
  QList<qint64> added;
  for (qint64 recNo = m_lastSeenCount + 1; recNo <= count; ++recNo) {
    if (m_ownUnseen.count(recNo) != 0) continue;
    m_callLog.go(recNo);
    if (!m_callLog.isDeleted()) added.append(recNo);
  }
  m_lastSeenCount = count;
  m_ownUnseen.erase(m_ownUnseen.begin(), m_ownUnseen.upper_bound(count));
  return added;
}

QString CallRecorder::usable(const QString& text, const QString& what) {
  QStringList dropped;
  const QString kept = withoutUnusable(text, &dropped);
  if (!dropped.isEmpty() && unusableText)
    unusableText(what + QStringLiteral("에서 저장할 수 없는 문자를 뺐습니다: ") + dropped.join(u' '));
  return kept;
}

QString CallRecorder::realDateTime(const QString& dateTimeText) {
  if (isRealDateTimeText(dateTimeText)) return dateTimeText;
  const QString now = m_clock().toString(QStringLiteral("yyyy.MM.dd HH:mm"));
  if (unusableText)
    unusableText(QStringLiteral("있을 수 없는 수신일시 \"") + withoutUnusable(dateTimeText, nullptr).left(20) +
                 QStringLiteral("\" 대신 이 PC의 시각(") + now + QStringLiteral(")으로 저장했습니다."));
  return now;
}

void CallRecorder::announce(qint64 recNo, const CallPopup& popup) {
  if (rowAppended) rowAppended(recNo);
  if (showCallPopup) showCallPopup(popup);
}

QString withCrLfLineEnds(const QString& text) {
  QString result;
  result.reserve(text.size() + text.size() / 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) result += u'\r';
    result += text[i];
  }
  return result;
}
