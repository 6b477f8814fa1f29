#pragma once

#include "callmark/calls/call_key.h"
#include "callmark/calls/call_popup.h"
#include "callmark/calls/call_spool.h"
#include "callmark/calls/caller_data.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <set>

namespace dbf {
class Table;
}

// A call as a receiver hands it in.
struct IncomingCall {
  int port = 0;              // serial port 1 to 5; 0 for the carriers
  int line = 0;              // the line on the port; 0 when lineLabel names it
  QString lineLabel;         // the carriers' label of the line
  QString dateTimeText;      // "YYYY.MM.DD HH:MM"
  QString number;            // as received; empty or "?" when withheld
  QString bufferMark;        // "B": only logged, not announced (missed, replayed, fetched later)
  QString callKey;           // empty: a new key is made; else the carrier's key
};

// A text message as the KT line hands it in.
struct IncomingSms {
  QString calledNumber;      // the line it came in on: logged as its label
  QString dateTimeText;      // "YYYY.MM.DD HH:MM"
  QString callKey;           // the carrier's key
  QString messageText;
  QString callerNumber;
};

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

// Which calls stay out of the log, and the labels of the lines.
struct RecordingRules {
  bool ignoreWithheld = false;  // calls without a number leave no trace
  bool ignoreShort = false;     // numbers shorter than 3 characters leave no trace
  bool markSpam = false;        // numbers under 8 characters are logged with the memo "스팸"
  QHash<QString, QString> lineNames;  // line_labels.h
};

// The recording of calls and text messages into the shared call log
// SLCIDT.DBF: each one the office receives becomes one row, written whole
// and committed, found out about the caller by the lookup. The new row
// then goes to the call grid and to the pop-up through the slots below.
//
// With a spool (setSpool), no call the receivers hand in is lost while the
// data folder cannot be reached or written: each is kept in the spool
// before anything else, then the spool is written into the log in the
// order the calls came (writeSpooled). A call the log does not take at
// once goes to the grid as a waiting row (rowWaiting) and pops up all the
// same; it takes its place in the log at a later writeSpooled, which the
// call window repeats until the spool is empty. Each call is written once:
// the log is asked for its key first, under the table's lock, whichever
// process of whichever PC writes it.
//
// The call log is the strip window's data set (xOpenSLCIDT), not owned.
// Engine failures throw Failure and leave no half row. User-interface
// thread only.
class CallRecorder {
 public:
  enum class Outcome {
    Logged,    // a new row was appended
    Updated,   // a later event of a logged call changed its buffer mark
    Ignored,   // the rules keep the call out of the log
  };

  CallRecorder(dbf::Table& callLog, std::function<TCallerData(const QString& number)> lookup);

  void setRules(const RecordingRules& rules) { m_rules = rules; }
  const RecordingRules& rules() const { return m_rules; }
  // The clock of new call keys; the system clock unless set.
  void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

  // Keeps the calls the receivers hand in (RecordIncomingCall,
  // RecordIncomingSms) in spool first; null: written straight into the log,
  // a failure losing the call. Not owned; it must outlive the recorder.
  void setSpool(CallSpool* spool) { m_spool = spool; }

  // Logs a call. A call whose key is already in the log (or waits in the
  // spool) is a later event of that call: only its buffer mark changes
  // (rowChanged), no pop-up.
  // Otherwise a number of 8 characters or more is looked up, a shorter one
  // never; withheld and short numbers follow the rules. The new row goes to
  // rowAppended, then to showCallPopup as a new call.
  //
  // Outside texts never stop a call: characters the log cannot hold (and
  // control characters) are dropped from the number, the line label and a
  // message, and told to unusableText; a number left empty is logged as
  // withheld. A date-time that is not a real date and time
  // ("YYYY.MM.DD HH:MM") is replaced by the recorder's clock, also told.
  Outcome RecordIncomingCall(const IncomingCall& call);
  // Logs a text message, its caller looked up whatever the number's length;
  // rowAppended, then showCallPopup as a new message.
  Outcome RecordIncomingSms(const IncomingSms& sms);

  // Writes the spool's calls into the log, oldest first, each removed from
  // the spool once the log holds it: a call whose key the log holds already
  // (written before the program stopped, or by another process) only sets
  // that row's buffer mark. A call the lookup could not look up is looked
  // up now. Stops at the first failure, which it returns (empty: the spool
  // is empty, or another process is writing it now); never throws. The
  // calls this recorder keeps go to callWritten as they are written.
  QString writeSpooled();
  // How many calls wait in the spool, and why the last writeSpooled
  // stopped (empty when it did not).
  qsizetype waitingCalls() const { return m_spool ? m_spool->count() : 0; }
  const QString& spoolFailure() const { return m_spoolFailure; }

