#include "office/backup/backup_restore.h"

#include "office/admin/system_check.h"
#include "office/backup/file_swap.h"
#include "office/backup/folder_users.h"
#include "office/backup/restore_entry_checks.h"
#include "office/backup/restore_kept_marks.h"
#include "office/backup/restore_kept_settings.h"
#include "office/backup/restore_recovery.h"
#include "office/backup/restore_table_checks.h"
#include "office/backup/table_holds.h"
#include "office/settings/identity_rules.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/fs/record_file.h"
#include "foundation/tables/data_folder_setup.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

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
    case archive::ReadOutcome::TooLarge:
      return RestoreOutcome::TooLarge;
    case archive::ReadOutcome::Stopped:
      return RestoreOutcome::Stopped;
  }
  return RestoreOutcome::Restored;
}

RestoreResult refused(RestoreOutcome outcome, const QString& entryName = {}, const QString& detail = {}) {
  RestoreResult result;
  result.outcome = outcome;
  result.entryName = entryName;
  result.detail = detail;
  return result;
}

QString slashed(const QString& name) { return QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')); }

bool isFolderEntry(const QString& name) { return slashed(name).endsWith(QLatin1Char('/')); }

// The first two file names that differ only in letter case, "A, B"; empty
// when there are none. Unpacked on a file system that ignores case, or into
// a folder found without regard to it, only one of them would survive.
QString caseTwins(const QList<archive::ZipEntry>& entries) {
  QHash<QString, QString> seen;
  for (const archive::ZipEntry& entry : entries) {
    if (isFolderEntry(entry.name)) continue;
    const QString key = slashed(entry.name).toUpper();
    if (const auto twin = seen.constFind(key); twin != seen.cend()) return *twin + QStringLiteral(", ") + entry.name;
    seen.insert(key, entry.name);
  }
  return {};
}

// The archive's files split by the list of what a backup holds.
struct Plan {
  QList<archive::ZipEntry> taken;
  QList<LeftOutEntry> leftOut;
  QString folderList;  // the entry of the folder's list of identities, merged; empty: none
};

Plan planOf(const QList<archive::ZipEntry>& entries) {
  Plan plan;
  for (const archive::ZipEntry& entry : entries) {
    if (isFolderEntry(entry.name)) continue;
    const BackupEntryKind kind = backupEntryKind(entry.name);
    if (kind == BackupEntryKind::Taken)
      plan.taken.append(entry);
    else if (kind == BackupEntryKind::FolderList && plan.folderList.isEmpty())
      plan.folderList = entry.name;
    else
      plan.leftOut.append({entry.name, kind});
  }
  return plan;
}

bool holdsSystemTable(const QList<archive::ZipEntry>& taken) {
  return std::any_of(taken.begin(), taken.end(), [](const archive::ZipEntry& entry) {
    return !slashed(entry.name).contains(QLatin1Char('/')) && isSystemTable(entry.name);
  });
}

// The entry whose declared size takes the sum past ceiling; empty when the
// sum stays below it. The sizes are checked again as the bytes come.
QString declaredPast(const QList<archive::ZipEntry>& taken, qint64 ceiling) {
  qint64 sum = 0;
  for (const archive::ZipEntry& entry : taken) {
    sum += entry.size;
    if (sum > ceiling) return entry.name;
  }
  return {};
}

QList<FileSwap::Move> movesOf(const QList<archive::ZipEntry>& taken, const QString& staged, const QString& dataFolder) {
  QList<FileSwap::Move> moves;
  for (const archive::ZipEntry& entry : taken) {
    const QString name = slashed(entry.name);
    // A file that stands in the data folder in another letter case is
    // replaced, not doubled.
    moves.append({name, QDir(staged).filePath(name), fs::resolveCase(QDir(dataFolder).filePath(name))});
  }
  return moves;
}

// The settings the user takes back from the archive, by entry, as
// "[SECTION] Key": those offered into a folder without an identity, when
// options.takeBack says yes.
QMap<QString, QStringList> takenBackKeys(const QList<FileSwap::Move>& moves, const QString& dataFolder,
                                         const RestoreOptions& options) {
  QMap<QString, QStringList> taken;
  // What the office has is never offered: a folder with an identity of its
  // own is offered nothing.
  if (holdsOfficeIdentity(dataFolder)) return taken;
  const RestoreOffer offer = offeredBack(moves);
  if (offer.offered.isEmpty() || !options.takeBack || !options.takeBack(offeredBackQuestion(offer))) return taken;
  for (const OfferedSetting& setting : offer.offered)
    taken[setting.entry].append(QStringLiteral("[%1] %2").arg(setting.section, setting.key));
  return taken;
}

// Every settings file of the archive is read as the readers read it, and
// its guarded keys take the office's values, but for those the user takes
// back; result gets them as "LOG/FILE.INI [SECTION] Key". A settings file
// that cannot be read, or would pass the readers' ceiling once cleaned,
// refuses the restore, naming its entry.
std::optional<RestoreResult> keepGuardedKeys(const QList<FileSwap::Move>& moves, const QString& dataFolder,
                                             const RestoreOptions& options, RestoreResult& result) {
  const QMap<QString, QStringList> takenBack = takenBackKeys(moves, dataFolder, options);
  for (const FileSwap::Move& move : moves) {
    const qsizetype slash = move.name.indexOf(u'/');
    const QString fileName = move.name.mid(slash + 1);
    if (slash < 0 || !fs::sameNameIgnoringCase(move.name.left(slash), QStringLiteral("LOG")) ||
        !fileName.endsWith(QLatin1String(".INI"), Qt::CaseInsensitive))
      continue;
    try {
      const LeftOutSettings leftOut =
          keepGuardedSettings(fileName, move.staged, move.target, takenBack.value(move.name));
      for (const QString& key : leftOut.kept) result.keptSettings.append(move.name + u' ' + key);
      if (isNumberMarksFile(fileName))
        for (const QString& key : keepHigherMarks(move.staged, move.target)) result.keptSettings.append(move.name + u' ' + key);
      for (const QString& key : leftOut.absent) result.absentSettings.append(move.name + u' ' + key);
      for (const QString& key : takenBack.value(move.name)) result.takenBackSettings.append(move.name + u' ' + key);
    } catch (const Failure& failure) {
      // The office's own file failing is told as the reader tells it.
      const QString staged = QDir::toNativeSeparators(move.staged);
      if (!failure.text().contains(staged)) throw;
      // The archive's entry is named, never the folder it was unpacked into.
      return refused(RestoreOutcome::BadSettings, move.name, QString(failure.text()).replace(staged, move.name));
    }
  }
  return std::nullopt;
}

bool isTableOrMemo(const QString& name) {
  return name.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive) ||
         name.endsWith(QLatin1String(".SMT"), Qt::CaseInsensitive);
}

