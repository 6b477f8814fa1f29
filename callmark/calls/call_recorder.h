#pragma once

#include "callmark/calls/call_intake.h"
#include "callmark/calls/call_log_gate.h"
#include "callmark/calls/call_log_tail.h"
#include "callmark/calls/call_popup.h"
#include "callmark/calls/call_spool.h"
#include "callmark/calls/caller_data.h"
#include "callmark/calls/incoming_call.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <set>

namespace dbf {
class Table;
}

// A call or text message the carrier kept while no program listened,
// fetched later.
struct FetchedCall {
  QString dateTimeText;  // "YYYY.MM.DD HH:MM"
  QString callerNumber;
  QString calledLine;    // logged as the line's label
  QString callKey;       // the carrier's key
  bool isMessage = false;
  QString messageText;   // a message's text
};

// A logged call copied for its customer: the values of its row as the call
// grid shows them, logged again at dateTimeText.
struct CallCopy {
  QString dateTimeText;     // "YYYY.MM.DD HH:MM"
  QString displayedNumber;  // CIDTELE
  QString lineLabel;        // CIDLINE
  QString customerNo;       // CIDSERI
  QString name;             // CIDNAME
  QString address;          // CIDADDR
  QString received;         // CIDDATA
  QString kind;             // CIDMODE
  QString bufferMark;       // CIDBUFF
  QString status;           // CIDSTAT
  QString memo;             // CIDMEMO: the customer's text the pop-up shows
};

// The recording of calls and text messages into the shared call log
// SLCIDT.DBF: each one the office receives becomes one row, written whole
// and committed, found out about the caller by the lookup. The new row
// then goes to the call grid and to the pop-up through the slots below.
//
// Every call is first kept by the intake (call_intake.h), on its
// receiver's thread when the receiver kept it there, else here. With a
// spool (setSpool), a call is shown from the spool at once (rowWaiting,
// then its pop-up), before the log is asked to take it, so neither a data
// folder out of reach nor another PC's lock on the log (a PC stopped
// while it held it) keeps a call from the screen: the recording waits for
// no lock longer than kLockWait. The spool is written into the log in the
// order the calls came (writeSpooled), a slice at a time, so the calls
// that come meanwhile are taken between slices; each call written settles
// its waiting row (callWritten). A call the log does not take at once
// takes its place at a later writeSpooled, which the call window repeats
// until the spool is empty. Each call is written once: the log is asked
// for its key first, under the table's lock, whichever process of
// whichever PC writes it.
//
// The call log is the strip window's data set (xOpenSLCIDT), not owned; it
// may come later than the recorder (setCallLog), the calls kept meanwhile.
// A use of it that fails has it opened again at the next. Engine failures
// throw Failure and leave no half row. User-interface thread only.
class CallRecorder {
 public:
  enum class Outcome {
    Logged,    // a new row was appended, or waits to be
    Updated,   // a later event of a logged call changed its buffer mark
    Ignored,   // the rules keep the call out of the log
  };

  // The spool's calls are written in slices of at most this many, each
  // committed once; a slice takes no more calls once it has written for
  // kSliceTime, so that a slow share never holds the window (nor the
  // log's lock) for long.
  static constexpr qsizetype kSlice = 100;
  static constexpr std::chrono::milliseconds kSliceTime{250};
  // How long a recording, a slice or a poll waits for another PC's lock on
  // the log or on the customer tables: then the call waits in the spool,
  // its caller is looked up later, the poll comes again.
  static constexpr std::chrono::milliseconds kLockWait{100};

  CallRecorder(dbf::Table& callLog, std::function<TCallerData(const QString& number)> lookup);
  explicit CallRecorder(std::function<TCallerData(const QString& number)> lookup);

  // The call log, open when calls are recorded (its folder and name are
  // where the spool is written).
  void setCallLog(dbf::Table& callLog);
  bool hasCallLog() const { return m_callLog != nullptr; }
  // The call log, opened again first when a use of it failed since.
  // Failure(NotFound) before setCallLog, Failure(Busy) while the log's gate
  // is shut (a restore of the data folder), else the engine's.
  dbf::Table& callLog();
  // The gate of the call log's folder, which every use of the log passes.
  // Failure(NotFound) before setCallLog.
  CallLogGate& gate();
  // A use of the call log failed: the next callLog() opens it again.
  void callLogFailed() { m_callLogFailed = true; }

