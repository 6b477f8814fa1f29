#pragma once

#include "callmark/calls/call_intake.h"
#include "callmark/calls/call_popup.h"
#include "callmark/calls/call_spool.h"
#include "callmark/calls/caller_data.h"
#include "callmark/calls/incoming_call.h"
#include "callmark/calls/logged_row.h"
#include "callmark/calls/share_lane.h"
#include "callmark/calls/shared_call_log.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <map>
#include <optional>

class QTimer;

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
// and committed, found out about the caller by the lookup. The call goes
// to the call grid and to the pop-up through the slots below.
//
// Every call is first kept by the intake (call_intake.h), on its
// receiver's thread when the receiver kept it there, else here. With a
// spool (setSpool) a call is shown from the spool (rowWaiting, then its
// pop-up) before the log is asked to take it, so neither a data folder out
// of reach nor another PC's lock on the log keeps a call from the screen.
// The spool is written into the log in the order the calls came
// (writeSpooled), a slice at a time, so the calls that come meanwhile are
// taken between slices; each call written settles its waiting row
// (callWritten). A call the log does not take at once takes its place at
// a later writeSpooled, which the call window repeats until the spool is
// empty. Each call is written once: the log is asked for its key first,
// under the table's lock, whichever process of whichever PC writes it.
//
// Where the work runs: whatever reaches the data folder (the log, the
// customer tables of the lookup) runs on two lanes (share_lane.h), the
// log's and the lookup's. Lanes with threads (setLanes) leave this
// recording's own thread, the window's, to memory and this PC's disk: a
// call is kept and shown whatever the share does, its pop-up waiting for
// its caller's lookup (and, for a carrier's key, for the log's answer
// whether it is a later event of a logged call) at most kLookupWait from
// its arrival; a caller found later goes into the call's waiting row and
// its spool entry, or is looked up when its slice writes it. Without
// lanes set, the recording works inline, on the caller's thread, each lock
// of another PC waited for kLockWait at most.
//
// The call log may come later than the recorder (setCallLog), the calls
// kept meanwhile. Engine failures throw Failure only where said. The
// recording's own thread only.
class CallRecorder {
 public:
  enum class Outcome {
    Logged,    // a new row was appended, or waits to be
    Updated,   // a later event of a logged call changed its buffer mark
    Ignored,   // the rules keep the call out of the log
  };

  static constexpr qsizetype kSlice = SharedCallLog::kSlice;
  static constexpr std::chrono::milliseconds kSliceTime = SharedCallLog::kSliceTime;
  // Inline, how long a recording, a slice or a poll waits for another PC's
  // lock on the log or on the customer tables: then the call waits in the
  // spool, its caller is looked up later, the poll comes again. On a lane
  // of its own the engine's own wait holds, which holds nothing shown.
  static constexpr std::chrono::milliseconds kLockWait{100};
  // How long a call's pop-up waits for what the lanes are asked about it,
  // from its arrival.
  static constexpr std::chrono::milliseconds kLookupWait{300};

  CallRecorder(dbf::Table& callLog, std::function<TCallerData(const QString& number)> lookup);
  explicit CallRecorder(std::function<TCallerData(const QString& number)> lookup);
  ~CallRecorder();
  CallRecorder(const CallRecorder&) = delete;
  CallRecorder& operator=(const CallRecorder&) = delete;

  // The lanes of the log and of the lookup (not owned: they must stop
  // before the recorder goes). The lookup function runs on the lookup's.
  // Set before any call is recorded.
  void setLanes(ShareLane* logLane, ShareLane* lookupLane);
  ShareLane& logLane() { return *m_logLane; }
  ShareLane& lookupLane() { return *m_lookupLane; }

  // The call log, lent to the log's lane (not owned: it must outlive the
  // recorder, and be touched only by that lane from now on).
  void setCallLog(dbf::Table& callLog);
  bool hasCallLog() const { return m_hasCallLog; }
  // The log as the log's lane reaches it: for the jobs of that lane only.
  SharedCallLog& sharedLog() { return m_log; }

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
  // cannot answer in time takes it as a new call, whose slice then finds
  // the key. Otherwise the call goes to rowWaiting (without a spool: into
  // the log, then rowAppended), then, its caller looked up, to
  // showCallPopup as a new call taken on this PC, and the spool is
  // written, unless the last writeSpooled stopped short: the call then
  // waits behind the others for the next one. What the intake dropped or
  // replaced goes to unusableText. The outcome as known when it returns.
  Outcome RecordIncomingCall(const IncomingCall& call);
  // Logs a text message, its caller looked up; rowAppended (or
  // rowWaiting), then showCallPopup as a new message.
  Outcome RecordIncomingSms(const IncomingSms& sms);

  // Has the oldest calls of the spool written into the log (at most limit,
  // and no more once kSliceTime is spent), each removed from the spool once
  // the log holds it (SharedCallLog::writeSpooled); a slice under way
  // already is let be. Every call written goes to callWritten, and the end
  // of the slice to sliceDone. Inline the slice is done when this returns,
  // which gives its failure (empty: the spool is empty, or another process
  // is writing it now, on this PC or, holding a lock of the log, on
  // another: waitsItsTurn()); on a lane of its own, empty, and spoolFailure()
  // tells once sliceDone has come. Never throws.
  QString writeSpooled(qsizetype limit = kSlice);
  bool isWriting() const { return m_writing; }
  // How many calls wait in the spool (those held in memory among them),
  // and why the last slice stopped (empty when it did not).
  qsizetype waitingCalls() const { return m_spool ? m_spool->count() : 0; }
  qsizetype heldCalls() const { return m_spool ? m_spool->heldCount() : 0; }
  const QString& spoolFailure() const { return m_spoolFailure; }
  // The last slice met another PC's lock on the log (its slice, or a PC
  // stopped while it held it): the calls wait their turn, to be tried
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

