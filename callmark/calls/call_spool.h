#pragma once

#include "callmark/calls/caller_data.h"

#include <QList>
#include <QString>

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
};

// A call kept on this PC until the call log takes it.
struct SpooledCall {
  QString name;  // the entry's file name; names sort in the order the calls came
  CallRow row;
};

// The calls of this PC that the call log in the data folder has not taken
// yet: one small file per call in a folder of the program folder, written
// whole and synced before add() returns, so a call once added survives the
// data folder going away, the program ending and the PC going down. The
// recording adds every call first and removes it once the log holds it
// (call_recorder.h); each carries its call key, by which the log is asked
// before a call is written, so none is written twice.
//
// Each process owns the entries it adds while it runs (a lock file of its
// own says it runs); those of a process that ended are everyone's. The
// program runs once per PC, so these are the calls of an earlier run.
//
// Files are JSON in UTF-8 (the program's own, never shared). An entry that
// cannot be read is left in place and passed over. Failures to write throw
// Failure(IoError). User-interface thread only; processes sharing the
// folder take turns through writeLock().
class CallSpool {
 public:
  explicit CallSpool(QString folder);
  ~CallSpool();

  const QString& folder() const { return m_folder; }

  // Keeps row: written, synced and in the folder when it returns. The
  // entry's name.
  QString add(const CallRow& row);
  // Puts row in place of the kept call of that name, whole: the entry
  // holds the one or the other, never half of either.
  void replace(const QString& name, const CallRow& row);
  // The entries this process may write, in the order they came: its own
  // and those of processes that ended.
  QList<SpooledCall> pending() const;
  qsizetype count() const;
  bool holdsKey(const QString& callKey) const;
  // Drops the entry of that name (its call is in the log).
  void remove(const QString& name);

  // The right to write the kept calls into the log, held while the lock
  // lives; null when another process holds it now.
  std::unique_ptr<QLockFile> writeLock() const;

 private:
  // Whether the entry is this process's or its process ended.
  bool isOurs(const QString& name) const;

  QString m_folder;
  qint64 m_added = 0;
  std::unique_ptr<QLockFile> m_running;  // held while this process runs
};
