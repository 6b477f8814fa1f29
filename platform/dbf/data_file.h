#pragma once

#include <QByteArrayView>
#include <QString>

namespace dbf {

// One open file of the engine (a table or a memo file), read and written at
// offsets with single system calls, so a row written whole is never seen
// half written by a reader.
//
// Owns its descriptor: closing the file (or destroying the object) releases
// every byte-range lock taken on it. Every failure throws
// Failure(IoError) naming the file, except where noted.
class DataFile {
 public:
  enum class Access { ReadWrite, ReadOnly };

  DataFile() = default;
  ~DataFile();
  DataFile(DataFile&& other) noexcept;
  DataFile& operator=(DataFile&& other) noexcept;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Opens an existing file. Throws Failure(NotFound) when there is none.
  static DataFile open(const QString& path, Access access);
  // Creates path, which must not exist; Failure(IoError) when it does or
  // when the folder cannot be written.
  static DataFile createNew(const QString& path);

  bool isOpen() const { return m_fd >= 0; }
  bool isReadOnly() const { return m_readOnly; }
  int handle() const { return m_fd; }
  const QString& path() const { return m_path; }

  qint64 size() const;
  // Reads up to length bytes at offset into data and returns how many were
  // read: fewer only at the end of the file.
  qint64 readAt(qint64 offset, char* data, qint64 length) const;
  // Reads exactly length bytes at offset; false when the file ends first.
  bool readExactAt(qint64 offset, char* data, qint64 length) const;
  void writeAt(qint64 offset, QByteArrayView data);
  void truncate(qint64 size);
  // Puts the written data on disk (fdatasync).
  void syncData();

  // Closes the descriptor; never throws.
  void close();
  // Gives the file a new name in the same file system; the descriptor stays
  // valid.
  void renameTo(const QString& path);

 private:
  DataFile(int fd, const QString& path, bool readOnly);
  [[noreturn]] void fail(const QString& action) const;

  int m_fd = -1;
  QString m_path;
  bool m_readOnly = false;
};

// Renames from to to unless to exists; false when it does.
// Throws Failure(IoError) for other failures.
bool renameNoReplace(const QString& from, const QString& to);

// Renames from to to, replacing a file of that name.
void renameOver(const QString& from, const QString& to);

// Puts the entries of folder (a rename, a new file) on disk.
void syncFolder(const QString& folder);

// A name for a file that belongs beside target for a while (one to be
// renamed to target once complete, or scratch space): unique to this
// process.
QString temporaryNameFor(const QString& target);

}  // namespace dbf