  // Logs copy under a new key, its memo empty, and returns the key: a
  // command the user gave, which waits for the log's lane. No slot is
  // told; the caller reloads the grid. Failure as the engine's.
  QString RecordCopy(const CallCopy& copy);

  // While set, the call grid ignores its row events (set while a call is
  // recorded, and by the network poll).
  bool isBusy() const { return m_busy; }
  void setBusy(bool busy) { m_busy = busy; }

  // Whether callKey is a call this PC's receivers kept in this run: the
  // recording announces it, never the poll.
  bool keptHere(const QString& callKey) const;
  // No call waits for its pop-up.
  bool showsEveryCall() const { return m_toShow.empty(); }

  // Slots the call window fills: a row appended straight into the log
  // (without a spool), a logged row whose buffer mark changed, and the
  // pop-up of a new call or message.
  std::function<void(const LoggedRow& row)> rowAppended;
  std::function<void(const LoggedRow& row)> rowChanged;
  std::function<void(const CallPopup& call)> showCallPopup;
  // A call kept in the spool, for the grid before its pop-up (held: this
  // PC's disk did not take it, it is in memory only); told again when its
  // caller is found after. The grid knows it by the call key.
  std::function<void(const CallRow& row, bool held)> rowWaiting;
  // A call that came, shown, and not written into the log by its recording
  // (the log out of reach or held, or calls before it waiting): it waits in
  // the spool (held: in memory only).
  std::function<void(const CallRow& row, bool held)> callLeftWaiting;
  // A call of the spool once written: the row that holds it (the one
  // appended, or the one that held its key already), whether it was shown
  // waiting or not.
  std::function<void(const QString& callKey, const LoggedRow& row)> callWritten;
  // A slice ended (spoolFailure() and waitsItsTurn() say how).
  std::function<void()> sliceDone;
  // What was dropped or replaced in a call's outside texts, for the event
  // log and the status line; the call is logged all the same.
  std::function<void(const QString& text)> unusableText;
  // The points of a call's way into the log (SharedCallLog::pointReached).
  void setPointReached(std::function<void(const QString& point)> reached);

 private:
  // A call kept and waiting for its pop-up: for its caller's lookup and,
  // with a carrier's key, for the log's answer whether it is a later event.
  struct ToShow {
    qint64 id = 0;
    QString entry;  // its spool entry; empty: written already, or no spool
    CallRow row;
    QElapsedTimer since;  // from its recording: the pop-up's wait
    // Set once it is shown: what its lanes have not begun is not asked.
    std::shared_ptr<std::atomic<bool>> shown;
    bool lookingUp = false;
    bool askingLog = false;
    bool laterEvent = false;  // the log held its key: no pop-up
    bool writtenEarly = false;
    bool rowShown = false;    // its waiting row is in the grid
  };
  Outcome recordKept(const KeptCall& kept);
  Outcome recordStraight(const KeptCall& kept);
  // Shows the calls at the front whose answers have come or whose time is
  // up, in the order they came.
  void showReady();
  void show(const ToShow& call);
  void showWaitingRow(ToShow& call);
  void arm();
  void lookedUp(qint64 id, const QString& entry, const CallRow& found);
  void logAnswered(qint64 id, bool logged);
  ToShow* toShow(qint64 id);
  void writeUnlessBehind();
  void sliceWritten(const SharedCallLog::Slice& slice);
  // The calls shown that the last slice left in the spool for a failure or
  // another PC's lock, each told once.
  void tellLeftWaiting();
  void spooledCallWritten(const SharedCallLog::Written& written);
  void rememberLogged(const QString& callKey);
  // The lookup as a lane runs it: inline with the brief lock wait.
  TCallerData lookUpOnLane(const QString& number);

  std::function<TCallerData(const QString& number)> m_lookup;
  CallIntake m_intake;
  bool m_busy = false;
  CallSpool* m_spool = nullptr;
  bool m_hasCallLog = false;
  // The entries of this run whose recording has come, until written (the
  // call once it is shown, and whether the event log was told it waits);
  // and those a slice wrote before their recording came to them (appended:
  // a new row, not a later event of a logged one).
  struct Recorded {
    std::optional<CallRow> shown;
    bool toldWaiting = false;
  };
  std::map<QString, Recorded> m_recorded;
  QHash<QString, bool> m_writtenEarly;
  // The keys of calls this run wrote: a later event of one is known
  // without asking the log.
  QSet<QString> m_loggedKeys;
  std::deque<QString> m_loggedOrder;
  std::deque<ToShow> m_toShow;
  qint64 m_nextId = 0;
  qint64 m_laterEventShown = 0;  // the last call found a later event as it came
  bool m_showing = false;
  std::unique_ptr<QTimer> m_deadline;
  QString m_spoolFailure;
  bool m_waitsItsTurn = false;
  bool m_writing = false;
  // Declared last but the lanes they serve: the log's state first, gone
  // after the lanes that touch it.
  SharedCallLog m_log;
  std::unique_ptr<ShareLane> m_ownLogLane;
  std::unique_ptr<ShareLane> m_ownLookupLane;
  ShareLane* m_logLane = nullptr;
  ShareLane* m_lookupLane = nullptr;
};