  // Logs a fetched call or message unless a row holds its key already: the
  // caller looked up whatever the number's length, the row marked "B"
  // (never announced) and handed to no slot; the caller reloads the grid.
  // True when a row was appended.
  bool RecordFetched(const FetchedCall& fetched);

  // Logs copy under a new key, its memo empty, and returns the key. No slot
  // is told; the caller reloads the grid.
  QString RecordCopy(const CallCopy& copy);
  // The time of the recorder's clock.
  QDateTime now() const { return m_clock(); }

  // While set, the call grid ignores its row events (set while a call is
  // recorded, and by the network poll).
  bool isBusy() const { return m_busy; }
  void setBusy(bool busy) { m_busy = busy; }

  // The record count up to which the log has been shown: every row up to
  // it is in the grid (after a grid load or poll, or a recording of this
  // PC right after it). Rows this recorder appends past rows it has not
  // shown yet leave it where it is: the other PCs' rows before them are
  // still to come (takeNewRecords).
  qint64 lastSeenCount() const { return m_lastSeenCount; }
  void setLastSeenCount(qint64 count);
  // Takes the log's record count now as the last seen.
  void rememberLogCount();
  // The network poll's new rows: those other PCs appended since the last
  // seen count, in record order (a row appended with an older time is as
  // new as any), deleted ones and this recorder's own passed over. Reads
  // the log's header and the new rows only. The count read becomes the
  // last seen, also when it is smaller (rows were removed elsewhere), which
  // gives no rows.
  QList<qint64> takeNewRecords();

  // Slots the call window fills: a row was appended (its record number), a
  // logged row changed, and the pop-up of a new call or message.
  std::function<void(qint64 recNo)> rowAppended;
  std::function<void(qint64 recNo)> rowChanged;
  std::function<void(const CallPopup& call)> showCallPopup;
  // A call kept in the spool that the log did not take at once, for the
  // grid (before its pop-up); and such a call of this recorder's once
  // written (the record of its row, 0 when it was a later event of a row
  // already logged).
  std::function<void(const CallRow& row)> rowWaiting;
  std::function<void(const QString& callKey, qint64 recNo)> callWritten;
  // What was dropped or replaced in a call's outside texts, for the event
  // log and the status line; the call is logged all the same.
  std::function<void(const QString& text)> unusableText;

 private:
  bool updateLoggedCall(const QString& callKey, const QString& bufferMark);
  // Keeps row in the spool, written and synced: the entry's name; empty
  // without a spool or when the program folder cannot keep it.
  QString keep(const CallRow& row);
  // Drops the entry kept (empty: none) of a call the log held already.
  void letGo(const QString& kept);
  // Looks up the caller of row's number, sets its customer and memo, and
  // puts them in the entry kept (empty: none); while the customers cannot
  // be read, sets lookUpLater instead.
  void lookUpKept(const QString& kept, CallRow& row);
  // Logs row of a call that came in: through the spool entry kept, or
  // straight into the log when kept is empty.
  void record(const QString& kept, const CallRow& row, const CallPopup& popup);
  // Writes one kept call into log; its record, 0 for a later event.
  qint64 writeKept(dbf::Table& log, CallRow row);
  qint64 append(const CallRow& row);
  qint64 appendTo(dbf::Table& log, const CallRow& row);
  // The caller of number, or nobody with lookUpLater set when the customer
  // tables cannot be read.
  TCallerData lookUp(const QString& number, bool& lookUpLater);
  void markSeen(qint64 recNo);
  void announce(qint64 recNo, const CallPopup& popup);
  // text without the characters the log cannot hold, those told.
  QString usable(const QString& text, const QString& what);
  // dateTimeText when it is a real date and time, else the clock's.
  QString realDateTime(const QString& dateTimeText);

  dbf::Table& m_callLog;
  std::function<TCallerData(const QString& number)> m_lookup;
  std::function<QDateTime()> m_clock;
  RecordingRules m_rules;
  CallKeyMaker m_keys;
  bool m_busy = false;
  qint64 m_lastSeenCount = 0;
  std::set<qint64> m_ownUnseen;  // own rows past the last seen count
  CallSpool* m_spool = nullptr;
  std::set<QString> m_ownKept;  // the spool's entries this recorder added
  // The entry of the call being recorded, and what writing it gave: -1 not
  // written, 0 a later event of a logged row, else its record.
  QString m_spoolFailure;
  QString m_announcing;
  qint64 m_announcedRecNo = -1;
};

// The text of a message with every LF that no CR precedes turned into CR LF.
QString withCrLfLineEnds(const QString& text);
