#include "callmark/calls/shared_call_log.h"

#include "callmark/calls/blank_call_rows.h"
#include "callmark/calls/call_intake.h"
#include "callmark/calls/call_log_open.h"
#include "callmark/calls/call_log_use.h"
#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>

namespace {

const QString kLogNotOpened = QStringLiteral("데이터 폴더의 수신내역(SLCIDT.DBF)을 아직 열지 못했습니다");

// The key names a logged call when a row holds exactly that key (a seek
// alone would also take a longer key that begins with it).
bool findCallKey(dbf::Table& log, const QString& callKey) {
  selectTag(log, QStringLiteral("CIDSNUM"));
  return log.seek(callKey) && log.text(u"CIDSNUM").trimmed() == callKey;
}

void setBufferMark(dbf::Table& log, const QString& bufferMark) {
  log.lockRecord();
  log.setText(u"CIDBUFF", bufferMark);
  log.commit();
  log.unlockRecord();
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

void lookUpCaller(CallRow& row, const std::function<TCallerData(const QString& number)>& lookup) {
  row.lookUpLater = false;
  try {
    row.caller = lookup ? lookup(row.received) : TCallerData();
  } catch (const Failure&) {
    // Customer tables out of reach, or held by another PC: the call goes
    // on without its caller rather than wait for them.
    row.caller = TCallerData();
    row.lookUpLater = true;
  }
  row.memo = row.status == u"S" ? smsMemo(row.caller.Name, row.message) : row.caller.Memo;
}

void SharedCallLog::setCallLog(dbf::Table& callLog) {
  m_callLog = &callLog;
  m_callLogFailed = false;
}

CallLogGate& SharedCallLog::gate() {
  if (!m_callLog) throw Failure(Failure::Kind::NotFound, kLogNotOpened);
  // The log's folder as it is set now (it may be set after the log was
  // lent).
  const QString folder = QFileInfo(m_callLog->path()).absolutePath();
  if (!m_gate || m_gate->dataFolder() != folder) m_gate = std::make_unique<CallLogGate>(folder);
  return *m_gate;
}

dbf::Table& SharedCallLog::callLog() {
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

void SharedCallLog::letGo() {
  if (m_callLog) m_callLog->close();
}

SharedCallLog::Slice SharedCallLog::writeSpooled(qsizetype limit) {
  Slice slice;
  if (!m_spool) return slice;
  try {
    writeSlice(limit, slice);
  } catch (const Failure& failure) {
    slice.failure = failure.text();
    // Another PC holds a lock of the log (its slice, or a PC stopped
    // while it held it): the calls wait their turn, which is no failure
    // of the folder.
    slice.waitsItsTurn = failure.kind() == Failure::Kind::Busy && m_callLog && gate().isOpen();
  }
  return slice;
}

void SharedCallLog::writeSlice(qsizetype limit, Slice& slice) {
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
  slice.written = writeKept(log, calls);
  reach(QStringLiteral("log.written"));
  // A restore begun meanwhile may replace the log the rows went into: the
  // calls stay kept, and once the gate opens again the key check finds
  // them in the log then or writes them anew.
  gate().pass();
  // Every call written goes to the window, also when the spool cannot drop
  // one of them (its file stays for a later run, which finds its key).
  std::optional<Failure> leftOnDisk;
  for (const Written& written : std::as_const(slice.written)) {
    try {
      m_spool->remove(written.call.name);
    } catch (const Failure& failure) {
      if (!leftOnDisk) leftOnDisk = failure;
    }
  }
  if (leftOnDisk) throw *leftOnDisk;
}

QList<SharedCallLog::Written> SharedCallLog::writeKept(dbf::Table& log, const QList<SpooledCall>& calls) {
  // Under one hold of the table's lock, so that no other writer puts the
  // same key in between the question and the append, as one batch of the
  // engine, in its fast mode: the slice is one update of the log and its
  // index, there whole or not at all whatever moment this process dies at,
  // and reaches the disk with one commit at its end, before any of its
  // calls leaves the spool.
  QList<SpooledCall> kept = calls;
  for (SpooledCall& call : kept) {
    // Customer tables still out of reach: the call goes in without its
    // customer rather than wait for them. Looked up before the lock.
    if (call.row.lookUpLater) lookUpCaller(call.row, m_lookup);
  }
  log.lockTable();
  QList<Written> written;
  try {
    log.setFastMode(true);
    log.beginBatch();
    QElapsedTimer writing;
    writing.start();
    QList<std::pair<qint64, bool>> places;
    for (const SpooledCall& call : std::as_const(kept)) {
      if (!places.isEmpty() && writing.hasExpired(kSliceTime.count())) break;
      places.append(writeUnderTableLock(log, call.row));
    }
    log.commitBatch();
    log.setFastMode(false);
    log.unlockTable();
    // The rows as the window shows them, read in one run; an appended
    // row's memo is the one it was given.
    QList<qint64> numbers;
    for (const auto& place : std::as_const(places)) numbers.append(place.first);
    QHash<qint64, LoggedRow> rows;
    log.visitRows(numbers, [&] { rows.insert(log.recNo(), readLoggedRow(log, false)); });
    for (qsizetype i = 0; i < places.size(); ++i) {
      Written call{kept[i], rows.value(places[i].first), places[i].second};
      call.row.recNo = places[i].first;
      if (call.appended) {
        call.row.memo = kept[i].row.memo;
        call.row.memoRead = true;
      }
      written.append(call);
    }
    return written;
  } catch (...) {
    // The folder failed under the write: the cleanup writes nothing more
    // (it could only fail again), and the calls stay in the spool. Rows the
    // slice wrote before are found by their keys when it is written again.
    log.abandon();
    throw;
  }
}

std::pair<qint64, bool> SharedCallLog::writeUnderTableLock(dbf::Table& log, const CallRow& row) {
  if (findCallKey(log, row.callKey)) {
    // A missed call the carrier lists is no later event of a logged one.
    if (!row.fetched) setBufferMark(log, row.bufferMark);
    return {log.recNo(), false};
  }
  return {appendTo(log, row), true};
}

bool SharedCallLog::holdsKey(const QString& callKey) {
  return usingCallLog(*this, [&](dbf::Table& log) { return findCallKey(log, callKey); });
}

std::optional<LoggedRow> SharedCallLog::markLogged(const QString& callKey, const QString& bufferMark) {
  return usingCallLog(*this, [&](dbf::Table& log) -> std::optional<LoggedRow> {
    if (!findCallKey(log, callKey)) return std::nullopt;
    setBufferMark(log, bufferMark);
    return readLoggedRow(log, false);
  });
}

qint64 SharedCallLog::append(const CallRow& row) {
  return usingCallLog(*this, [&](dbf::Table& log) { return appendTo(log, row); });
}

LoggedRow SharedCallLog::readRow(qint64 recNo, bool withMemo) { return readLoggedRowAt(*this, recNo, withMemo); }

qint64 SharedCallLog::appendTo(dbf::Table& log, const CallRow& row) {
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
