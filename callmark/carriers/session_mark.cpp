#include "callmark/carriers/session_mark.h"

#include "platform/dbf/file_lock.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "H <holder> <beat>\n": a state letter, 32 hexadecimal digits, 20 decimal.
constexpr qsizetype kMarkHolderDigits = 32;
constexpr qsizetype kMarkBeatDigits = 20;
constexpr qsizetype kMarkRecordSize = 1 + 1 + kMarkHolderDigits + 1 + kMarkBeatDigits + 1;
// The holder's lock: far past the record, as the tables' locks lie past
// their data, so it never stands in the way of reading the record.
constexpr qint64 kMarkHolderLockOffset = 2'000'000'000;
// A holder writes its record in microseconds; a reader or writer that
// waits longer than this meets a share that stalls, and tries at its next
// beat.
constexpr std::chrono::milliseconds kMarkRecordLockWait{1000};

QString markErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

[[noreturn]] void failOnMark(const QString& path, const QString& what) {
  throw Failure(Failure::Kind::IoError, QStringLiteral("세션 표시 파일 %1: %2").arg(QDir::toNativeSeparators(path), what));
}

bool isHolderDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); }

// The file at path opened without following a link or waiting on a pipe;
// -1 (errno set) when it cannot be opened.
int openMarkNoFollow(const QString& path, int flags) {
  return ::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
}

// fd when it is a regular file, closed and refused otherwise.
int regularMark(int fd, const QString& path) {
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    failOnMark(path, QStringLiteral("일반 파일이 아니므로 쓰지 않습니다. 그 자리의 것을 지우십시오."));
  }
  return fd;
}

[[noreturn]] void failToOpenMark(const QString& path) {
  if (errno == ELOOP) failOnMark(path, QStringLiteral("링크이므로 쓰지 않습니다. 그 링크를 지우십시오."));
  failOnMark(path, QStringLiteral("열 수 없습니다(%1).").arg(markErrnoText()));
}

QByteArray readMarkRecord(int fd, const QString& path) {
  QByteArray bytes(kMarkRecordSize + 1, '\0');  // one more: a longer file is no record
  const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), 0);
  if (got < 0) failOnMark(path, QStringLiteral("읽을 수 없습니다(%1).").arg(markErrnoText()));
  bytes.truncate(got);
  return bytes;
}

// Runs work under an exclusive (write) or shared lock of the record.
template <typename Work>
auto underMarkRecordLock(int fd, const QString& path, dbf::lock::Mode mode, Work work) {
  if (!dbf::lock::lock(fd, 0, kMarkRecordSize, mode, kMarkRecordLockWait))
    failOnMark(path, QStringLiteral("잠금을 얻지 못했습니다(자료폴더가 응답하지 않음)."));
  struct Unlock {
    int fd;
    ~Unlock() { dbf::lock::unlock(fd, 0, kMarkRecordSize); }
  } unlock{fd};
  return work();
}

void writeMarkRecord(int fd, const QString& path, const SessionRecord& record) {
  const QByteArray bytes = sessionRecordBytes(record);
  if (::pwrite(fd, bytes.constData(), bytes.size(), 0) != bytes.size() || ::ftruncate(fd, bytes.size()) != 0)
    failOnMark(path, QStringLiteral("쓸 수 없습니다(%1).").arg(markErrnoText()));
}

}  // namespace

QByteArray sessionRecordBytes(const SessionRecord& record) {
  return QStringLiteral("%1 %2 %3\n")
      .arg(QChar::fromLatin1(char(record.state)))
      .arg(record.holder.left(kMarkHolderDigits), -int(kMarkHolderDigits), u'0')
      .arg(record.beat, int(kMarkBeatDigits), 10, QChar(u'0'))
      .toLatin1();
}

std::optional<SessionRecord> parseSessionRecord(const QByteArray& bytes) {
  if (bytes.size() != kMarkRecordSize || bytes.back() != '\n') return std::nullopt;
  const QList<QByteArray> fields = bytes.chopped(1).split(' ');
  if (fields.size() != 3 || fields[0].size() != 1 || fields[1].size() != kMarkHolderDigits ||
      fields[2].size() != kMarkBeatDigits)
    return std::nullopt;
  const char state = fields[0].front();
  if (state != 'H' && state != 'T' && state != 'E') return std::nullopt;
  const QString holder = QString::fromLatin1(fields[1]);
  if (!std::all_of(holder.cbegin(), holder.cend(), isHolderDigit)) return std::nullopt;
  bool isNumber = false;
  const quint64 beat = fields[2].toULongLong(&isNumber);
  if (!isNumber) return std::nullopt;
  return SessionRecord{SessionRecord::State(state), holder, beat};
}

