#include "callmark/calls/call_recorder.h"

#include "office/agency/record_keys.h"
#include "callmark/calls/date_time_text.h"
#include "callmark/calls/line_labels.h"
#include "platform/dbf/table.h"
#include "foundation/routines/format_routines.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QLockFile>
#include <QScopeGuard>

namespace {

const QString kWithheld = QStringLiteral("발신자표시제한");
constexpr int kLookedUpLength = 8;  // shorter numbers are extensions, services and the like
constexpr int kShortLength = 3;

// Sets a flag for the length of a scope, however it is left, and gives
// it back its value after.
class Busy {
 public:
  explicit Busy(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
  ~Busy() { m_flag = m_was; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  bool& m_flag;
  bool m_was;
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

// The key names a logged call when a row holds exactly that key (a seek
// alone would also take a longer key that begins with it).
bool findCallKey(dbf::Table& log, const QString& callKey) {
  selectTag(log, QStringLiteral("CIDSNUM"));
  return log.seek(callKey) && log.text(u"CIDSNUM").trimmed() == callKey;
}

void writeRow(dbf::Table& log, const CallRow& row) {
  log.setText(u"CIDDATE", row.dateTimeText.left(10));
  log.setText(u"CIDTIME", row.dateTimeText.mid(11, 5));
  log.setText(u"CIDTELE", row.displayedNumber);
  log.setText(u"CIDSERI", row.caller.CustomerNo);
  log.setText(u"CIDNAME", row.caller.Name);
  log.setText(u"CIDADDR", joinedAddress(row.caller));
  log.setText(u"CIDMODE", row.caller.Mode);
  log.setText(u"CIDLINE", row.lineLabel);
  log.setText(u"CIDDATA", row.received);
  log.setText(u"CIDMEMO", row.memo);
  log.setText(u"CIDBUFF", row.bufferMark);
  log.setText(u"CIDSTAT", row.status);
  log.setText(u"CIDSNUM", row.callKey);
  log.commit();
  log.unlockRecord();
}

}  // namespace

CallRecorder::CallRecorder(dbf::Table& callLog, std::function<TCallerData(const QString& number)> lookup)
    : m_callLog(callLog), m_lookup(std::move(lookup)), m_clock([] { return QDateTime::currentDateTime(); }) {}

CallRecorder::Outcome CallRecorder::RecordIncomingCall(const IncomingCall& call) {
  const Busy busy(m_busy);
  const QString callKey = usable(call.callKey, QStringLiteral("통화키"));
  const QString number = usable(call.number, QStringLiteral("전화번호")).trimmed();
  const bool withheld = number.isEmpty() || number == u"?";
  const bool looksUp = !withheld && number.size() >= kLookedUpLength;
  TCallerData caller;
  if (withheld) {
    if (m_rules.ignoreWithheld) return Outcome::Ignored;
  } else if (!looksUp) {
    if (number.size() < kShortLength && m_rules.ignoreShort) return Outcome::Ignored;
    if (m_rules.markSpam) caller.Memo = QStringLiteral("스팸");
  }
  // A later event of a call that waits in the spool waits behind it, and
  // sets its buffer mark once both are written.
  const bool laterEvent = !callKey.isEmpty() && m_spool && m_spool->holdsKey(callKey);
  // Kept before the data folder is read for its key or its caller, so that
  // a program stopped meanwhile, or a folder that does not answer, loses
  // no call; the caller is looked up after.
  CallRow row{realDateTime(call.dateTimeText),
              withheld ? kWithheld : xFormatPhone(number),
              lineLabel(m_rules.lineNames, call.port, call.line, usable(call.lineLabel, QStringLiteral("회선"))),
              caller,
              number,
              caller.Memo,
              call.bufferMark,
              QStringLiteral("T"),
              callKey.isEmpty() ? m_keys.next(m_clock()) : callKey,
              QString(),
              looksUp && !laterEvent};
  const QString kept = keep(row);
  if (!callKey.isEmpty()) {
    try {
      if (updateLoggedCall(callKey, call.bufferMark)) {
        letGo(kept);
        return Outcome::Updated;
      }
    } catch (const Failure&) {
      // The log cannot be read now: the call is kept, and its key asked for
      // again when it is written.
      if (kept.isEmpty()) throw;
    }
  }
  if (laterEvent && !kept.isEmpty()) {
    writeSpooled();
    return Outcome::Updated;
  }
  if (looksUp) lookUpKept(kept, row);
  record(kept, row,
         {QStringLiteral("C"), row.memo, row.dateTimeText, number, row.bufferMark, row.status, row.caller.CustomerNo,
          row.caller.Mode, row.lineLabel, row.callKey, row.caller.Name, row.displayedNumber, joinedAddress(row.caller)});
  return Outcome::Logged;
}

CallRecorder::Outcome CallRecorder::RecordIncomingSms(const IncomingSms& sms) {
  const Busy busy(m_busy);
  const QString number = usable(sms.callerNumber, QStringLiteral("전화번호"));
  const QString message = usable(sms.messageText, QStringLiteral("문자내용"));
  CallRow row{realDateTime(sms.dateTimeText),
              xFormatPhone(number),
              usable(sms.calledNumber, QStringLiteral("회선")),
              TCallerData(),
              number,
              smsMemo(QString(), message),
              QString(),
              QStringLiteral("S"),
              usable(sms.callKey, QStringLiteral("통화키")),
              message,
              true};
  // Kept before the customers are read for its sender (see above).
  const QString kept = keep(row);
  lookUpKept(kept, row);
  record(kept, row,
         {QStringLiteral("C"), row.memo, row.dateTimeText, number, QString(), row.status, row.caller.CustomerNo,
          row.caller.Mode, row.lineLabel, row.callKey, row.caller.Name, row.displayedNumber, joinedAddress(row.caller)});
  return Outcome::Logged;
}

QString CallRecorder::keep(const CallRow& row) {
  if (!m_spool) return QString();
  try {
    return m_spool->add(row);
  } catch (const Failure&) {
    // The program folder cannot keep it: the call goes straight into the
    // log, or the failure is the caller's to report.
    return QString();
  }
}

void CallRecorder::letGo(const QString& kept) {
  if (kept.isEmpty()) return;
  try {
    m_spool->remove(kept);
  } catch (const Failure&) {
    // Left in the spool, it only sets the logged row's buffer mark again
    // when it is written.
  }
}

void CallRecorder::lookUpKept(const QString& kept, CallRow& row) {
  bool lookUpLater = false;
  row.caller = lookUp(row.received, lookUpLater);
  row.memo = row.status == u"S" ? smsMemo(row.caller.Name, row.message) : row.caller.Memo;
  row.lookUpLater = lookUpLater;
  if (kept.isEmpty() || lookUpLater) return;
  try {
    m_spool->replace(kept, row);
  } catch (const Failure&) {
    // The entry keeps the call without its caller, who is looked up again
    // when it is written.
  }
}

TCallerData CallRecorder::lookUp(const QString& number, bool& lookUpLater) {
  lookUpLater = false;
  if (!m_lookup) return TCallerData();
  try {
    return m_lookup(number);
  } catch (const Failure&) {
    // Without a spool the failure ends the recording, as it always did.
    if (!m_spool) throw;
    lookUpLater = true;
    return TCallerData();
  }
}

void CallRecorder::record(const QString& kept, const CallRow& row, const CallPopup& popup) {
  if (kept.isEmpty()) return announce(append(row), popup);
  m_ownKept.insert(kept);
  m_announcing = kept;
  m_announcedRecNo = -1;
  writeSpooled();
  m_announcing.clear();
  if (m_announcedRecNo > 0) return announce(m_announcedRecNo, popup);
  if (m_announcedRecNo < 0 && rowWaiting) rowWaiting(row);
  if (showCallPopup) showCallPopup(popup);
}

QString CallRecorder::writeSpooled() {
  m_spoolFailure.clear();
  if (!m_spool) return QString();
  // Waiting rows settle in the grid meanwhile: its row events keep quiet.
  const Busy busy(m_busy);
  try {
    if (m_spool->count() == 0) return QString();
    const std::unique_ptr<QLockFile> turn = m_spool->writeLock();
    if (!turn) return QString();  // another process writes them now
    // A cursor of its own, opened through the data folder each time: a
    // folder that went away and came back (a share reconnected) is reached
    // afresh, and the row is on disk before its call leaves the spool.
    dbf::Table log;
    log.setFolder(m_callLog.folder());
    log.setTableName(m_callLog.tableName());
    log.setCommitLevel(dbf::CommitLevel::Full);
    log.open();
    for (const SpooledCall& call : m_spool->pending()) {
      const qint64 recNo = writeKept(log, call.row);
      m_spool->remove(call.name);
      if (m_ownKept.erase(call.name) == 0) continue;  // another run's or process's: the poll shows it
      if (recNo > 0) markSeen(recNo);
      if (call.name == m_announcing)
        m_announcedRecNo = recNo;
      else if (callWritten)
        callWritten(call.row.callKey, recNo);
    }
    return QString();
  } catch (const Failure& failure) {
    m_spoolFailure = failure.text();
    return m_spoolFailure;
  }
}

qint64 CallRecorder::writeKept(dbf::Table& log, CallRow row) {
  // Customer tables still out of reach: the call goes in without its
  // customer rather than wait for them.
  if (row.lookUpLater) lookUpKept(QString(), row);
  // Under the table's lock, so that no other writer puts the same key in
  // between the question and the append.
  log.lockTable();
  const auto unlock = qScopeGuard([&log] { log.unlockTable(); });
  if (findCallKey(log, row.callKey)) {
    log.lockRecord();
    log.setText(u"CIDBUFF", row.bufferMark);
    log.commit();
    log.unlockRecord();
    return 0;
  }
  return appendTo(log, row);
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
  if (findCallKey(m_callLog, callKey)) return false;
  const QString number = usable(fetched.callerNumber, QStringLiteral("전화번호"));
  const TCallerData caller = m_lookup ? m_lookup(number.trimmed()) : TCallerData();
  const QString memo =
      fetched.isMessage ? smsMemo(caller.Name, usable(fetched.messageText, QStringLiteral("문자내용"))) : caller.Memo;
  append({realDateTime(fetched.dateTimeText), xFormatPhone(number), usable(fetched.calledLine, QStringLiteral("회선")),
          caller, number, memo, QStringLiteral("B"), fetched.isMessage ? QStringLiteral("S") : QStringLiteral("T"),
          callKey});
  return true;
}

bool CallRecorder::updateLoggedCall(const QString& callKey, const QString& bufferMark) {
  if (!findCallKey(m_callLog, callKey)) return false;
  m_callLog.lockRecord();
  m_callLog.setText(u"CIDBUFF", bufferMark);
  m_callLog.commit();
  m_callLog.unlockRecord();
  if (rowChanged) rowChanged(m_callLog.recNo());
  return true;
}

qint64 CallRecorder::append(const CallRow& row) {
  const qint64 recNo = appendTo(m_callLog, row);
  markSeen(recNo);
  return recNo;
}

qint64 CallRecorder::appendTo(dbf::Table& log, const CallRow& row) {
  // A text the log cannot hold is refused before the row is appended, so a
  // failed recording leaves no blank row behind.
  for (const QString& text : {row.dateTimeText, row.displayedNumber, row.lineLabel, row.caller.CustomerNo,
                              row.caller.Name, joinedAddress(row.caller), row.received, row.memo, row.callKey})
    cp949::encode(text);
  selectTag(log, QStringLiteral("CIDDATE"));
  log.append();
  try {
    writeRow(log, row);
  } catch (const Failure&) {
    // The appended row is blank or half written: it goes, so no failed
    // recording leaves a row in the log.
    try {
      log.cancel();
      log.deleteRecord();
      log.unlockRecord();
    } catch (const Failure&) {
      // The first failure is the one to report; the row stays deleted or
      // blank either way.
    }
    throw;
  }
  return log.recNo();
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