// The live tables the moves replace, each its own and the table of each
// memo file, by the first entry that replaces it.
QMap<QString, QString> replacedTables(const QList<FileSwap::Move>& moves) {
  QMap<QString, QString> tables;
  for (const FileSwap::Move& move : moves) {
    if (!isTableOrMemo(move.name)) continue;
    const QString table = fs::resolveCase(move.target.chopped(4) + QStringLiteral(".DBF"));
    if (QFileInfo(table).isFile() && !tables.contains(table)) tables.insert(table, move.name);
  }
  return tables;
}

// Holds every table the moves replace, waiting up to options.letGoWait for
// the programs told of the restore to let go; the refusal when some stay
// held elsewhere, or the user stops.
std::optional<RestoreResult> holdReplacedTables(const QList<FileSwap::Move>& moves, const QString& dataFolder,
                                                TableHolds& holds, const RestoreOptions& options) {
  constexpr std::chrono::milliseconds kLookAgain{200};
  const QMap<QString, QString> tables = replacedTables(moves);
  QStringList busy = holds.tryHold(tables.keys());
  if (!busy.isEmpty() && options.waiting) options.waiting();
  const QDeadlineTimer deadline(options.letGoWait);
  while (!busy.isEmpty() && !deadline.hasExpired()) {
    if (options.stopped && options.stopped()) return refused(RestoreOutcome::Stopped);
    if (options.progress) options.progress(100);  // the window keeps answering meanwhile
    QThread::msleep(static_cast<unsigned long>(kLookAgain.count()));
    busy = holds.tryHold(busy);
  }
  if (busy.isEmpty()) return std::nullopt;
  QStringList entries;
  for (const QString& table : busy) entries.append(tables.value(table));
  RestoreResult result = refused(RestoreOutcome::InUse, entries.first(), entries.join(QStringLiteral(", ")));
  for (const FolderUser& user : folderUsers(dataFolder)) result.heldBy.append(user.shown());
  return result;
}

