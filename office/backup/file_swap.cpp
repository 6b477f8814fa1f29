#include "office/backup/file_swap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path nativePath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::error_code rename(const QString& from, const QString& to) {
  std::error_code error;
  std::filesystem::rename(nativePath(from), nativePath(to), error);
  return error;
}

bool isCrossDevice(const std::error_code& error) { return error == std::errc::cross_device_link; }

QString reasonOf(const std::error_code& error) { return QString::fromLocal8Bit(error.message()); }

bool isThere(const QFileInfo& file) { return file.exists() || file.isSymLink(); }

// Copies from over to: the copy is written beside to, synced to disk and
// renamed over it, so to is either the old file or the whole new one.
bool copySynced(const QString& from, const QString& to, QString& reason) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) {
    reason = source.errorString();
    return false;
  }
  QSaveFile copy(to);
  if (!copy.open(QIODevice::WriteOnly)) {
    reason = copy.errorString();
    return false;
  }
  char buffer[64 * 1024];
  for (qint64 got; (got = source.read(buffer, sizeof buffer)) > 0;) {
    if (copy.write(buffer, got) != got) {
      reason = copy.errorString();
      return false;
    }
  }
  if (source.error() != QFileDevice::NoError) {
    reason = source.errorString();
    return false;
  }
  if (!copy.commit()) {
    reason = copy.errorString();
    return false;
  }
  return true;
}

}  // namespace

FileSwap::FileSwap(const QString& asideFolder) : m_asideFolder(asideFolder) {}

QString FileSwap::asidePath(const Move& move) const { return QDir(m_asideFolder).filePath(move.name); }

bool FileSwap::makeFolderFor(const QString& path, QString& reason) {
  QStringList missing;
  for (QString folder = QFileInfo(path).absolutePath(); !QFileInfo::exists(folder);
       folder = QFileInfo(folder).absolutePath())
    missing.prepend(folder);
  for (const QString& folder : missing) {
    if (!QDir().mkdir(folder)) {
      reason = QStringLiteral("폴더를 만들 수 없습니다: %1").arg(QDir::toNativeSeparators(folder));
      return false;
    }
    m_madeFolders.append(folder);
  }
  return true;
}

bool FileSwap::moveAside(const Move& move, Step& step, QString& reason) {
  const QFileInfo live(move.target);
  // Nothing to keep for a new file; a folder in the file's place makes
  // moving in fail, with the reason the file system gives.
  if (!isThere(live) || (live.isDir() && !live.isSymLink())) return true;
  const QString aside = asidePath(move);
  if (!QDir().mkpath(QFileInfo(aside).absolutePath())) {
    reason = QStringLiteral("작업폴더를 만들 수 없습니다: %1").arg(QDir::toNativeSeparators(m_asideFolder));
    return false;
  }
  const std::error_code error = rename(move.target, aside);
  if (!error) {
    step.aside = Aside::Renamed;
    return true;
  }
  if (!isCrossDevice(error)) {
    reason = reasonOf(error);
    return false;
  }
  // On another file system the live file stays until its replacement is
  // renamed over it; the aside folder keeps a synced copy.
  if (!copySynced(move.target, aside, reason)) return false;
  step.aside = Aside::Copied;
  return true;
}

bool FileSwap::moveIn(const Move& move, Step& step, QString& reason) {
  if (!makeFolderFor(move.target, reason)) return false;
  const std::error_code error = rename(move.staged, move.target);
  if (error) {
    if (!isCrossDevice(error)) {
      reason = reasonOf(error);
      return false;
    }
    if (!copySynced(move.staged, move.target, reason)) return false;
  }
  step.movedIn = true;
  return true;
}

QStringList FileSwap::undo(const QList<Move>& moves, const QList<Step>& steps) {
  QStringList notPutBack;
  for (qsizetype i = steps.size() - 1; i >= 0; --i) {
    const Move& move = moves[i];
    const Step& step = steps[i];
    QString reason;  // the names left changed are what the caller reports
    bool putBack = true;
    switch (step.aside) {
      case Aside::Renamed:
        putBack = !rename(asidePath(move), move.target);
        break;
      case Aside::Copied:
        putBack = !step.movedIn || copySynced(asidePath(move), move.target, reason);
        break;
      case Aside::None:
        putBack = !step.movedIn || QFile::remove(move.target);
        break;
    }
    if (!putBack) notPutBack.append(move.name);
  }
  // Only folders left empty go; rmdir refuses the others.
  for (auto folder = m_madeFolders.crbegin(); folder != m_madeFolders.crend(); ++folder) QDir().rmdir(*folder);
  m_madeFolders.clear();
  return notPutBack;
}

FileSwap::Result FileSwap::run(const QList<Move>& moves) {
  QList<Step> steps(moves.size());
  const auto failed = [&](qsizetype index, const QString& reason) {
    Result result;
    result.failedName = moves[index].name;
    result.reason = reason;
    result.notPutBack = undo(moves, steps);
    result.outcome = result.notPutBack.isEmpty() ? Outcome::RolledBack : Outcome::RollbackFailed;
    return result;
  };
  QString reason;
  for (qsizetype i = 0; i < moves.size(); ++i)
    if (!moveAside(moves[i], steps[i], reason)) return failed(i, reason);
  for (qsizetype i = 0; i < moves.size(); ++i)
    if (!moveIn(moves[i], steps[i], reason)) return failed(i, reason);
  m_madeFolders.clear();
  return {};
}