  CallIntake& intake() { return m_intake; }
  void setRules(const RecordingRules& rules) { m_intake.setRules(rules); }
  RecordingRules rules() const { return m_intake.rules(); }
  // The clock of new call keys and of the arrival of calls; the system
  // clock unless set.
  void setClock(std::function<QDateTime()> clock) { m_intake.setClock(std::move(clock)); }
  QDateTime now() const { return m_intake.now(); }

  // Keeps the calls in spool first; null: written straight into the log, a
  // failure losing the call. Not owned; it must outlive the recorder.
  void setSpool(CallSpool* spool);

  // Logs a call, kept first unless its receiver kept it. A call whose key
  // is already in the log (or waits in the spool) is a later event of that
  // call: only its buffer mark changes (rowChanged), no pop-up; a log that
  // cannot be asked now takes it as a new call, whose slice then finds the
  // key. Otherwise the caller of a number the intake looks up is looked up;
  // the call goes to rowWaiting (without a spool: into the log, then
  // rowAppended), then to showCallPopup as a new call taken on this PC, and
  // the spool is written, unless the last writeSpooled stopped short: the
  // call then waits behind the others for the next one. What the intake
  // dropped or replaced goes to unusableText.
  Outcome RecordIncomingCall(const IncomingCall& call);
  // Logs a text message, its caller looked up; rowAppended (or
  // rowWaiting), then showCallPopup as a new message.
  Outcome RecordIncomingSms(const IncomingSms& sms);

  // Writes the oldest calls of the spool into the log (at most limit, and
  // no more once kSliceTime is spent), each removed from the spool once the
  // log holds it: a call whose key the log holds already (written before
  // the program stopped, or by another process) only sets that row's buffer
  // mark. A call the lookup could not look up is looked up now. Rows left
  // blank by a writer that was stopped go first (blank_call_rows.h). Stops
  // at the first failure, which it returns (empty: the spool is empty, or
  // another process is writing it now, on this PC or, holding a lock of the
  // log, on another: waitsItsTurn()); never throws. Every call written goes
  // to callWritten (the grid's waiting row settles).
  QString writeSpooled(qsizetype limit = kSlice);
  // How many calls wait in the spool (those held in memory among them),
  // and why the last writeSpooled stopped (empty when it did not).
  qsizetype waitingCalls() const { return m_spool ? m_spool->count() : 0; }
  qsizetype heldCalls() const { return m_spool ? m_spool->heldCount() : 0; }
  const QString& spoolFailure() const { return m_spoolFailure; }
  // The last writeSpooled met another PC's lock on the log (its slice, or a
  // PC stopped while it held it): the calls wait their turn, to be tried
  // again soon, not after a failure's back-off. spoolFailure() then names
  // the lock.
  bool waitsItsTurn() const { return m_waitsItsTurn; }

  // Keeps a fetched call or message in the spool, as a call that came is
  // kept: marked "B", never announced, its caller looked up and its row
  // written by writeSpooled, which leaves a row that holds its key already
  // as it is. The grid shows it waiting (rowWaiting) until it is written.
  // Whether the carrier may be told it was taken (Kept, or Already when the
  // spool held its key and every call of the spool is on this PC's disk):
  // NotKept while it is in memory only, or without a spool.
  enum class Fetched { Kept, Already, NotKept };
  Fetched keepFetched(const FetchedCall& fetched);

  // Logs copy under a new key, its memo empty, and returns the key. No slot
  // is told; the caller reloads the grid.
  QString RecordCopy(const CallCopy& copy);

  // While set, the call grid ignores its row events (set while a call is
  // recorded, and by the network poll).
  bool isBusy() const { return m_busy; }
  void setBusy(bool busy) { m_busy = busy; }

  // The rows of the log the grid has still to take (call_log_tail.h):
  // rememberLogCount around a load of the grid, newRecords() for the
  // network poll, newRecordsShown() once the grid placed them all.
  qint64 lastSeenCount() const { return m_tail.lastSeenCount(); }
  void setLastSeenCount(qint64 count) { m_tail.setLastSeenCount(count); }
  void rememberLogCount(const std::function<QList<qint64>()>& loadGrid = {});
  // The same for a grid another cursor loaded (CallLogTail::remember).
  void rememberLogCount(qint64 count, std::set<qint64> blank, const QList<qint64>& shown) {
    m_tail.remember(count, std::move(blank), shown);
  }
  QList<qint64> newRecords();
  void newRecordsShown() { m_tail.shown(); }
  // Whether callKey is a call this PC's receivers kept in this run: the
  // recording announces it, never the poll.
  bool keptHere(const QString& callKey) const;

