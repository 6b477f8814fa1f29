/*
 * Reads regular files through a checked descriptor and replaces files by way of a temporary one.
 * Both readers go through openRegular(), which judges the descriptor after the open, and fileOn(),
 * which hands it to a QFile; the whole read adds a byte ceiling. Both writers drive a
 * ReplacingWrite in a fixed order: construct it, call write() as often as needed, then commit()
 * once. An exception before the rename removes the temporary file and leaves the target as it was.
 */
#include "platform/fs/record_file.h"

#include "platform/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs {
namespace {

constexpr qint64 kPiece = 1 << 20;
constexpr qsizetype kLongestName = 255;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void refuse(const QString& what, const QString& path, const QString& reason) {
  throw Failure(Failure::Kind::IoError, QStringLiteral("%1: %2\r(%3)").arg(what, shown(path), reason));
}

QString notRegularReason(mode_t mode) {
  if (S_ISLNK(mode)) return QStringLiteral("링크(바로 가기)여서 따라가지 않습니다");
  if (S_ISDIR(mode)) return QStringLiteral("파일이 아니라 폴더입니다");
  if (S_ISFIFO(mode) || S_ISSOCK(mode)) return QStringLiteral("일반 파일이 아니라 파이프입니다");
  return QStringLiteral("일반 파일이 아니라 장치입니다");
}

bool linkStat(const QString& path, struct stat& info) {
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// A descriptor of the regular file at path, or -1 when nothing is there.
// O_NONBLOCK keeps a FIFO from blocking the open; O_NOFOLLOW refuses a link.
int openRegular(const QString& path) {
  const QString what = QStringLiteral("파일을 읽을 수 없습니다");
  int fd;
  do fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  while (fd == -1 && errno == EINTR);
  if (fd == -1) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return -1;  // nothing there (a file stands for a folder on the way)
    // O_NOFOLLOW makes the open of a link fail with ELOOP, so there is no descriptor to take a
    // mode from and S_IFLNK picks the message.
    if (error == ELOOP) refuse(what, path, notRegularReason(S_IFLNK));
    refuse(what, path, systemReason(error));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const mode_t mode = info.st_mode;
    ::close(fd);
    refuse(what, path, notRegularReason(mode));
  }
  return fd;
}

std::unique_ptr<QFile> fileOn(int fd, const QString& path) {
  auto file = std::make_unique<QFile>();
  // AutoCloseHandle passes ownership of fd to the QFile once the open succeeds; until then it must
  // be closed here.
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    refuse(QStringLiteral("파일을 읽을 수 없습니다"), path, file->errorString());
  }
  return file;
}

QString tooLargeReason(qint64 maxBytes) {
  // A ceiling of 20 << 20 shows as 20MB, one of 524288 as 512KB.
  return maxBytes >= (1 << 20) ? QStringLiteral("%1MB보다 커서 읽지 않습니다").arg(maxBytes >> 20)
                               : QStringLiteral("%1KB보다 커서 읽지 않습니다").arg(maxBytes >> 10);
}

// Makes a rename in the folder of path last through a power loss. A folder
// that cannot be opened or synced (some network shares) is passed over: the
// file itself is synced.
void syncFolderOf(const QString& path) {
  const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd == -1) return;
  ::fsync(fd);
  ::close(fd);
}

// The temporary file beside target: made new (never through a link),
// written, synced and renamed over target.
class ReplacingWrite {
 public:
  explicit ReplacingWrite(const QString& target) : m_target(target) {
    struct stat info;
    if (linkStat(target, info)) {
      if (!S_ISREG(info.st_mode)) fail(notRegularReason(info.st_mode));
      // Keeps the permission bits without the file type: 0100600 becomes 0600. commit() applies
      // them, since mkostemp() creates its file as 0600.
      m_mode = info.st_mode & 07777;
    }
    QByteArray pattern = QFile::encodeName(target) + ".XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd == -1) fail(systemReason(errno));
    // mkostemp() has put the real name in place of the X's. The name is kept only after success,
    // so a set m_temporary means a file to remove.
    m_temporary = pattern;
  }
  ~ReplacingWrite() {
    if (m_fd != -1) ::close(m_fd);
    if (!m_temporary.isEmpty()) ::unlink(m_temporary.constData());
  }
  ReplacingWrite(const ReplacingWrite&) = delete;
  ReplacingWrite& operator=(const ReplacingWrite&) = delete;

