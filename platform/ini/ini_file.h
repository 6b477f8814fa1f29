#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Settings files in the Windows INI format, read and written the way the
// Windows profile functions do, so that files copied from or shared with
// Windows PCs keep working.
//
// Format: a line "[name]" opens a section; a line "key=value" holds a key of
// the section above it. Lines starting with ';' are comments; blank lines,
// keys before the first section and lines without '=' mean nothing. Section
// and key names are compared without regard to ASCII letter case and to the
// blanks around them. When a name occurs twice, the first one wins: the
// first matching section, and the first matching key in it. A value loses
// the blanks around it, and then one pair of matching quotes (" or ') that
// encloses it. Files are CP949 text without a byte-order mark, with CRLF or
// LF line ends.
//
// The file is found without regard to the letter case of its path
// (fs::resolveCase); a new file takes the caller's spelling.
//
// Stateless: every call opens, reads or writes, and closes the file, so a
// change made by another program is seen at the next read. Every write
// reads and changes the file under the file's lock, which every writer on
// every PC of a share takes (settings_lock.h), so two writers of one file
// never lose each other's change; it replaces the file whole, never
// leaving half of it, nor a temporary, behind. A write that finds nothing
// to change takes no lock, and one whose file another program (a person's
// editor, which takes no lock) replaced while it wrote reads it again and
// makes its change on that. Reads take no lock: they see the file as it was
// or as it is written.
namespace ini {

// The value of key in section of file. Gives defaultValue, as it is, when
// the file, the section or the key is missing, and the empty text for a key
// present with an empty value.
// Throws Failure(IoError) "설정 파일을 읽을 수 없습니다" naming the file when
// it exists but cannot be read, or is not a settings file at all: anything
// but a regular file (a FIFO, a device, a folder, also through a link) or a
// file larger than 1 MiB. Such a file is never opened or read to its end.
QString readValue(const QString& file, const QString& section, const QString& key,
                  const QString& defaultValue);

// Sets key in section of file to value: the first matching key in place,
// else a new key line after the last key of the section, else a new section
// at the end of the file; the file is created when missing (its folder must
// exist). Every other byte of the file stays as it was; lines added take the
// file's line end (CRLF for a new file). The value is written so that
// readValue gives it back exactly: one with blanks around it, or one that is
// itself enclosed in matching quotes, is written in double quotes.
// The new file replaces the old one only when it is complete, so a failure
// never leaves half a file behind; a file that would grow past what
// readValue() reads is never written.
// Throws, leaving the file as it was:
// - Failure(InvalidArgument) for a value with a line break, a text that
//   CP949 cannot hold, or a name that would not read back as itself (empty,
//   a line break, '[' or ']' in a section, '=' in a key, a key starting with
//   ';' or '[');
// - Failure(IoError) naming the file when it cannot be read (as readValue)
//   or written, or would grow past 1 MiB.
void writeValue(const QString& file, const QString& section, const QString& key,
                const QString& value);

// One key of a section with a value: the new value for writeValues(), the
// default for readValues().
struct Assignment {
  QString section;
  QString key;
  QString value;
};

// Sets every assignment in turn, as writeValue() would one after the other,
// but reads and replaces the file once. Throws as writeValue() does, and
// then writes none of them.
void writeValues(const QString& file, const QList<Assignment>& assignments);

// What updateValues() writes, given the values of its keys: none for
// nothing.
using Decision = std::function<QList<Assignment>(const QStringList& values)>;

// Reads keys of file (as readValues() does, each entry's value its
// default) and sets what decide makes of their values (as writeValues()
// does; nothing when it gives none), all under the file's lock: no other
// writer changes the file between the read and the write. decide is asked
// first on the file read without the lock, and when it gives nothing to
// write, that is all: a change that finds nothing to do never waits for
// another writer. decide may run several times; what its last run gives is
// written. A file replaced between the read and the write by a program that
// takes no lock (a person's editor) is not written over: it is read again
// and decided again, so that its change stands beside this one. decide
// runs with the lock held: it must not wait for anyone. Throws as
// readValues() and writeValues() do, Failure(IoError) also when the lock is
// not had within ten seconds, or the file was replaced meanwhile round
// after round; what decide throws goes through, nothing written.
void updateValues(const QString& file, const QList<Assignment>& keys, const Decision& decide);

// A settings file held under its lock from before something outside it is
// awaited to after what it brought is written (a service taking the values
// that will be written), so that no other writer, on this PC or another,
// changes the file between the two. Reads take no lock (readValues()).
// Hold it no longer than the wait: every other writer of the file waits for
// it, and gives up after ten seconds.
class SettingsLock;
class HeldSettingsFile {
 public:
  // Takes file's lock. Throws Failure(IoError) naming the file when it is
  // not had within ten seconds (another PC or program is saving it).
  explicit HeldSettingsFile(const QString& file);
  ~HeldSettingsFile();
  HeldSettingsFile(const HeldSettingsFile&) = delete;
  HeldSettingsFile& operator=(const HeldSettingsFile&) = delete;