  // Slots the call window fills: a row was appended straight into the log
  // (without a spool; its record number), a logged row changed, and the
  // pop-up of a new call or message.
  std::function<void(qint64 recNo)> rowAppended;
  std::function<void(qint64 recNo)> rowChanged;
  std::function<void(const CallPopup& call)> showCallPopup;
  // A call kept in the spool, for the grid before its pop-up (held: this
  // PC's disk did not take it, it is in memory only); and a call of the
  // spool once written (the record of its row: the one appended, or the one
  // that held its key already), whether it was shown waiting or not. The
  // grid knows both by the call key.
  std::function<void(const CallRow& row, bool held)> rowWaiting;
  // A call that came, shown, and not written into the log by its recording
  // (the log out of reach or held, or calls before it waiting): it waits in
  // the spool (held: in memory only).
  std::function<void(const CallRow& row, bool held)> callLeftWaiting;
  std::function<void(const QString& callKey, qint64 recNo)> callWritten;
  // What was dropped or replaced in a call's outside texts, for the event
  // log and the status line; the call is logged all the same.
  std::function<void(const QString& text)> unusableText;
  // The points of a call's way into the log, named for the tests that stop
  // the program there: "log.appended" (its row appended, still blank; in a
  // slice, not in the log before the slice is made) and "log.written" (the
  // row is whole, the call still in the spool).
  // Empty in the programs.
  std::function<void(const QString& point)> pointReached;

 private:
  Outcome recordKept(const KeptCall& kept);
  bool updateLoggedCall(const QString& callKey, const QString& bufferMark);
  // Drops the entry kept (empty: none) of a call the log held already.
  void letGo(const QString& kept);
  // Looks up the caller of row's number, sets its customer and memo, and
  // puts them in the entry kept (empty: none); while the customers cannot
  // be read (or another PC holds them), sets lookUpLater instead.
  void lookUpKept(const QString& kept, CallRow& row);
  // Shows row of a call that came in and logs it: through the spool entry
  // kept, or straight into the log when kept is empty.
  void record(const QString& kept, const CallRow& row, const CallPopup& popup);
  void writeSlice(qsizetype limit);
  // writeSpooled, unless the last one stopped short (calls wait behind).
  void writeUnlessBehind();
  // Where a slice put a call: the row it appended, or the row that held its
  // key already.
  struct WrittenCall {
    qint64 recNo = 0;
    bool appended = false;
  };
  void spooledCallWritten(const SpooledCall& call, const WrittenCall& written);
  // Writes the first of calls into log, committed once, until kSliceTime is
  // spent; where each went.
  QList<WrittenCall> writeKept(dbf::Table& log, const QList<SpooledCall>& calls);
  WrittenCall writeUnderTableLock(dbf::Table& log, const CallRow& row);
  qint64 append(const CallRow& row);
  qint64 appendTo(dbf::Table& log, const CallRow& row);
  void reach(const QString& point) const {
    if (pointReached) pointReached(point);
  }
  // The caller of number, or nobody with lookUpLater set when the customer
  // tables cannot be read.
  TCallerData lookUp(const QString& number, bool& lookUpLater);
  void announce(qint64 recNo, const CallPopup& popup);

  dbf::Table* m_callLog = nullptr;
  std::unique_ptr<CallLogGate> m_gate;
  bool m_callLogFailed = false;
  std::function<TCallerData(const QString& number)> m_lookup;
  CallIntake m_intake;
  bool m_busy = false;
  CallLogTail m_tail;
  CallSpool* m_spool = nullptr;
  // The entries of this run whose recording has come, until written; and
  // those a slice wrote before their recording came to them (appended: a
  // new row, not a later event of a logged one).
  std::set<QString> m_recorded;
  QHash<QString, bool> m_writtenEarly;
  QString m_spoolFailure;
  bool m_waitsItsTurn = false;
};