  void write(const char* data, qint64 size) {
    while (size > 0) {
      // A write may take only part of the data: if 600 of 1000 bytes go out, the next round sends
      // the other 400.
      const ssize_t wrote = ::write(m_fd, data, static_cast<size_t>(size));
      if (wrote == -1 && errno == EINTR) continue;
      if (wrote <= 0) fail(systemReason(errno));
      data += wrote;
      size -= wrote;
    }
  }

  void commit() {
    // The sync comes before the rename, so that after a power loss the target's name does not
    // stand for bytes that never reached the disk.
    if (::fchmod(m_fd, m_mode) != 0 || ::fsync(m_fd) != 0) fail(systemReason(errno));
    const int closed = ::close(m_fd);
    // Cleared before the result is checked: fail() throws, and the destructor would otherwise
    // close the same number twice, perhaps after another thread got it.
    m_fd = -1;
    if (closed != 0) fail(systemReason(errno));
    if (::rename(m_temporary.constData(), QFile::encodeName(m_target).constData()) != 0) fail(systemReason(errno));
    // The temporary name is gone after the rename; emptying it keeps the destructor from unlinking
    // it.
    m_temporary.clear();
    syncFolderOf(m_target);
  }

  [[noreturn]] void fail(const QString& reason) const {
    refuse(QStringLiteral("파일을 저장할 수 없습니다"), m_target, reason);
  }

 private:
  QString m_target;
  QByteArray m_temporary;
  int m_fd = -1;
  mode_t m_mode = 0644;
};

}  // namespace

QString pathInFolder(const QString& folder, const QString& name, const QString& what) {
  // The length is counted in UTF-16 units, not in the bytes of the encoded name.
  const bool plain = !name.isEmpty() && name != u"." && name != u".." && name.size() <= kLongestName &&
                     std::none_of(name.begin(), name.end(), [](QChar c) {
                       return c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F;
                     });
  if (!plain)
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("%1에 파일 이름으로 쓸 수 없는 글자가 있습니다: %2").arg(what, name));
  return folder + u'/' + name;
}

bool isRegularOrMissing(const QString& path) {
  struct stat info;
  // A failed look counts as missing only for these two errors; any other, such as a folder without
  // search permission, gives false.
  return !linkStat(path, info) ? (errno == ENOENT || errno == ENOTDIR) : S_ISREG(info.st_mode);
}

bool isRegularFile(const QString& path) {
  struct stat info;
  return linkStat(path, info) && S_ISREG(info.st_mode);
}

std::optional<QByteArray> readRecordFile(const QString& path, qint64 maxBytes) {
  const int fd = openRegular(path);
  if (fd == -1) return std::nullopt;
  const std::unique_ptr<QFile> file = fileOn(fd, path);
  const QString what = QStringLiteral("파일을 읽을 수 없습니다");
  if (file->size() > maxBytes) refuse(what, path, tooLargeReason(maxBytes));
  // The file may grow while it is read: never more than the ceiling.
  QByteArray bytes;
  for (QByteArray piece; !(piece = file->read(kPiece)).isEmpty();) {
    bytes += piece;
    // Checked after each piece, so a growing file puts at most one piece beyond maxBytes in
    // memory.
    if (bytes.size() > maxBytes) refuse(what, path, tooLargeReason(maxBytes));
  }
  // read() gives an empty piece both at the end and on an error; without this check a failed read
  // would pass for a short file.
  if (file->error() != QFileDevice::NoError) refuse(what, path, file->errorString());
  return bytes;
}

std::unique_ptr<QFile> openRecordFile(const QString& path) {
  const int fd = openRegular(path);
  if (fd == -1)
    throw Failure(Failure::Kind::NotFound, QStringLiteral("파일이 없습니다: %1").arg(shown(path)));
  return fileOn(fd, path);
}

void writeRecordFile(const QString& path, const QByteArray& bytes) {
  ReplacingWrite write(path);
  write.write(bytes.constData(), bytes.size());
  write.commit();
}

void writeRecordFile(const QString& path, QIODevice& source) {
  ReplacingWrite write(path);
  QByteArray piece(kPiece, Qt::Uninitialized);
  for (qint64 got; (got = source.read(piece.data(), piece.size())) != 0;) {
    // Throwing here skips commit(), so a source that breaks off part way never replaces the
    // target.
    if (got < 0) write.fail(source.errorString());
    write.write(piece.constData(), got);
  }
  write.commit();
}

}  // namespace fs
