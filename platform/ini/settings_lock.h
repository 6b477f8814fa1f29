#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// How a settings file is changed: under a lock that every writer of the
// file takes, on this PC and on every PC that reaches the folder over a
// share, and by replacing it whole. The ini writers (ini_file.h) use it;
// nothing else needs it.
namespace ini {

// The lock of one settings file, held while the object lives and let go
// when the process ends, however it ends. It is a byte-range lock in the file
// .SETTINGS.LCK beside the settings file, at an offset made from the
// settings file's name in capitals, so that every PC and every spelling of
// the name takes the same one; the settings file itself is replaced by
// renaming, and a lock on it would stay with the file replaced. Waits up
// to ten seconds for a writer elsewhere. Throws Failure(IoError) naming the
// settings file when the lock file cannot be made or the lock is not had
// in time, and naming the lock file too when what stands in its place is
// no plain file (a link, a folder, a pipe), with the way out: remove it.
class SettingsLock {
 public:
  explicit SettingsLock(const QString& settingsFile);
  ~SettingsLock();
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

 private:
  int m_fd = -1;
  qint64 m_offset = 0;
};

// Replaces the file at path with bytes, holding its SettingsLock: the new
// content is written without a name where the file system allows it (and
// under a temporary name beside the file where it does not), synced, and
// only then put in the file's place, so that a write cut off at any point
// leaves the file as it was or as it is written, never half of it. A
// temporary an earlier write left behind, cut off at the moment it had a
// name, is removed first. A replaced file keeps its permissions; a link in
// the file's place is written through to its target.
//
// unchanged, when given, is asked the moment before the file is replaced
// whether it still holds what the caller read (a program that takes no
// lock, such as a person's editor, may have replaced it meanwhile): when it
// says no, nothing is replaced and the result is false. Throws
// Failure(IoError) naming the file when it cannot be written, and what
// unchanged throws, nothing replaced either way.
bool replaceSettingsFile(const QString& path, const QByteArray& bytes, const std::function<bool()>& unchanged = {});

// Called by the writers at each point of a write, with the file's path:
// "read" (the file read under its lock, nothing written yet), "written"
// (the new content written and synced, not yet under any name),
// "named" (the content under a temporary name, the file not yet replaced).
void reachWritePoint(const QString& path, const char* point);

}  // namespace ini