// The removal of the index file beside each table the moves put in, so
// that the openers build it again from the restored table; as a move of
// the swap, it comes back when the swap is undone.
QList<FileSwap::Move> indexRemovals(const QList<FileSwap::Move>& moves, const QString& dataFolder) {
  QList<FileSwap::Move> removals;
  for (const FileSwap::Move& move : moves) {
    if (!move.name.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive)) continue;
    const QString index = fs::resolveCase(move.target.chopped(4) + QStringLiteral(".NSX"));
    if (QFileInfo(index).isFile()) removals.append({QDir(dataFolder).relativeFilePath(index), QString(), index});
  }
  return removals;
}

// Removes what the swap leaves in the data folder once it is settled: the
// staging folder, then the journal.
void clearSwap(QTemporaryDir& staging, const QString& dataFolder) {
  // A staging folder that stays is only clutter; the journal must go after it.
  staging.remove();
  removeSwapJournal(dataFolder);
}

// Merges the archive's list of identities into the folder's
// (mergeArchivedFolderList); a list that cannot be merged is told, never
// a reason to refuse the tables.
FolderListMerge mergeFolderList(const Plan& plan, const QTemporaryDir& staging, const QString& dataFolder) {
  FolderListMerge merged;
  if (plan.folderList.isEmpty()) return merged;
  try {
    const std::optional<QByteArray> bytes =
        fs::readRecordFile(QDir(staging.filePath(QStringLiteral("new"))).filePath(plan.folderList), kFolderIdentityCeiling);
    if (bytes) merged.merge = mergeArchivedFolderList(dataFolder, *bytes);
  } catch (const Failure& failure) {
    merged.failure = failure.text();
  }
  return merged;
}

RestoreResult swapIn(const Plan& plan, QTemporaryDir& staging, const QString& dataFolder, int fileCount,
                     const RestoreOptions& options) {
  const QList<FileSwap::Move> moves = movesOf(plan.taken, staging.filePath(QStringLiteral("new")), dataFolder);
  RestoreResult settings;
  if (std::optional<RestoreResult> refusal = keepGuardedKeys(moves, dataFolder, options, settings)) return *refusal;
  const RestoreUnderway told(dataFolder);
  TableHolds holds;
  if (std::optional<RestoreResult> refusal = holdReplacedTables(moves, dataFolder, holds, options)) return *refusal;
  // The list only grows: merged before the files move, a restore cut short
  // or rolled back leaves the folder knowing what it knew and what its own
  // archive knew.
  settings.folderList = mergeFolderList(plan, staging, dataFolder);
  FileSwap swap(staging.filePath(QStringLiteral("old")));
  swap.keepJournal(dataFolder, staging.path());
  const FileSwap::Result swapped = swap.run(moves + indexRemovals(moves, dataFolder));
  QList<RestoredDocuments> documents;
  switch (swapped.outcome) {
    case FileSwap::Outcome::Done:
      // Done while the swap's journal stands: a restore cut short from here
      // on is finished at the next start, which does it then.
      documents = bringRestoredDocuments(dataFolder);
      clearSwap(staging, dataFolder);
      break;
    case FileSwap::Outcome::RolledBack:
      clearSwap(staging, dataFolder);
      return refused(RestoreOutcome::RolledBack, swapped.failedName, swapped.reason);
    case FileSwap::Outcome::RollbackFailed: {
      // The replaced files that could not go back are only here now.
      staging.setAutoRemove(false);
      RestoreResult result = refused(RestoreOutcome::RollbackFailed, swapped.failedName, swapped.reason);
      result.notPutBack = swapped.notPutBack;
      result.keptFolder = staging.filePath(QStringLiteral("old"));
      return result;
    }
  }
  RestoreResult result = settings;
  result.fileCount = fileCount;
  result.leftOut = plan.leftOut;
  result.documents = documents;
  return result;
}

