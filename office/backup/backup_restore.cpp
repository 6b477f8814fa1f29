#include "backup/backup_restore.h"

#include "admin/system_check.h"
#include "failure.h"
#include "fs/path_case.h"
#include "routines/mask_routines.h"
#include "routines/text_routines.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace {

RestoreOutcome outcomeOf(archive::ReadOutcome outcome) {
  switch (outcome) {
    case archive::ReadOutcome::Complete:
      break;
    case archive::ReadOutcome::WrongPassword:
      return RestoreOutcome::WrongPassword;
    case archive::ReadOutcome::Damaged:
      return RestoreOutcome::Damaged;
    case archive::ReadOutcome::UnsafeEntry:
      return RestoreOutcome::UnsafeEntry;
  }
  return RestoreOutcome::Restored;
}

// Moves every staged file over its place in the data folder. A file that
// exists there in another letter case is replaced, not doubled.
void replaceFiles(const QString& staging, const QString& dataFolder) {
  const QDir stagingDir(staging);
  QDirIterator files(staging, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString staged = files.next();
    const QString target = fs::resolveCase(QDir(dataFolder).filePath(stagingDir.relativeFilePath(staged)));
    std::error_code error;
    if (QDir().mkpath(QFileInfo(target).absolutePath()))
      std::filesystem::rename(QFile::encodeName(staged).toStdString(), QFile::encodeName(target).toStdString(), error);
    if (error || !QFileInfo::exists(target))
      throw Failure(Failure::Kind::IoError,
                    QStringLiteral("파일을 복구할 수 없습니다: %1").arg(QDir::toNativeSeparators(target)));
  }
}

}  // namespace

RestoreResult restoreBackup(const QString& archivePath, const QString& dataFolder, const QString& password,
                            const archive::Progress& progress) {
  if (isNetworkDataFolder(dataFolder)) return {RestoreOutcome::ClientRefused, 0, {}};
  // Staged inside the data folder, so the files move by renaming on one disk.
  QTemporaryDir staging(QDir(dataFolder).filePath(QStringLiteral(".restore-XXXXXX")));
  if (!staging.isValid())
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("복구 작업폴더를 만들 수 없습니다: %1").arg(QDir::toNativeSeparators(dataFolder)));
  const archive::ReadResult read = archive::extractZip(archivePath, password, staging.path(), progress);
  if (read.outcome != archive::ReadOutcome::Complete) return {outcomeOf(read.outcome), 0, read.entryName};
  replaceFiles(staging.path(), dataFolder);
  return {RestoreOutcome::Restored, read.fileCount, {}};
}

QString backupEntryLine(const archive::ZipEntry& entry) {
  QString path = entry.name;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return xPadRight(path.mid(slash + 1), 18) + entry.modified.toString(QStringLiteral("yyyy.MM.dd  HH:mm")) +
         xFormatMask(QString::number(entry.compressedSize), u"999,999,999") + QStringLiteral("  ") +
         xPadRight(path.left(slash + 1), 10);
}

QString restoreRefusalText(const RestoreResult& result, const QString& archivePath, const QString& dataFolder) {
  switch (result.outcome) {
    case RestoreOutcome::Restored:
      break;
    case RestoreOutcome::ClientRefused:
      return QStringLiteral(
                 "이 작업은 서버(Server)에서만 가능합니다.  클라이언트(Client)에서\r관리프로그램을 완전히 종료하고 "
                 "서버 컴퓨터위치에서 복구작업을\r다시 시도하십시오\r\r") +
             dataFolder;
    case RestoreOutcome::WrongPassword:
      return archivePath + QStringLiteral("\r\r백업파일의 암호가 맞지 않습니다.\r자료를 복구하지 않았습니다.");
    case RestoreOutcome::Damaged:
      return archivePath + QStringLiteral("\r\r백업파일이 손상되었습니다.\r자료를 복구하지 않았습니다.");
    case RestoreOutcome::UnsafeEntry:
      return archivePath + QStringLiteral("\r\r자료폴더 밖으로 풀리는 파일(") + result.entryName +
             QStringLiteral(")이 있어\r자료를 복구하지 않았습니다.");
  }
  return {};
}
