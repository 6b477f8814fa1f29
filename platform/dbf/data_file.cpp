/*
 * Wraps one POSIX descriptor in an owning object and turns failed system calls into Failure
 * exceptions with Korean messages. open() and createNew() produce the object; its reads and writes
 * then name their own offset, so they share no file position. Its opens, reads, writes and syncs
 * are repeated when a signal interrupts them. Writing, truncating and syncing first ask
 * WriteFault, which can make them fail as a full disk would. The free functions rename, name and
 * sync files by path, without an open object.
 */
#include "platform/dbf/data_file.h"

#include "platform/dbf/write_fault.h"
#include "platform/failure.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dbf {
namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

DataFile::DataFile(int fd, const QString& path, bool readOnly)
    : m_fd(fd), m_path(path), m_readOnly(readOnly) {}

DataFile::~DataFile() { close(); }

// Leaves -1 in the source, so its destructor closes nothing and the descriptor keeps a single
// owner.
DataFile::DataFile(DataFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)), m_readOnly(other.m_readOnly) {}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
  // Without this test a self-move would close the descriptor and then keep -1.
  if (this != &other) {
    close();
    m_fd = std::exchange(other.m_fd, -1);
    m_path = std::move(other.m_path);
    m_readOnly = other.m_readOnly;
  }
  return *this;
}

DataFile DataFile::open(const QString& path, Access access) {
  const QByteArray name = QFile::encodeName(path);
  // O_CLOEXEC keeps the descriptor from leaking into programs this process starts.
  const int flags = (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  int fd;
  do fd = ::open(name.constData(), flags);
  while (fd == -1 && errno == EINTR);
  if (fd == -1) {
    // errno is saved first, because building the message may make calls that change it.
    const int error = errno;
    if (error == ENOENT)
      throw Failure(Failure::Kind::NotFound, QStringLiteral("%1 파일이 없습니다.").arg(path));
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("%1 파일을 열 수 없습니다: %2").arg(path, systemError(error)));
  }
  return DataFile(fd, path, access == Access::ReadOnly);
}

DataFile DataFile::createNew(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  int fd;
  // O_EXCL makes the existence test and the creation one step: of two processes creating the same
  // name, one gets EEXIST. The umask narrows mode 0666.
  do fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  while (fd == -1 && errno == EINTR);
  if (fd == -1) {
    const int error = errno;
    if (error == EEXIST)
      throw Failure(Failure::Kind::IoError, QStringLiteral("%1 파일이 이미 있습니다.").arg(path));
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("%1 파일을 만들 수 없습니다: %2").arg(path, systemError(error)));
  }
  return DataFile(fd, path, false);
}

// Takes the reason from errno, so it must come straight after the failed call; a refusal made
// without a system call sets errno itself first, as writeAt() does with EROFS.
void DataFile::fail(const QString& action) const {
  throw Failure(Failure::Kind::IoError,
                QStringLiteral("%1 파일을 %2 수 없습니다: %3").arg(fileName(m_path), action, systemError(errno)));
}

qint64 DataFile::size() const {
  struct stat info;
  if (::fstat(m_fd, &info) == -1) fail(QStringLiteral("읽을"));
  return info.st_size;
}

qint64 DataFile::readAt(qint64 offset, char* data, qint64 length) const {
  qint64 done = 0;
  // pread may return less than asked, so the rest is fetched from where it stopped until it
  // returns 0 at the end of the file. Asking for 100 bytes 40 before the end returns 40.
  while (done < length) {
    const ssize_t n = ::pread(m_fd, data + done, size_t(length - done), off_t(offset + done));
    if (n == -1) {
      if (errno == EINTR) continue;
      fail(QStringLiteral("읽을"));
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

bool DataFile::readExactAt(qint64 offset, char* data, qint64 length) const {
  return readAt(offset, data, length) == length;
}

void DataFile::writeAt(qint64 offset, QByteArrayView data) {
  if (m_readOnly) {
    errno = EROFS;
    fail(QStringLiteral("쓸"));
  }
  if (WriteFault::refuses(m_path)) {
    // What fit of a write that grows the file stays behind.
    if (offset + data.size() > size()) {
      // A 100-byte append leaves its first 50 bytes in the file and then fails; an overwrite
      // inside the file changes nothing. The result is ignored because the write is reported as
      // failed either way.
      [[maybe_unused]] const ssize_t kept = ::pwrite(m_fd, data.data(), size_t(data.size() / 2), off_t(offset));
    }
    // Set after size() and pwrite, which may have changed errno.
    errno = ENOSPC;
    fail(QStringLiteral("쓸"));
  }
  qint64 done = 0;
  while (done < data.size()) {
    const ssize_t n = ::pwrite(m_fd, data.data() + done, size_t(data.size() - done), off_t(offset + done));
    if (n == -1) {
      if (errno == EINTR) continue;
      fail(QStringLiteral("쓸"));
    }
    done += n;
  }
}

void DataFile::truncate(qint64 size) {
  if (WriteFault::refuses(m_path)) {
    errno = ENOSPC;
    fail(QStringLiteral("줄일"));
  }
  while (::ftruncate(m_fd, off_t(size)) == -1)
    if (errno != EINTR) fail(QStringLiteral("줄일"));
}

void DataFile::syncData() {
  if (WriteFault::refuses(m_path)) {
    errno = ENOSPC;
    fail(QStringLiteral("디스크에 기록할"));
  }
  while (::fdatasync(m_fd) == -1)
    if (errno != EINTR) fail(QStringLiteral("디스크에 기록할"));
}

void DataFile::close() {
  // A failed close of a descriptor cannot be retried on Linux; the data
  // written before it is as safe as the commit level made it.
  if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
}

void DataFile::renameTo(const QString& path) {
  // renameOver() throws before m_path changes, so after a failure the object still carries the
  // name the file really has.
  renameOver(m_path, path);
  m_path = path;
}

bool renameNoReplace(const QString& from, const QString& to) {
  const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
  // The kernel tests for the target and renames in one step, so no file created in between can be
  // overwritten.
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno == EEXIST) return false;
  // File systems without the flag (some network shares): a hard link
  // refuses an existing name just as well.
  if (errno == EINVAL || errno == ENOSYS) {
    // Until the unlink both names lead to the same file, so its contents can be reached under one
    // name or the other throughout.
    if (::link(source.constData(), target.constData()) == 0) {
      ::unlink(source.constData());
      return true;
    }
    if (errno == EEXIST) return false;
  }
  throw Failure(Failure::Kind::IoError,
                QStringLiteral("%1 파일을 만들 수 없습니다: %2").arg(to, systemError(errno)));
}

void renameOver(const QString& from, const QString& to) {
  // rename replaces the target in one step: others find the old file or the new one under that
  // name, and a descriptor already open on the old file keeps reading it.
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == -1)
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("%1 파일을 만들 수 없습니다: %2").arg(to, systemError(errno)));
}

// The name keeps target's folder, so a later rename stays within one file system. For "a.dbf" in
// process 1234 it looks like "a.dbf.1234-9f3c01ab.tmp".
QString temporaryNameFor(const QString& target) {
  return QStringLiteral("%1.%2-%3.tmp")
      .arg(target)
      .arg(QCoreApplication::applicationPid())
      .arg(QRandomGenerator::global()->generate(), 0, 16);
}

// A rename changes the folder, not the file, so syncData() on the file does not cover it; call
// this after the rename. It reports no failure.
void syncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened for syncing (some network shares) keeps
  // the rename anyway; only its durability against a power cut is lost.
  if (fd == -1) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace dbf
