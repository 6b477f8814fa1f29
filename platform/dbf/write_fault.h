#pragma once

#include <QString>
#include <QStringList>

namespace dbf {

// A full disk, for tests: while armed, every change made to a file of one
// of the given names (in any folder, letter case ignored) is counted (each
// write, truncation and flush to disk, in the order DataFile makes them),
// and the nth is refused with ENOSPC. A refused write that would grow its
// file leaves behind the first half of its bytes, as a disk that fills up
// part way keeps what fit. The programs never arm it; unarmed, it costs a
// look at one flag per change.
class WriteFault {
 public:
  // Counts from nothing again; nth 0 refuses none (to count the changes
  // one operation makes).
  static void arm(const QStringList& fileNames, int nth);
  // As arm(), but the nth change is never made: the process ends at once
  // before it, as a process killed there (a test's worker process).
  static void armDeath(const QStringList& fileNames, int nth);
  static void disarm();
  // The changes counted since arm().
  static int counted();
  // Whether the nth change was refused.
  static bool fired();

  // Counts a change to path; true when it is the one to refuse.
  static bool refuses(const QString& path);
};

// Arms a WriteFault for its lifetime.
class ScopedWriteFault {
 public:
  ScopedWriteFault(const QStringList& fileNames, int nth) { WriteFault::arm(fileNames, nth); }
  ~ScopedWriteFault() { WriteFault::disarm(); }
  ScopedWriteFault(const ScopedWriteFault&) = delete;
  ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

}  // namespace dbf
