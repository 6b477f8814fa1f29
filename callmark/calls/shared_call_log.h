#pragma once

#include "callmark/calls/call_log_gate.h"
#include "callmark/calls/call_spool.h"
#include "callmark/calls/caller_data.h"
#include "callmark/calls/logged_row.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace dbf {
class Table;
}

// The shared call log SLCIDT.DBF as this PC's recording reaches it: the
// spool's calls written into it a slice at a time, a carrier's later event
// marked on its logged row, a call appended straight. Everything here reads and writes the
// data folder, so it all runs on the one thread that reaches the log (the
// log's lane, share_lane.h), never the window's; what it gives back is
// plain values the window shows.
//
// The call log is a data set lent (not owned), opened on first use and
// opened again after a use that failed. Every use passes the gate of its
// folder (call_log_gate.h): none while a restore replaces the log.
//
// Engine failures throw Failure unless said otherwise. Not thread-safe:
// the thread of its lane only.
class SharedCallLog {
 public:
  // The spool's calls are written in slices of at most this many, each
  // committed once; a slice takes no more calls once it has written for
  // kSliceTime, so that a slow share never holds the log's lock for long
  // while other PCs' calls wait for it.
  static constexpr qsizetype kSlice = 100;
  static constexpr std::chrono::milliseconds kSliceTime{250};

  // The call log (not owned); it must outlive this, or be set again.
  void setCallLog(dbf::Table& callLog);
  bool hasCallLog() const { return m_callLog != nullptr; }
  // The call log, opened again first when it is closed or a use of it
  // failed since. Failure(NotFound) before setCallLog, Failure(Busy) while
  // the log's gate is shut (a restore of the data folder).
  dbf::Table& callLog();
  // The gate of the call log's folder. Failure(NotFound) before setCallLog.
  CallLogGate& gate();
  // A use of the call log failed: the next callLog() opens it again.
  void callLogFailed() { m_callLogFailed = true; }
  // Closes the call log (a restore is to replace it).
  void letGo();

  // Where the calls waiting are kept (not owned); the caller of a call kept
  // without one is found through lookup when its slice writes it (a
  // failure of the lookup writes the call without its caller).
  void setSpool(CallSpool* spool) { m_spool = spool; }
  void setLookup(std::function<TCallerData(const QString& number)> lookup) { m_lookup = std::move(lookup); }

  // A call of the spool written into the log: where it went.
  struct Written {
    SpooledCall call;
    LoggedRow row;          // the row that holds it now (its memo with it when appended)
    bool appended = false;  // false: a row held its key already
  };
  // What a slice did: the calls written, each gone from the spool (its
  // file may stay on disk when the spool could not remove it, to be found
  // in the log by its key later), and why it stopped short (empty: it did
  // not), with whether that was another PC's lock on the log (its slice,
  // or a PC stopped while it held it).
  struct Slice {
    QList<Written> written;
    QString failure;
    bool waitsItsTurn = false;
  };
  // Writes the oldest calls of the spool into the log, at most limit and no
  // more once kSliceTime is spent, as one batch of the engine under the
  // table's lock: a call whose key the log holds already only sets that
  // row's buffer mark (a fetched call's not even that). Rows left blank by
  // a writer that was stopped go first (blank_call_rows.h). Nothing when
  // the spool is empty or another process of this PC writes it now. Never
  // throws.
  Slice writeSpooled(qsizetype limit = kSlice);

  // Whether a row holds exactly callKey.
  bool holdsKey(const QString& callKey);
  // Sets the buffer mark of the row that holds callKey: that row, or none
  // when no row holds exactly that key.
  std::optional<LoggedRow> markLogged(const QString& callKey, const QString& bufferMark);
  // Appends a call straight into the log, its row whole or none; its
  // record.
  qint64 append(const CallRow& row);
  // The row of record recNo, its memo with it when withMemo.
  LoggedRow readRow(qint64 recNo, bool withMemo);

  // The points of a call's way into the log, named for the tests that stop
  // the program there: "log.appended" (its row appended, still blank; in a
  // slice, not in the log before the slice is made) and "log.written" (the
  // rows are whole, the calls still in the spool). Empty in the programs.
  std::function<void(const QString& point)> pointReached;

 private:
  void writeSlice(qsizetype limit, Slice& slice);
  QList<Written> writeKept(dbf::Table& log, const QList<SpooledCall>& calls);
  // Where a call goes under the table's lock: the row appended, or the one
  // that held its key; and whether it was appended.
  std::pair<qint64, bool> writeUnderTableLock(dbf::Table& log, const CallRow& row);
  qint64 appendTo(dbf::Table& log, const CallRow& row);
  void reach(const QString& point) const {
    if (pointReached) pointReached(point);
  }

  dbf::Table* m_callLog = nullptr;
  std::unique_ptr<CallLogGate> m_gate;
  bool m_callLogFailed = false;
  CallSpool* m_spool = nullptr;
  std::function<TCallerData(const QString& number)> m_lookup;
};

// row with its caller looked up by lookup and its memo made from it: a
// text message's from its sender's name and text, a call's the caller's
// information text. A lookup that fails leaves the caller unknown and
// lookUpLater set.
void lookUpCaller(CallRow& row, const std::function<TCallerData(const QString& number)>& lookup);
