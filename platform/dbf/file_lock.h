#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>

// Byte-range locks on an open table file. They are open-file-description
// locks on Linux (held per open file, not per process, so two cursors of one
// process exclude each other as two processes do) and sit at the offsets a
// Windows build takes with LockFileEx, so PCs on a network share exclude
// each other too. The offsets lie far beyond any table's data, so they never
// block reading or writing the file itself.
namespace dbf::lock {

// Row n (1-based) is locked at kRowBase + n. Offset kRowBase itself (row 0)
// is the append lock, taken while the header's record count changes.
constexpr qint64 kRowBase = 1'000'000'000;
constexpr qint64 rowLockOffset(qint64 n) { return kRowBase + n; }
// The table lock covers every row lock and the append lock.
constexpr qint64 kTableLength = 1'000'000'000;
// Every open holds this byte: shared opens with a read lock, exclusive
// opens with a write lock.
constexpr qint64 kOpenMode = 2'100'000'000;

enum class Mode { Read, Write };

// Takes the lock when no other open file holds a conflicting one; returns
// false at once otherwise. Throws Failure(IoError) when the file system
// refuses locks altogether.
bool tryLock(int fd, qint64 offset, qint64 length, Mode mode);
// As tryLock, retrying until timeout has passed; false at time-out.
bool lock(int fd, qint64 offset, qint64 length, Mode mode, std::chrono::milliseconds timeout);
// Calls attempt (one try at one or more locks) until it succeeds, as lock()
// retries; false at time-out. Without eager, it waits between tries from the
// first on: for readers, which must not take the processor from the writer
// they wait for.
bool waitFor(const std::function<bool()>& attempt, std::chrono::milliseconds timeout, bool eager = true);
// Releases [offset, offset + length) held by this open file. Never throws.
void unlock(int fd, qint64 offset, qint64 length);

}  // namespace dbf::lock