  // As ini::updateValues() on the file, under the lock held.
  void updateValues(const QList<Assignment>& keys, const Decision& decide);

 private:
  QString m_file;
  QString m_path;
  std::unique_ptr<SettingsLock> m_lock;
};

// The values of many keys of file, read once: for each entry of keys the
// value readValue() would give with the entry's value as the default, in
// the same order. Throws as readValue() does.
QStringList readValues(const QString& file, const QList<Assignment>& keys);

// One key for rewriteKeys(): standing once with value, or gone when it has
// none.
struct KeptKey {
  QString section;
  QString key;
  std::optional<QString> value;
};

// Makes each key of keys stand in file once: the line readValue() reads
// takes the key's value (or, missing, is added as writeValue() adds one),
// and every other line of the key, in any section of its name, goes; a key
// without a value loses every line. Every other byte of the file stays.
// Reads and replaces the file once, and leaves it untouched when nothing
// changes. Throws as writeValues() does, leaving the file as it was.
void rewriteKeys(const QString& file, const QList<KeptKey>& keys);

// Every key of section in file with its value, as readValue() reads each:
// the first section of the name, the first line of each key, in file order.
// A missing file or section gives none. Throws as readValue() does.
QList<std::pair<QString, QString>> readSection(const QString& file, const QString& section);

// Reads file as readValue() does, for nothing but its refusal: throws as
// readValue() does when file exists and is no settings file it would read.
void checkReadable(const QString& file);

// Removes key from section of file, as the Windows profile functions do
// when they are given no value: the first matching key's line goes, every
// other byte of the file stays. A missing file, section or key changes
// nothing. The new file replaces the old one only when it is complete.
// Throws Failure(IoError) naming the file when it cannot be read or written,
// leaving it as it was.
void removeValue(const QString& file, const QString& section, const QString& key);

// Told of every key that readValue() and readValues() look up: the file as
// the caller named it, the section and the key, whether the file holds the
// key or not. A check of which keys the settings readers read installs one
// while it runs them.
using ReadWatcher = std::function<void(const QString& file, const QString& section, const QString& key)>;

// Installs watcher for the whole process (empty: none) and returns the one
// it replaces. REQUIRES: no other thread reads settings meanwhile.
ReadWatcher watchReads(ReadWatcher watcher);

// Points a test build can stop a write at: the hook is called with the
// file's path and "read" (the file read under its lock, nothing written
// yet), "written" (its new content written and synced, under no name yet)
// or "named" (that content under a temporary name beside the file, which is
// not yet replaced). No hook is installed in the programs. REQUIRES: no
// other thread writes settings while it is installed or removed.
using WritePointHook = void (*)(const QString& path, const char* point);
void setWritePointHook(WritePointHook hook);

}  // namespace ini
