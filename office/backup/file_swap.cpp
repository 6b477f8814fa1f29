#include "office/backup/file_swap.h"

#include "platform/failure.h"
#include "platform/fs/record_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <memory>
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
// renamed over it, so to is either the old file or the whole new one. Both
// must be regular files (fs/record_file.h): a link in either place is
// neither read through nor written through.
bool copySynced(const QString& from, const QString& to, QString& reason) {
  try {
    const std::unique_ptr<QFile> source = fs::openRecordFile(from);
    fs::writeRecordFile(to, *source);
  } catch (const Failure& failure) {
    reason = failure.text();
    return false;
  }
  return true;
}

std::function<void(int)>& stepHook() {
  static std::function<void(int)> hook;
  return hook;
}

// The folders on the way to path that do not exist yet, outer first.
QStringList missingFolders(const QString& path) {
  QStringList missing;
  for (QString folder = QFileInfo(path).absolutePath(); !QFileInfo::exists(folder);
       folder = QFileInfo(folder).absolutePath())
    missing.prepend(folder);
  return missing;
}

// Puts one file of a cut-short swap back as it was; false when it stays
// changed.
bool putBack(const QString& aside, const QString& target, bool existed) {
  if (isThere(QFileInfo(aside))) {
    const std::error_code error = rename(aside, target);
    QString reason;  // unused: the caller names the target left changed
    return !error || (isCrossDevice(error) && copySynced(aside, target, reason));
  }
  // No file was moved aside: the target is the old file, or a new one the
  // swap put where none was.
  if (existed || !isThere(QFileInfo(target))) return true;
  return QFile::remove(target);
}

}  // namespace

FileSwap::FileSwap(const QString& asideFolder) : m_asideFolder(asideFolder) {}

void FileSwap::setStepHook(std::function<void(int)> hook) { stepHook() = std::move(hook); }

void FileSwap::keepJournal(const QString& root, const QString& workFolder) {
  m_root = root;
  m_journal.emplace();
  m_journal->workFolder = QDir(root).relativeFilePath(workFolder);
  m_journal->asideFolder = QDir(root).relativeFilePath(m_asideFolder);
}

void FileSwap::stepDone() {
  if (stepHook()) stepHook()(m_step);
  ++m_step;
}

bool FileSwap::writeJournal(const QList<Move>& moves, QString& reason) {
  const QDir root(m_root);
  for (const Move& move : moves) {
    for (const QString& folder : missingFolders(move.target)) {
      const QString relative = root.relativeFilePath(folder);
      if (!m_journal->madeFolders.contains(relative)) m_journal->madeFolders.append(relative);
    }
    m_journal->moves.append({move.name, root.relativeFilePath(move.target), isThere(QFileInfo(move.target))});
  }
  return saveJournal(reason);
}

bool FileSwap::markJournalDone(QString& reason) {
  m_journal->state = SwapJournal::State::Done;
  return saveJournal(reason);
}

bool FileSwap::saveJournal(QString& reason) {
  try {
    writeSwapJournal(m_root, *m_journal);
  } catch (const Failure& failure) {
    reason = failure.text();
    return false;
  }
  return true;
}

FileSwap::Settled FileSwap::settleJournal(const QString& root) {
  const std::optional<SwapJournal> journal = readSwapJournal(root);
  Settled settled;
  if (!journal) return settled;
  const QDir dir(root);
  settled.workFolder = dir.filePath(journal->workFolder);
  if (journal->state == SwapJournal::State::Swapping) {
    const QDir aside(dir.filePath(journal->asideFolder));
    for (auto move = journal->moves.crbegin(); move != journal->moves.crend(); ++move)
      if (!putBack(aside.filePath(move->name), dir.filePath(move->target), move->existed))
        settled.notPutBack.append(move->target);
    // Only folders left empty go; rmdir refuses the others.
    for (auto folder = journal->madeFolders.crbegin(); folder != journal->madeFolders.crend(); ++folder)
      QDir().rmdir(dir.filePath(*folder));
  }
  if (!settled.notPutBack.isEmpty()) {
    settled.kind = Settled::Kind::Failed;
    return settled;
  }
  QDir(settled.workFolder).removeRecursively();
  removeSwapJournal(root);
  settled.kind = journal->state == SwapJournal::State::Done ? Settled::Kind::Finished : Settled::Kind::RolledBack;
  return settled;
}

QString FileSwap::asidePath(const Move& move) const { return QDir(m_asideFolder).filePath(move.name); }

bool FileSwap::makeFolderFor(const QString& path, QString& reason) {
  for (const QString& folder : missingFolders(path)) {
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
  if (move.staged.isEmpty()) {
    // A removal: a target copied aside (another file system) goes now.
    if (step.aside != Aside::Copied) return true;
    if (!QFile::remove(move.target)) {
      reason = QStringLiteral("파일을 지울 수 없습니다: %1").arg(QDir::toNativeSeparators(move.target));
      return false;
    }
    step.movedIn = true;
    return true;
  }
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
  const auto failed = [&](const QString& name, const QString& reason) {
    Result result;
    result.failedName = name;
    result.reason = reason;
    result.notPutBack = undo(moves, steps);
    result.outcome = result.notPutBack.isEmpty() ? Outcome::RolledBack : Outcome::RollbackFailed;
    return result;
  };
  m_step = 0;
  QString reason;
  if (m_journal && !writeJournal(moves, reason)) return failed(swapJournalName(), reason);
  stepDone();
  for (qsizetype i = 0; i < moves.size(); ++i) {
    if (!moveAside(moves[i], steps[i], reason)) return failed(moves[i].name, reason);
    stepDone();
  }
  for (qsizetype i = 0; i < moves.size(); ++i) {
    if (!moveIn(moves[i], steps[i], reason)) return failed(moves[i].name, reason);
    stepDone();
  }
  if (m_journal && !markJournalDone(reason)) return failed(swapJournalName(), reason);
  stepDone();
  m_madeFolders.clear();
  return {};
}