QString newSessionHolder() {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

QString sessionMarkPath(const QString& dataFolder, const QString& account) {
  const QByteArray hash = QCryptographicHash::hash(account.trimmed().toLower().toUtf8(), QCryptographicHash::Sha256);
  return fs::resolveCase(dataFolder + QStringLiteral("/LOG")) + QStringLiteral("/CIDKT") +
         QString::fromLatin1(hash.left(8).toHex().toUpper()) + QStringLiteral(".LCK");
}

SessionMarkReading readSessionMark(const QString& path) {
  // Opened for writing, only to ask whether the holder's lock is held (a
  // lock that excludes a holder can be asked only so); a share that allows
  // reading alone leaves that unknown, taken as a holder running.
  bool canAsk = true;
  int fd = openMarkNoFollow(path, O_RDWR);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    canAsk = false;
    fd = openMarkNoFollow(path, O_RDONLY);
  }
  if (fd < 0 && errno == ENOENT) return {};
  if (fd < 0) failToOpenMark(path);
  regularMark(fd, path);
  struct Close {
    int fd;
    ~Close() { ::close(fd); }
  } close{fd};
  SessionMarkReading reading;
  reading.record = parseSessionRecord(
      underMarkRecordLock(fd, path, dbf::lock::Mode::Read, [&] { return readMarkRecord(fd, path); }));
  reading.holderRuns = !canAsk || !dbf::lock::tryLock(fd, kMarkHolderLockOffset, 1, dbf::lock::Mode::Write);
  if (!reading.holderRuns) dbf::lock::unlock(fd, kMarkHolderLockOffset, 1);
  return reading;
}

SessionMarkFile::SessionMarkFile(QString path) : m_path(std::move(path)) {}

SessionMarkFile::~SessionMarkFile() { close(); }

void SessionMarkFile::close() {
  if (m_fd < 0) return;
  // Closing lets go of every lock this open file holds.
  ::close(m_fd);
  m_fd = -1;
}

void SessionMarkFile::hold(const SessionRecord& record) {
  close();
  QDir().mkpath(QFileInfo(m_path).path());
  const int fd = openMarkNoFollow(m_path, O_RDWR | O_CREAT);
  if (fd < 0) failToOpenMark(m_path);
  m_fd = regularMark(fd, m_path);
  // A reader asks the lock for an instant: waited out.
  if (!dbf::lock::lock(m_fd, kMarkHolderLockOffset, 1, dbf::lock::Mode::Read, kMarkRecordLockWait)) {
    close();
    failOnMark(m_path, QStringLiteral("잠금을 얻지 못했습니다(자료폴더가 응답하지 않음)."));
  }
  write(record);
}

void SessionMarkFile::write(const SessionRecord& record) {
  if (m_fd < 0) failOnMark(m_path, QStringLiteral("열려 있지 않습니다."));
  // A mark deleted, or replaced (a restore of the folder), while it was
  // held is made again: the readers read the one at its path.
  struct stat status;
  if (::fstat(m_fd, &status) == 0 && status.st_nlink == 0) return hold(record);
  underMarkRecordLock(m_fd, m_path, dbf::lock::Mode::Write, [&] {
    writeMarkRecord(m_fd, m_path, record);
    return true;
  });
}

void SessionMarkFile::release(const SessionRecord& record) {
  if (m_fd < 0) return;
  struct Close {
    SessionMarkFile* file;
    ~Close() { file->close(); }
  } close{this};
  underMarkRecordLock(m_fd, m_path, dbf::lock::Mode::Write, [&] {
    const std::optional<SessionRecord> there = parseSessionRecord(readMarkRecord(m_fd, m_path));
    if (there && there->holder == record.holder) writeMarkRecord(m_fd, m_path, record);
    return true;
  });
}
