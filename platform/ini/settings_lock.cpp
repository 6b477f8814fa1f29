#include "platform/ini/settings_lock.h"

#include "platform/dbf/file_lock.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ini {
namespace {

// Hidden where a dot hides a file: it is no settings file for anyone to open.
const QString kLockFileName = QStringLiteral(".SETTINGS.LCK");
constexpr std::chrono::milliseconds kLockWait{10000};
// The lock offsets of the files of one folder; two names may meet on one,
// which only makes their writers wait for each other.
constexpr quint32 kLockOffsets = 1'000'000'000u;

QString shownSettingsPath(const QString& path) { return QDir::toNativeSeparators(path); }

QString settingsSystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void refuseSettingsWrite(const QString& path, const QString& reason) {
  throw Failure(Failure::Kind::IoError, QStringLiteral("설정 파일을 저장할 수 없습니다: %1 (%2)").arg(shownSettingsPath(path), reason));
}

// The same number on every PC and in every version: FNV-1a over the name's
// capitals in UTF-8.
qint64 lockOffsetOf(const QString& fileName) {
  quint32 hash = 2166136261u;
  for (const char byte : fileName.toUpper().toUtf8()) {
    hash ^= quint8(byte);
    hash *= 16777619u;
  }
  return 1 + qint64(hash % kLockOffsets);
}

WritePointHook g_hook = nullptr;

// What a write cut off after naming its temporary leaves: the file's name,
// a dot and six letters or digits (the temporaries of earlier versions
// were named so too).
bool isLeftTemporaryOf(const QString& candidate, const QString& fileName) {
  static const QRegularExpression kSuffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
  return candidate.size() == fileName.size() + 7 && candidate.startsWith(fileName, Qt::CaseInsensitive) &&
         kSuffix.match(candidate.mid(fileName.size())).hasMatch();
}

// Removes what writes of path cut off left beside it. Held under the
// file's lock, no write of the file is under way.
void removeLeftTemporaries(const QString& path) {
  const QFileInfo info(path);
  const QDir folder = info.absoluteDir();
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (isLeftTemporaryOf(name, info.fileName())) QFile::remove(folder.filePath(name));
}

QByteArray newTemporaryName(const QString& path) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QByteArray suffix(6, 'x');
  for (char& c : suffix) c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
  return QFile::encodeName(path) + '.' + suffix;
}

void writeAllSettingsBytes(int fd, const QByteArray& bytes, const QString& path) {
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const ssize_t wrote = ::write(fd, data, size_t(left));
    if (wrote == -1 && errno == EINTR) continue;
    if (wrote <= 0) refuseSettingsWrite(path, settingsSystemReason(errno));
    data += wrote;
    left -= wrote;
  }
}

// A new settings file is readable and writable by all whom the process's
// file-mode mask lets, as a file the program opens new is.
constexpr mode_t kNewFileMode = 0666;

// The process's file-mode mask, read without changing it; the usual 022
// where the system does not tell.
mode_t processUmask() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("Umask:")) return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
  return 022;
}

void syncSettingsFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd == -1) return;  // some shares cannot open a folder: the file itself is synced
  ::fsync(fd);
  ::close(fd);
}

// The new content of a file, written and synced, then named and put in
// the file's place.
class Replacement {
 public:
  // kept: the permissions of the file replaced; none: those of a new file.
  Replacement(const QString& target, std::optional<mode_t> kept) : m_target(target) {
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
#ifdef O_TMPFILE
    m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
#endif
    if (m_fd == -1) {
      // The file system makes no file without a name: it gets one now.
      QByteArray pattern = QFile::encodeName(target) + ".XXXXXX";
      m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
      if (m_fd == -1) refuseSettingsWrite(target, settingsSystemReason(errno));
      m_named = pattern;
      if (!kept) kept = kNewFileMode & ~processUmask();
    }
    if (kept && ::fchmod(m_fd, *kept) != 0) fail();
  }
  ~Replacement() {
    if (m_fd != -1) ::close(m_fd);
    if (!m_named.isEmpty()) ::unlink(m_named.constData());
  }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  void write(const QByteArray& bytes) { writeAllSettingsBytes(m_fd, bytes, m_target); }

