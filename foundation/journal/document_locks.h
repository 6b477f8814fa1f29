#pragma once

#include <QFile>
#include <QString>

#include <set>

// The locks of many documents a run holds together for its whole length
// (every member of a day's file, every member of a bulk virtual-account
// job), in one open file whatever their number: each document's lock is
// the byte of SLREQ.LCK a DocumentLock (request_journal.h) takes for it, a
// byte-range lock of this object's own open of the file. So a document held
// here is refused to every DocumentLock and every other DocumentLocks, on
// this PC and on others, and a run of 20,000 members holds one file open,
// not 20,000.
//
// Two documents whose bytes fall together (a hash) are both held by the
// one lock. Every lock goes with the object (or the process). Failure
// (IoError) when the lock file cannot be opened. Not thread-safe.
class DocumentLocks {
 public:
  explicit DocumentLocks(const QString& dataFolder);
  ~DocumentLocks();
  DocumentLocks(const DocumentLocks&) = delete;
  DocumentLocks& operator=(const DocumentLocks&) = delete;

  // Takes the document's lock without waiting and keeps it: true when it
  // is held here (taken now or before), false when another run holds it.
  bool hold(const QString& service, const QString& document);

 private:
  QString m_dataFolder;
  QFile m_file;
  std::set<qint64> m_held;  // the bytes locked
};