RestoreResult restoreArchive(const QString& archivePath, const QString& dataFolder, const QString& password,
                             const RestoreOptions& options) {
  QList<archive::ZipEntry> entries;
  try {
    entries = archive::listZip(archivePath);
  } catch (const Failure& failure) {
    if (failure.kind() != Failure::Kind::Corruption) throw;
    return refused(RestoreOutcome::Damaged);
  }
  if (entries.size() > kRestoreEntryCeiling)
    return refused(RestoreOutcome::TooManyEntries, {}, QString::number(entries.size()));
  for (const archive::ZipEntry& entry : entries) {
    if (!archive::isSafeEntryName(entry.name)) return refused(RestoreOutcome::UnsafeEntry, entry.name);
    if (entry.link) return refused(RestoreOutcome::LinkEntry, entry.name);
  }
  if (const QString name = firstEntryWithControlCharacter(entries); !name.isEmpty())
    return refused(RestoreOutcome::BadEntryName, printableEntryName(name));
  if (const QString twins = caseTwins(entries); !twins.isEmpty())
    return refused(RestoreOutcome::NotABackup, {}, twins);
  const Plan plan = planOf(entries);
  if (!holdsSystemTable(plan.taken)) return refused(RestoreOutcome::NotABackup);

  const QStorageInfo disk(dataFolder);
  qint64 ceiling = restoreCeiling(QFileInfo(archivePath).size(), disk.isValid() ? disk.bytesAvailable() : -1);
  if (options.maxBytes) ceiling = std::min(ceiling, *options.maxBytes);
  const QString ceilingText = QString::number(ceiling);
  if (const QString past = declaredPast(plan.taken, ceiling); !past.isEmpty())
    return refused(RestoreOutcome::TooLarge, past, ceilingText);

  // Staged inside the data folder, so the files move by renaming on one disk.
  QTemporaryDir staging(QDir(dataFolder).filePath(QStringLiteral(".restore-XXXXXX")));
  if (!staging.isValid())
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("복구 작업폴더를 만들 수 없습니다: %1").arg(QDir::toNativeSeparators(dataFolder)));
  QSet<QString> takenNames;
  for (const archive::ZipEntry& entry : plan.taken) takenNames.insert(entry.name);
  if (!plan.folderList.isEmpty()) takenNames.insert(plan.folderList);
  archive::ExtractOptions extract;
  extract.takes = [&takenNames](const QString& name) { return takenNames.contains(name); };
  extract.byteLimit = ceiling;
  extract.stopped = options.stopped;
  const archive::ReadResult read =
      archive::extractZip(archivePath, password, staging.filePath(QStringLiteral("new")), extract, options.progress);
  if (read.outcome != archive::ReadOutcome::Complete)
    return refused(outcomeOf(read.outcome), read.entryName,
                   read.outcome == archive::ReadOutcome::TooLarge ? ceilingText : QString());
  const TableFileRefusal table = firstFailingTableFile(plan.taken, staging.filePath(QStringLiteral("new")));
  if (!table.entryName.isEmpty()) return refused(RestoreOutcome::NotATable, table.entryName, table.reason);
  return swapIn(plan, staging, dataFolder, read.fileCount, options);
}

}  // namespace

qint64 restoreCeiling(qint64 archiveSize, qint64 freeBytes) {
  const qint64 bound = archiveSize * kRestoreCeilingFactor;
  return freeBytes < 0 ? bound : std::min(bound, freeBytes);
}

RestoreResult restoreBackupAsking(const QString& archivePath, const QString& dataFolder, const QStringList& passwords,
                                  const std::function<std::optional<QString>()>& ask, const RestoreOptions& options) {
  RestoreResult result = refused(RestoreOutcome::WrongPassword);
  for (const QString& password : passwords) {
    result = restoreBackup(archivePath, dataFolder, password, options);
    if (result.outcome != RestoreOutcome::WrongPassword) return result;
  }
  while (result.outcome == RestoreOutcome::WrongPassword) {
    const std::optional<QString> typed = ask();
    if (!typed) break;
    result = restoreBackup(archivePath, dataFolder, *typed, options);
  }
  return result;
}

RestoreResult restoreBackup(const QString& archivePath, const QString& dataFolder, const QString& password,
                            const RestoreOptions& options) {
  if (isNetworkDataFolder(dataFolder)) return refused(RestoreOutcome::ClientRefused);
  const SwapLock lock(dataFolder);
  if (!lock.isHeld()) return refused(RestoreOutcome::Running);
  clearLeftRestoreMarker(dataFolder);
  const FileSwap::Settled earlier = FileSwap::settleJournal(dataFolder);
  if (earlier.kind == FileSwap::Settled::Kind::Failed) {
    RestoreResult result = refused(RestoreOutcome::EarlierUnsettled);
    result.notPutBack = earlier.notPutBack;
    result.keptFolder = earlier.workFolder;
    result.earlier = earlier;
    return result;
  }
  removeLeftStagingFolders(dataFolder);
  RestoreResult result = restoreArchive(archivePath, dataFolder, password, options);
  result.earlier = earlier;
  return result;
}
