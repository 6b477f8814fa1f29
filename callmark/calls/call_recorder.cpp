#include "callmark/calls/call_recorder.h"

#include "callmark/calls/blank_call_rows.h"
#include "callmark/calls/call_log_open.h"
#include "office/agency/record_keys.h"
#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "foundation/routines/format_routines.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>

#include <optional>

namespace {

const QString kLogNotOpened = QStringLiteral("데이터 폴더의 수신내역(SLCIDT.DBF)을 아직 열지 못했습니다");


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

QString joinedAddress(const TCallerData& caller) {
  return caller.Address1.trimmed() + u' ' + caller.Address2.trimmed();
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

// A new call or message as the pop-up takes it, taken on this PC.
CallPopup newCallPopup(const CallRow& row) {
  CallPopup popup{QStringLiteral("C"), row.memo, row.dateTimeText, row.received,
                  row.status == u"S" ? QString() : row.bufferMark,
                  row.status, row.caller.CustomerNo, row.caller.Mode, row.lineLabel, row.callKey, row.caller.Name,
                  row.displayedNumber, joinedAddress(row.caller)};
  popup.takenHere = true;
  popup.arrivedAt = row.arrivedAt;
  return popup;
}

}  // namespace

CallRecorder::CallRecorder(dbf::Table& callLog, std::function<TCallerData(const QString& number)> lookup)
    : CallRecorder(std::move(lookup)) {
  setCallLog(callLog);
}

CallRecorder::CallRecorder(std::function<TCallerData(const QString& number)> lookup) : m_lookup(std::move(lookup)) {}

void CallRecorder::setCallLog(dbf::Table& callLog) {
  m_callLog = &callLog;
  m_callLogFailed = false;
}

CallLogGate& CallRecorder::gate() {
  if (!m_callLog) throw Failure(Failure::Kind::NotFound, kLogNotOpened);
  // The log's folder as it is set now (it may be set after this recorder
  // was given the log).
  const QString folder = QFileInfo(m_callLog->path()).absolutePath();
  if (!m_gate || m_gate->dataFolder() != folder) m_gate = std::make_unique<CallLogGate>(folder);
  return *m_gate;
}

dbf::Table& CallRecorder::callLog() {
  if (!m_callLog) throw Failure(Failure::Kind::NotFound, kLogNotOpened);
  gate().pass();
  if (m_callLogFailed || !m_callLog->isOpen()) {
    // The files of a folder that went away and came back (a share
    // reconnected), or a cursor a failure left without its index, are
    // reached afresh, on its index.
    reopenCallLogIndexed(*m_callLog);
    m_callLogFailed = false;
  }
  return *m_callLog;
}

void CallRecorder::setSpool(CallSpool* spool) {
  m_spool = spool;
  m_intake.setSpool(spool);
}

CallRecorder::Outcome CallRecorder::RecordIncomingCall(const IncomingCall& call) {
  const Busy busy(m_busy);
  return recordKept(call.kept ? *call.kept : m_intake.keep(call));
}

CallRecorder::Outcome CallRecorder::RecordIncomingSms(const IncomingSms& sms) {
  const Busy busy(m_busy);
  return recordKept(sms.kept ? *sms.kept : m_intake.keep(sms));
}

CallRecorder::Outcome CallRecorder::recordKept(const KeptCall& kept) {
  if (unusableText)
    for (const QString& problem : kept.problems) unusableText(problem);
  if (kept.ignored) return Outcome::Ignored;
  // Written by a slice before its recording came to it (the user interface
  // was held meanwhile): its row is in the log, and it is still a new call.
  const auto early = m_writtenEarly.constFind(kept.entry);
  const bool writtenEarly = !kept.entry.isEmpty() && early != m_writtenEarly.cend();
  const bool appendedEarly = writtenEarly && early.value();
  if (writtenEarly) m_writtenEarly.erase(early);
  else if (!kept.entry.isEmpty()) m_recorded.insert(kept.entry);
  if (kept.laterEvent && !kept.entry.isEmpty()) {
    // It waits behind the call it follows, and sets its mark once written.
    if (!writtenEarly) writeUnlessBehind();
    return Outcome::Updated;
  }
  CallRow row = kept.row;
  // A carrier's key found in the log is a later event of a logged call,
  // unless a slice of this run wrote this very call before its recording
  // came to it: that one is still a new call, popped up and announced.
  if (kept.carrierKey && !appendedEarly) {
    try {
      if (updateLoggedCall(row.callKey, row.bufferMark)) {
        letGo(kept.entry);
        return Outcome::Updated;
      }
    } catch (const Failure&) {
      // The log cannot be asked now (out of reach, or another PC holds
      // it): the call is shown as a new one, and its key asked for again
      // when it is written.
      callLogFailed();
      if (kept.entry.isEmpty()) throw;
    }
  }
  if (kept.looksUp) lookUpKept(writtenEarly ? QString() : kept.entry, row);
  if (writtenEarly) {
    if (rowWaiting) rowWaiting(row, false);  // the grid holds its key already, or takes it waiting
    if (showCallPopup) showCallPopup(newCallPopup(row));
    return Outcome::Logged;
  }
  record(kept.entry, row, newCallPopup(row));
  return Outcome::Logged;
}

void CallRecorder::letGo(const QString& kept) {
  if (kept.isEmpty()) return;
  m_recorded.erase(kept);
  try {
    m_spool->remove(kept);
  } catch (const Failure&) {
    // Left on disk, a later run only sets the logged row's buffer mark
    // again when it writes it.
  }
}

void CallRecorder::lookUpKept(const QString& kept, CallRow& row) {
  bool lookUpLater = false;
  row.caller = lookUp(row.received, lookUpLater);
  row.memo = row.status == u"S" ? smsMemo(row.caller.Name, row.message) : row.caller.Memo;
  row.lookUpLater = lookUpLater;
  if (kept.isEmpty() || lookUpLater) return;
  // A failed write keeps the call without its caller on disk, who is then
  // looked up again when it is written.
  m_spool->replace(kept, row);
}

TCallerData CallRecorder::lookUp(const QString& number, bool& lookUpLater) {
  lookUpLater = false;
  if (!m_lookup) return TCallerData();
  try {
    // A PC that holds a customer table (stopped while it wrote it) keeps
    // no call from the screen: the caller is looked up when it is written.
    const std::optional<dbf::ScopedLockTimeout> brief =
        m_spool ? std::make_optional<dbf::ScopedLockTimeout>(kLockWait) : std::nullopt;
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
  // Shown from the spool before the log is asked to take it: the log may
  // be out of reach, or held by another PC.
  if (rowWaiting) rowWaiting(row, m_spool->isHeld(kept));
  if (showCallPopup) showCallPopup(popup);
  writeUnlessBehind();
  // Its recording is remembered until a slice writes it.
  if (callLeftWaiting && m_recorded.count(kept) > 0) callLeftWaiting(row, m_spool->isHeld(kept));
}

void CallRecorder::writeUnlessBehind() {
  // While the calls before it wait (the log out of reach, or held by
  // another PC), a call waits behind them for the next writeSpooled the
  // window has set: a try at each call would hold the window, a lock's
  // wait or a failing share's at every one, and fall further behind the
  // more calls come.
  if (m_spoolFailure.isEmpty() && !m_waitsItsTurn) writeSpooled();
}

QString CallRecorder::writeSpooled(qsizetype limit) {
  m_spoolFailure.clear();
  m_waitsItsTurn = false;
  if (!m_spool) return QString();
  // Waiting rows settle in the grid meanwhile: its row events keep quiet.
  const Busy busy(m_busy);
  const dbf::ScopedLockTimeout brief(kLockWait);
  try {
    writeSlice(limit);
    return QString();
  } catch (const Failure& failure) {
    m_spoolFailure = failure.text();
    // Another PC holds a lock of the log (its slice, or a PC stopped
    // while it held it): the calls wait their turn, which is no failure
    // of the folder.
    m_waitsItsTurn = failure.kind() == Failure::Kind::Busy && m_callLog && gate().isOpen();
    return m_waitsItsTurn ? QString() : m_spoolFailure;
  }
}

void CallRecorder::writeSlice(qsizetype limit) {
  m_spool->keepHeld();
  if (m_spool->count() == 0) return;
  if (!m_callLog) throw Failure(Failure::Kind::NotFound, kLogNotOpened);
  gate().pass();
  std::unique_ptr<QLockFile> turn;
  if (!m_spool->takeWriteTurn(turn)) return;  // another process writes them now
  // A cursor of its own, opened through the data folder each time: a
  // folder that went away and came back (a share reconnected) is reached
  // afresh, and the row is on disk before its call leaves the spool.
  dbf::Table log;
  log.setFolder(m_callLog->folder());
  log.setTableName(m_callLog->tableName());
  log.setCommitLevel(dbf::CommitLevel::Full);
  reopenCallLogIndexed(log);
  removeBlankCallRows(log);
  const QList<SpooledCall> calls = m_spool->pending(limit);
  const QList<WrittenCall> written = writeKept(log, calls);
  reach(QStringLiteral("log.written"));
  // A restore begun meanwhile may replace the log the rows went into: the
  // calls stay kept, and once the gate opens again the key check finds
  // them in the log then or writes them anew.
  gate().pass();
  // Every call written goes to the grid, also when the spool cannot drop
  // one of them (its file stays for a later run, which finds its key).
  std::optional<Failure> leftOnDisk;
  for (qsizetype i = 0; i < written.size(); ++i) {
    try {
      m_spool->remove(calls[i].name);
    } catch (const Failure& failure) {
      if (!leftOnDisk) leftOnDisk = failure;
    }
    spooledCallWritten(calls[i], written[i]);
  }
  if (leftOnDisk) throw *leftOnDisk;
}

void CallRecorder::spooledCallWritten(const SpooledCall& call, const WrittenCall& written) {
  // A call of this run whose recording is still to come announces itself
  // then; an earlier run's is old news, shown without a pop-up.
  if (call.ours && m_recorded.erase(call.name) == 0) m_writtenEarly.insert(call.name, written.appended);
  // The grid shows the row that holds the call, appended now or found:
  // one found was written by a slice cut short, which the grid may lack.
  if (callWritten) callWritten(call.row.callKey, written.recNo);
}

QList<CallRecorder::WrittenCall> CallRecorder::writeKept(dbf::Table& log, const QList<SpooledCall>& calls) {
  // Under one hold of the table's lock, so that no other writer puts the
  // same key in between the question and the append, as one batch of the
  // engine, in its fast mode: the slice is one update of the log and its
  // index, there whole or not at all whatever moment this process dies at,
  // and reaches the disk with one commit at its end, before any of its
  // calls leaves the spool.
  QList<CallRow> rows;
  for (const SpooledCall& call : calls) {
    rows.append(call.row);
    // Customer tables still out of reach: the call goes in without its
    // customer rather than wait for them. Looked up before the lock.
    if (rows.last().lookUpLater) lookUpKept(QString(), rows.last());
  }
  log.lockTable();
  try {
    log.setFastMode(true);
    log.beginBatch();
    QElapsedTimer writing;
    writing.start();
    QList<WrittenCall> recNos;
    for (const CallRow& row : rows) {
      if (!recNos.isEmpty() && writing.hasExpired(kSliceTime.count())) break;
      recNos.append(writeUnderTableLock(log, row));
    }
    log.commitBatch();
    log.setFastMode(false);
    log.unlockTable();
    return recNos;
  } catch (...) {
    // The folder failed under the write: the cleanup writes nothing more
    // (it could only fail again), and the calls stay in the spool. Rows the
    // slice wrote before are found by their keys when it is written again.
    log.abandon();
    throw;
  }
}

CallRecorder::WrittenCall CallRecorder::writeUnderTableLock(dbf::Table& log, const CallRow& row) {
  if (findCallKey(log, row.callKey)) {
    // A missed call the carrier lists is no later event of a logged one.
    if (row.fetched) return {log.recNo(), false};
    log.lockRecord();
    log.setText(u"CIDBUFF", row.bufferMark);
    log.commit();
    log.unlockRecord();
    return {log.recNo(), false};
  }
  return {appendTo(log, row), true};
}

QString CallRecorder::RecordCopy(const CallCopy& copy) {
  const Busy busy(m_busy);
  TCallerData caller;
  caller.CustomerNo = copy.customerNo;
  caller.Name = copy.name;
  caller.Address1 = copy.address;  // already joined
  caller.Mode = copy.kind;
  const QString key = m_intake.newKey();
  // Without its memo the copy of a customer's call would pop up as an
  // unregistered caller's.
  append({copy.dateTimeText, copy.displayedNumber, copy.lineLabel, caller, copy.received, copy.memo, copy.bufferMark,
          copy.status, key});
  return key;
}

CallRecorder::Fetched CallRecorder::keepFetched(const FetchedCall& fetched) {
  if (!m_spool) return Fetched::NotKept;
  QStringList problems;
  const QString callKey = usableCallKey(fetched.callKey, &problems);
  if (m_spool->holdsKey(callKey)) return m_spool->heldCount() == 0 ? Fetched::Already : Fetched::NotKept;
  const QString number = usableCallText(fetched.callerNumber, QStringLiteral("전화번호"), &problems).trimmed();
  const QString message = fetched.isMessage ? usableCallText(fetched.messageText, QStringLiteral("문자내용"), &problems)
                                            : QString();
  CallRow row{m_intake.realDateTime(fetched.dateTimeText, problems),
              xFormatPhone(number),
              usableCallText(fetched.calledLine, QStringLiteral("회선"), &problems),
              TCallerData(),
              number,
              fetched.isMessage ? smsMemo(QString(), message) : QString(),
              QStringLiteral("B"),
              fetched.isMessage ? QStringLiteral("S") : QStringLiteral("T"),
              callKey,
              message,
              // Looked up as its slice writes it, whatever the number's length.
              true,
              m_intake.now()};
  row.fetched = true;
  if (unusableText)
    for (const QString& problem : problems) unusableText(problem);
  const QString entry = m_spool->add(row);
  // Its recording is this: once written it is no new call to announce.
  m_recorded.insert(entry);
  const bool held = m_spool->isHeld(entry);
  if (rowWaiting) rowWaiting(row, held);
  return held ? Fetched::NotKept : Fetched::Kept;
}

bool CallRecorder::updateLoggedCall(const QString& callKey, const QString& bufferMark) {
  const dbf::ScopedLockTimeout brief(kLockWait);
  dbf::Table& log = callLog();
  if (!findCallKey(log, callKey)) return false;
  log.lockRecord();
  log.setText(u"CIDBUFF", bufferMark);
  log.commit();
  log.unlockRecord();
  if (rowChanged) rowChanged(log.recNo());
  return true;
}

qint64 CallRecorder::append(const CallRow& row) {
  try {
    return appendTo(callLog(), row);
  } catch (const Failure&) {
    callLogFailed();
    throw;
  }
}

qint64 CallRecorder::appendTo(dbf::Table& log, const CallRow& row) {
  // A text the log cannot hold is refused before the row is appended, so a
  // failed recording leaves no blank row behind.
  for (const QString& text : {row.dateTimeText, row.displayedNumber, row.lineLabel, row.caller.CustomerNo,
                              row.caller.Name, joinedAddress(row.caller), row.received, row.memo, row.callKey})
    cp949::encode(text);
  selectTag(log, QStringLiteral("CIDDATE"));
  log.append();
  reach(QStringLiteral("log.appended"));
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
      // blank either way, and a blank one goes at the next write.
      log.abandon();
    }
    throw;
  }
  return log.recNo();
}

void CallRecorder::rememberLogCount(const std::function<QList<qint64>()>& loadGrid) {
  try {
    m_tail.rememberCount(callLog(), loadGrid);
  } catch (const Failure&) {
    callLogFailed();
    throw;
  }
}

QList<qint64> CallRecorder::newRecords() {
  try {
    return m_tail.newRecords(callLog());
  } catch (const Failure&) {
    callLogFailed();
    throw;
  }
}

bool CallRecorder::keptHere(const QString& callKey) const { return m_intake.keptKey(callKey); }

void CallRecorder::announce(qint64 recNo, const CallPopup& popup) {
  if (rowAppended) rowAppended(recNo);
  if (showCallPopup) showCallPopup(popup);
}
