#include "office/backup/folder_users.h"

#include "platform/dbf/file_lock.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The byte of a marker its holder locks.
constexpr qint64 kMarkerByte = 0;
// No marker of ours comes near this; a bigger one is read only this far.
constexpr qint64 kMarkerReadLimit = 1024;
constexpr int kShownLength = 64;

const QString kUsersFolder = QStringLiteral("INUSE");
const QString kMarkerEnding = QStringLiteral(".RUN");
const QString kRestoreMarker = QStringLiteral("RESTORE.RUN");

QString logFolder(const QString& dataFolder) { return fs::resolveCase(QDir(dataFolder).filePath(QStringLiteral("LOG"))); }

QString restoreMarkerPath(const QString& dataFolder) {
  return fs::resolveCase(QDir(logFolder(dataFolder)).filePath(kRestoreMarker));
}

QString usersFolder(const QString& dataFolder) {
  return fs::resolveCase(QDir(logFolder(dataFolder)).filePath(kUsersFolder));
}

// Writes text to a new file beside target, locks it and renames it to
// target, so nobody ever finds the marker unlocked while its holder lives.
// Returns the open descriptor holding the lock, or -1.
int placeLockedMarker(const QString& target, const QByteArray& text) {
  const QString temporary = target + u'.' + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
  const QByteArray name = QFile::encodeName(temporary);
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd == -1) return -1;
  bool placed = ::write(fd, text.constData(), size_t(text.size())) == text.size();
  try {
    placed = placed && dbf::lock::tryLock(fd, kMarkerByte, 1, dbf::lock::Mode::Write);
  } catch (const Failure&) {
    placed = false;  // a file system without locks: the marker would tell nothing
  }
  placed = placed && ::rename(name.constData(), QFile::encodeName(target).constData()) == 0;
  if (placed) return fd;
  ::close(fd);
  ::unlink(name.constData());
  return -1;
}

void removeMarker(const QString& path, int fd) {
  // Unlinked before the lock goes with the descriptor: nobody sees it stale.
  ::unlink(QFile::encodeName(path).constData());
  ::close(fd);
}

// Whether a process holds the marker at path. nullopt when it cannot be
// told (the file went, or locks are refused).
std::optional<bool> isHeld(int fd) {
  try {
    if (!dbf::lock::tryLock(fd, kMarkerByte, 1, dbf::lock::Mode::Read)) return true;
    dbf::lock::unlock(fd, kMarkerByte, 1);
    return false;
  } catch (const Failure&) {
    return std::nullopt;
  }
}

QString shownText(QString text) {
  text.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
  return text.left(kShownLength);
}

// This process's marker, taken away when the process ends.
struct OwnMarker {
  QString path;
  int fd = -1;
  ~OwnMarker() {
    if (fd != -1) removeMarker(path, fd);
  }
};

OwnMarker& ownMarker() {
  static OwnMarker marker;
  return marker;
}

}  // namespace

QString FolderUser::shown() const {
  return QStringLiteral("%1의 %2 (%3 시작)")
      .arg(computer, program, since.toString(QStringLiteral("yyyy.MM.dd HH:mm")));
}

bool markFolderUse(const QString& dataFolder, const QString& program) {
  OwnMarker& own = ownMarker();
  if (own.fd != -1 && QFileInfo(own.path).absolutePath() == QFileInfo(usersFolder(dataFolder)).absoluteFilePath())
    return true;
  if (own.fd != -1) {
    removeMarker(own.path, own.fd);
    own.fd = -1;
  }
  // Never makes the data folder itself: one that is not there (a share
  // not mounted) is no folder to mark.
  const QDir data(dataFolder);
  if (!data.exists() || !data.mkpath(data.relativeFilePath(usersFolder(dataFolder)))) return false;
  const QString folder = usersFolder(dataFolder);
  const QString path = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::Id128) + kMarkerEnding);
  const QByteArray text = (shownText(program) + u'\n' + shownText(QSysInfo::machineHostName()) + u'\n' +
                           QDateTime::currentDateTime().toString(Qt::ISODate) + u'\n')
                              .toUtf8();
  own.fd = placeLockedMarker(path, text);
  own.path = path;
  return own.fd != -1;
}

QList<FolderUser> folderUsers(const QString& dataFolder) {
  const QDir folder(usersFolder(dataFolder));
  const QString own = ownMarker().fd == -1 ? QString() : QFileInfo(ownMarker().path).fileName();
  QList<FolderUser> users;
  for (const QString& name : folder.entryList({u'*' + kMarkerEnding}, QDir::Files, QDir::Name)) {
    if (name == own) continue;
    const QString path = folder.filePath(name);
    QFile marker(path);
    if (!marker.open(QIODevice::ReadOnly)) continue;
    const std::optional<bool> held = isHeld(marker.handle());
    if (!held) continue;
    if (!*held) {
      marker.close();
      QFile::remove(path);  // its program is gone; a failure leaves it for the next look
      continue;
    }
    const QStringList lines = QString::fromUtf8(marker.read(kMarkerReadLimit)).split(u'\n');
    users.append({shownText(lines.value(0)), shownText(lines.value(1)),
                  QDateTime::fromString(lines.value(2).trimmed(), Qt::ISODate)});
  }
  std::sort(users.begin(), users.end(), [](const FolderUser& a, const FolderUser& b) { return a.since < b.since; });
  return users;
}

RestoreUnderway::RestoreUnderway(const QString& dataFolder) {
  const QString folder = logFolder(dataFolder);
  if (!QDir(dataFolder).mkpath(QFileInfo(folder).fileName())) return;
  m_path = restoreMarkerPath(dataFolder);
  m_fd = placeLockedMarker(m_path, QSysInfo::machineHostName().toUtf8() + '\n');
}

RestoreUnderway::~RestoreUnderway() {
  if (m_fd != -1) removeMarker(m_path, m_fd);
}

bool restoreUnderway(const QString& dataFolder) {
  QFile marker(restoreMarkerPath(dataFolder));
  if (!marker.open(QIODevice::ReadOnly)) return false;
  return isHeld(marker.handle()).value_or(false);
}

void clearLeftRestoreMarker(const QString& dataFolder) {
  const QString path = restoreMarkerPath(dataFolder);
  // A failure leaves a marker that holds nobody up: no lock is on it.
  if (QFileInfo::exists(path) && !restoreUnderway(dataFolder)) QFile::remove(path);
}
