#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// Password-protected zip archives. New archives are encrypted with AES-256
// (AES entries of the zip format, opened by zip tools with AES support such as
// "7z x -p"); archives under the traditional PKWARE encryption, made by
// earlier versions and by "zip -P", are read as well. Entry names are
// relative paths with '/' separators, stored in UTF-8; names of archives
// made elsewhere that are not UTF-8 are read as CP949.
//
// Blocking calls on the calling thread; progress, when given, is called with
// a percentage (0 to 100) as the work goes on, and stopped, when given, is
// asked whether the user has stopped the work.
namespace archive {

using Progress = std::function<void(int percent)>;
using Stop = std::function<bool()>;

// A file to add: its path on disk and its name in the archive.
struct ZipSource {
  QString filePath;
  QString entryName;
};

// One entry of an archive's directory.
struct ZipEntry {
  QString name;            // relative path, '/' separators; a folder ends in '/'
  QDateTime modified;      // local time
  qint64 size = 0;         // unpacked
  qint64 compressedSize = 0;
  bool link = false;       // stored as a symbolic link: its bytes are a path, not a file
};

// How reading a whole archive ended.
enum class ReadOutcome {
  Complete,       // every entry read and checked
  WrongPassword,  // an entry did not open with the password given
  Damaged,        // not a zip archive, or an entry failed its check
  UnsafeEntry,    // a name that would land outside the folder ("../", "/x", "C:"), or a link
  TooLarge,       // the bytes unpacked passed the limit given
  Stopped,        // stopped answered true between two entries
};

struct ReadResult {
  ReadOutcome outcome = ReadOutcome::Complete;
  int fileCount = 0;   // files read (folders not counted)
  QString entryName;   // the entry that ended the read when not Complete
};

// What extractZip unpacks, and how much.
struct ExtractOptions {
  // The entries to unpack, by name as listZip gives it; every entry when
  // empty. The others are neither read nor checked.
  std::function<bool(const QString& name)> takes;
  // The most bytes to write in all, counted as they are inflated (the sizes
  // an archive declares are not trusted); no limit when negative.
  qint64 byteLimit = -1;
  // Asked before each entry: true stops the extraction there.
  Stop stopped;
};

// True when name is a relative path that stays inside the folder it is
// unpacked into: not empty, not absolute, no drive, no ".." component.
// '\' counts as a separator.
bool isSafeEntryName(const QString& name);

// Writes the files into a new archive at target, each encrypted with
// password under AES-256 (none when the password is empty). The archive is written under a
// temporary name beside target and renamed when complete, so an existing
// target stays whole until then and a failure leaves no half archive.
// True once written; false when stopped answered true before the archive
// was complete: nothing is then written and an existing target stays as it
// was. Throws Failure(IoError) naming target when a file cannot be read or
// the archive cannot be written, Failure(InvalidArgument) when sources is
// empty or an entry name is not safe.
bool writeZip(const QString& target, const QList<ZipSource>& sources, const QString& password,
              const Progress& progress = {}, const Stop& stopped = {});

// The entries of archive in their stored order.
// Throws Failure(Corruption) when it is not a readable zip archive,
// Failure(NotFound) when it does not exist.
QList<ZipEntry> listZip(const QString& archive);

// Reads and checks every entry with password, writing nothing.
ReadResult testZip(const QString& archive, const QString& password, const Progress& progress = {});

// Unpacks the entries options take into stagingFolder (created when
// missing), re-creating sub-folders and overwriting files there. Every
// entry is checked before anything is written: one unsafe name, or one
// entry stored as a link (testZip too), refuses the whole archive as
// UnsafeEntry. An entry that inflates past the size it declares is
// Damaged; the write that would pass options.byteLimit is not made and ends
// the read as TooLarge. When the outcome is not Complete the staging folder
// may hold part of the archive; the caller discards it. Throws
// Failure(IoError) when a file of the staging folder cannot be written,
// naming the entry.
ReadResult extractZip(const QString& archive, const QString& password, const QString& stagingFolder,
                      const ExtractOptions& options = {}, const Progress& progress = {});

}  // namespace archive
