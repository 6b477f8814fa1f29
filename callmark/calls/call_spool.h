#pragma once

#include "callmark/calls/caller_data.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <limits>
#include <map>
#include <memory>

class QLockFile;

// One row of the call log as it is appended: what the recording makes of a
// call or text message.
struct CallRow {
  QString dateTimeText;     // "YYYY.MM.DD HH:MM": CIDDATE, CIDTIME
  QString displayedNumber;  // CIDTELE
  QString lineLabel;        // CIDLINE
  TCallerData caller;       // CIDSERI, CIDNAME, CIDADDR, CIDMODE
  QString received;         // CIDDATA
  QString memo;             // CIDMEMO
  QString bufferMark;       // CIDBUFF
  QString status;           // CIDSTAT: "T" call, "S" text message
  QString callKey;          // CIDSNUM
  // A text message's own text, from which its memo is made again when the
  // caller is looked up later.
  QString message;
  // The lookup could not read the customer tables: the caller is looked up
  // again when the row is written.
  bool lookUpLater = false;
  // When the call reached this PC, to the millisecond (the log keeps the
  // minute): how old its news is when it is shown.
  QDateTime arrivedAt;
  // Fetched from the carrier's list of missed calls: a row that holds its
  // key already is left as it is.
  bool fetched = false;
};

// A call kept on this PC until the call log takes it.
struct SpooledCall {
  QString name;  // the entry's name; names sort in the order the calls came
  CallRow row;
  // Kept by this process; false for a call an earlier run kept.
  bool ours = true;
  // Held in memory only: this PC's disk did not take it (yet).
  bool held = false;
};

// The calls of this PC that the call log in the data folder has not taken
// yet: one small file per call in a folder of the program folder, written
// whole and synced before add() returns, so a call once added survives the
// data folder going away, the program ending and the PC going down. The
// recording adds every call first and removes it once the log holds it
// (call_recorder.h); each carries its call key, by which the log is asked
// before a call is written, so none is written twice.
//
// The spool knows its calls by heart: the folder is read once, when the
// spool is made, and every call after that is kept in memory beside its
// file, so keeping, counting and finding a key cost the same however many
// calls wait. A call the folder does not take (a disk full or read-only)
// is held in memory all the same, written with the rest and tried on disk
// again by keepHeld(): it is lost only if the program ends first.
//
// Each process owns the entries it adds while it runs (a lock file of its
// own says it runs); those of a process that ended are everyone's, and are
// taken in when the spool is made, and the lock files of processes that
// ended go then. The program runs once per PC, so these are the calls of
// an earlier run.
//
// Files are JSON in UTF-8 (the program's own, never shared). An entry of
// an ended run that does not parse (cut by a disk that lost its last
// writes) is set aside in the folder "aside", and the call it still tells
// (its time and number) kept in its place; takeSetAside() names each. A
// file that is no entry of ours is left in place and passed over. Thread-safe: the
// receivers keep their calls on threads of their own while the user
// interface writes them into the log. Processes sharing the folder take
// turns at the log through takeWriteTurn().
class CallSpool {
 public:
  // Reads the entries of processes that ended from folder.
  explicit CallSpool(QString folder);
  ~CallSpool();
  CallSpool(const CallSpool&) = delete;
  CallSpool& operator=(const CallSpool&) = delete;

  const QString& folder() const { return m_folder; }

  // Keeps row, written and synced when it returns, or held in memory when
  // the folder does not take it (holdFailure() says why). Never throws.
  // The entry's name.
  QString add(const CallRow& row);
  // Puts row in place of the kept call of that name, whole: the entry
  // holds the one or the other, never half of either. A file that cannot
  // be written keeps the earlier row (the memory has the new one).
  void replace(const QString& name, const CallRow& row);
  // The first limit entries this process may write, in the order they
  // came: its own and those of processes that ended.
  QList<SpooledCall> pending(qsizetype limit = std::numeric_limits<qsizetype>::max()) const;
  qsizetype count() const;
  bool holdsKey(const QString& callKey) const;
  // Whether the entry of that name is still kept.
  bool holds(const QString& name) const;
  // Drops the entry of that name (its call is in the log). Failure(IoError)
  // when its file stays; the entry leaves the memory all the same (its
  // call, taken again by a later run, is found in the log by its key).
  void remove(const QString& name);

  // Writes the calls held in memory to the folder; how many stay held.
  qsizetype keepHeld();
  qsizetype heldCount() const;
  bool isHeld(const QString& name) const;
  // Why the last call was held; empty when none is.
  QString holdFailure() const;
  // What was set aside when the spool was made, for the event log and the
  // status line; taken once.
  QStringList takeSetAside();

  // The right to write the kept calls into the log, held while turn lives;
  // false when another process holds it now. A folder that cannot hold the
  // lock's file (a disk full or read-only) holds no other process's calls
  // either: the turn is given without one.
  bool takeWriteTurn(std::unique_ptr<QLockFile>& turn) const;

 private:
  struct Entry {
    CallRow row;
    bool ours = true;
    bool held = false;
  };
  void adoptEndedRuns();
  void setAsideCut(const QString& name, const QByteArray& bytes);
  // Writes the entry's file; false (with the reason kept) when it fails.
  bool writeEntry(const QString& name, const Entry& entry);
  QString nextName();
  void forgetKey(const QString& callKey);

  QString m_folder;
  mutable QMutex m_mutex;
  std::map<QString, Entry> m_entries;  // by name: the order the calls came
  QHash<QString, int> m_keys;          // call key -> entries holding it
  qsizetype m_held = 0;
  QString m_holdFailure;
  QStringList m_setAside;
  qint64 m_added = 0;
  qint64 m_lastMs = 0;
  std::unique_ptr<QLockFile> m_running;  // held while this process runs
};
