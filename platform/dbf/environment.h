#pragma once

#include <chrono>

namespace dbf {

// The engine's process-wide settings, shared by every table of the process.
// Defaults: deleted rows hidden, soft seek on, record-lock time-out 60 s.
// Each setting may be read and set from any thread (a cursor of a thread of
// its own reads them); what a setting is at a moment is the process's,
// so the scoped ones below belong on the user-interface thread.
class Environment {
 public:
  static bool deletedHidden();
  static void setDeletedHidden(bool hidden);

  static bool softSeek();
  static void setSoftSeek(bool on);

  // How long a lock request waits for another process before it fails.
  static std::chrono::milliseconds lockTimeout();
  static void setLockTimeout(std::chrono::milliseconds timeout);
};

// Sets the lock time-out for its lifetime and gives the one before back
// when it ends: a write that must not hold its caller up for long (the call
// window's, whose calls wait in the spool meanwhile) waits briefly for
// another PC's lock and fails Busy after.
class ScopedLockTimeout {
 public:
  explicit ScopedLockTimeout(std::chrono::milliseconds timeout) : m_was(Environment::lockTimeout()) {
    Environment::setLockTimeout(timeout);
  }
  ~ScopedLockTimeout() { Environment::setLockTimeout(m_was); }
  ScopedLockTimeout(const ScopedLockTimeout&) = delete;
  ScopedLockTimeout& operator=(const ScopedLockTimeout&) = delete;

 private:
  std::chrono::milliseconds m_was;
};

// Shows deleted rows for its lifetime and hides them again when it ends,
// whatever way the scope is left (one inside another leaves them shown until
// the outer one ends). The record restorers use it, and the ledgers'
// numbering, which counts on from deleted records' codes as well.
class ShowDeletedRows {
 public:
  ShowDeletedRows();
  ~ShowDeletedRows();
  ShowDeletedRows(const ShowDeletedRows&) = delete;
  ShowDeletedRows& operator=(const ShowDeletedRows&) = delete;

 private:
  bool m_wasHidden;
};

}  // namespace dbf