  // Puts the content in the target's place, unless unchanged says the
  // target no longer holds what was read: false then.
  bool commit(const std::function<bool()>& unchanged) {
    if (::fsync(m_fd) != 0) fail();
    reachWritePoint(m_target, "written");
    if (m_named.isEmpty()) name();
    reachWritePoint(m_target, "named");
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) fail();
    // Asked as late as can be: only a change in the moment before the
    // rename escapes it.
    if (unchanged && !unchanged()) return false;
    if (::rename(m_named.constData(), QFile::encodeName(m_target).constData()) != 0) fail();
    m_named.clear();
    syncSettingsFolder(QFileInfo(m_target).absolutePath());
    return true;
  }

 private:
  [[noreturn]] void fail() const { refuseSettingsWrite(m_target, settingsSystemReason(errno)); }

  // Gives the nameless file a name beside the target.
  void name() {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int tries = 0; tries < 100; ++tries) {
      const QByteArray candidate = newTemporaryName(m_target);
      if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, candidate.constData(), AT_SYMLINK_FOLLOW) == 0) {
        m_named = candidate;
        return;
      }
      if (errno != EEXIST) fail();
    }
    fail();
  }

  QString m_target;
  QByteArray m_named;  // the temporary's name, once it has one
  int m_fd = -1;
};

// The file a write of path replaces: the target of a link in its place.
QString replacedFile(const QString& path) {
  const QFileInfo info(path);
  return info.isSymLink() ? info.symLinkTarget() : path;
}

// A link, a folder, a pipe or a device where the lock file belongs: no
// save of the folder's settings can be had until it is taken away, so the
// refusal names it and says so.
[[noreturn]] void refuseLockNoPlainFile(const QString& settingsFile, const QString& lockFile) {
  refuseSettingsWrite(settingsFile,
                      QStringLiteral("잠금 파일 %1 이(가) 보통 파일이 아닙니다(링크, 폴더 또는 파이프). "
                                     "그 자리에 있는 것을 지우거나 옮긴 뒤 다시 하십시오")
                          .arg(shownSettingsPath(lockFile)));
}

bool isPlainFileOrAbsent(const QString& file) {
  struct stat info {};
  return ::lstat(QFile::encodeName(file).constData(), &info) != 0 || S_ISREG(info.st_mode);
}

// Opens the lock file, made new when absent. Never through a link and
// never waiting on a pipe: what is no plain file is refused naming it.
int openLockFile(const QString& settingsFile, const QString& lockFile) {
  int fd = -1;
  do fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  while (fd == -1 && errno == EINTR);
  if (fd == -1) {
    const int error = errno;
    if (!isPlainFileOrAbsent(lockFile)) refuseLockNoPlainFile(settingsFile, lockFile);
    refuseSettingsWrite(settingsFile, settingsSystemReason(error));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    refuseLockNoPlainFile(settingsFile, lockFile);
  }
  return fd;
}

}  // namespace

void setWritePointHook(WritePointHook hook) { g_hook = hook; }

void reachWritePoint(const QString& path, const char* point) {
  if (g_hook) g_hook(path, point);
}

SettingsLock::SettingsLock(const QString& settingsFile) {
  const QFileInfo info(settingsFile);
  m_offset = lockOffsetOf(info.fileName());
  m_fd = openLockFile(settingsFile, info.absoluteDir().filePath(kLockFileName));
  bool held = false;
  try {
    held = dbf::lock::lock(m_fd, m_offset, 1, dbf::lock::Mode::Write, kLockWait);
  } catch (const Failure& failure) {
    ::close(m_fd);
    refuseSettingsWrite(settingsFile, failure.text());
  }
  if (!held) {
    ::close(m_fd);
    refuseSettingsWrite(settingsFile, QStringLiteral("다른 PC나 프로그램이 이 파일을 저장하고 있습니다. 잠시 뒤에 다시 하십시오"));
  }
}

SettingsLock::~SettingsLock() {
  dbf::lock::unlock(m_fd, m_offset, 1);
  ::close(m_fd);
}

bool replaceSettingsFile(const QString& path, const QByteArray& bytes, const std::function<bool()>& unchanged) {
  const QString target = replacedFile(path);
  removeLeftTemporaries(target);
  struct stat info {};
  std::optional<mode_t> kept;
  if (::stat(QFile::encodeName(target).constData(), &info) == 0) kept = info.st_mode & 07777;
  Replacement replacement(target, kept);
  replacement.write(bytes);
  return replacement.commit(unchanged);
}

}  // namespace ini
