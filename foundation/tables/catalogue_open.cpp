#include "foundation/tables/catalogue_open.h"

#include "platform/dbf/environment.h"
#include "platform/dbf/file_lock.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "foundation/settings/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

QString indexPathOf(const QString& folder, const QString& tableName) {
  return fs::resolveCase(folder + u'/' + QFileInfo(tableName).completeBaseName() + QStringLiteral(".NSX"));
}

// Holds a dataset open exclusively for the length of a scope, then closes
// it and clears the flag, however the scope is left.
class ExclusiveHold {
 public:
  explicit ExclusiveHold(dbf::Table& dataset) : m_dataset(dataset) {
    m_dataset.setExclusive(true);
    try {
      m_dataset.open();
    } catch (...) {
      m_dataset.setExclusive(false);
      throw;
    }
  }
  // Nothing is written while held, so closing has nothing to fail on.
  ~ExclusiveHold() {
    m_dataset.close();
    m_dataset.setExclusive(false);
  }
  ExclusiveHold(const ExclusiveHold&) = delete;
  ExclusiveHold& operator=(const ExclusiveHold&) = delete;

 private:
  dbf::Table& m_dataset;
};

// Another process that has the table open may be reading and writing its
// index: deleting it then would let that process go on with the old index
// while this one builds a new one. So the index is deleted only while this
// process holds the table alone; when the table is in use, the existing
// index is kept, as a failed deletion would keep it.
void deleteIndexWhileHeld(dbf::Table& dataset, const QString& folder, const QString& tableName) {
  std::optional<ExclusiveHold> hold;
  try {
    hold.emplace(dataset);
  } catch (const Failure& failure) {
    if (failure.kind() == Failure::Kind::Busy) return;
    throw;
  }
  // Not checked: an index that cannot be deleted stays in use, as above.
  QFile::remove(indexPathOf(folder, tableName));
}

void buildIndexWhileHeld(dbf::Table& dataset, const QString& folder, const QString& tableName,
                         const QList<dbf::TagDef>& tags) {
  const ExclusiveHold hold(dataset);
  // Another process may have built the index between the test and the open.
  if (!dataset.tags().isEmpty()) return;
  // A half-built index would be trusted by every later open: it goes, while
  // the table is still held.
  auto discard = qScopeGuard([&] { QFile::remove(indexPathOf(folder, tableName)); });
  dataset.createTags(tags);
  discard.dismiss();
}

// How long an open waits for another PC's hold on the table. PCs started at
// the same moment (an office's, in the morning) open the same tables at
// once; where an index is missing (after the indexes were deleted, or in a
// new period) or not trusted, the first holds the table alone while it
// builds or mends the index, well within this, and the others then find it
// done. A hold that outlasts it is work of another kind (a system check, an
// import), and the open fails.
constexpr std::chrono::milliseconds kAnotherPcsHoldPatience{3'000};

// One try at opening the table shared on a trusted index: a missing index
// is built, and one the engine does not trust is mended, while the table is
// held alone (the engine rebuilds it from its own tags, or, when those
// cannot be read, the catalogue's tags are built anew). Returns, instead of
// throwing it, the failure to report when another process's hold stood in
// the way: Busy, or the engine's Corruption when the index could not be
// mended because another process has the table open. Other failures throw.
std::optional<Failure> tryOpenOnTrustedIndex(dbf::Table& dataset, const QString& folder, const QString& tableName,
                                             const QList<dbf::TagDef>& tags) {
  std::optional<Failure> distrusted;
  try {
    if (!QFileInfo::exists(indexPathOf(folder, tableName))) buildIndexWhileHeld(dataset, folder, tableName, tags);
    dataset.open();
    return std::nullopt;
  } catch (const Failure& failure) {
    if (failure.kind() == Failure::Kind::Busy) return failure;
    if (failure.kind() != Failure::Kind::Corruption || !QFileInfo::exists(indexPathOf(folder, tableName))) throw;
    distrusted = failure;
  }
  try {
    buildIndexWhileHeld(dataset, folder, tableName, tags);
    dataset.open();
    return std::nullopt;
  } catch (const Failure& held) {
    if (held.kind() == Failure::Kind::Busy) return distrusted;
    throw;
  }
}

// Opens the table as tryOpenOnTrustedIndex does, trying again while another
// PC's hold stands in the way, for up to kAnotherPcsHoldPatience, or the
// engine's lock time-out where that is shorter (a caller that must not be
// held up, such as the call window, whose calls wait in its spool, waits
// as briefly for an open as for a lock); then the failure of the last try
// passes on.
void openOnTrustedIndex(dbf::Table& dataset, const QString& folder, const QString& tableName,
                        const QList<dbf::TagDef>& tags) {
  std::optional<Failure> heldElsewhere;
  const auto opened = [&] {
    heldElsewhere = tryOpenOnTrustedIndex(dataset, folder, tableName, tags);
    return !heldElsewhere;
  };
  const auto patience = std::min<std::chrono::milliseconds>(kAnotherPcsHoldPatience, dbf::Environment::lockTimeout());
  // Not eager: each try opens files, on a network share as like as not.
  if (!dbf::lock::waitFor(opened, patience, false)) throw *heldElsewhere;
}

}  // namespace

QString openerDataFolder() {
  QString folder = xDataPath();
  while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
  return folder;
}

dbf::CommitLevel openerCommitLevel(bool commitFlag) {
  return commitFlag && xAutoSaveMode() ? dbf::CommitLevel::Full : dbf::CommitLevel::Normal;
}

void openIndexedTable(dbf::Table& dataset, const QString& folder, const QString& tableName,
                      const QList<dbf::TagDef>& tags, int order, bool commitFlag, bool deleteIndexFirst) {
  dataset.close();
  dataset.setExclusive(false);
  dataset.setFolder(folder);
  dataset.setTableName(tableName);
  if (deleteIndexFirst && QFileInfo::exists(indexPathOf(folder, tableName)))
    deleteIndexWhileHeld(dataset, folder, tableName);
  dataset.setCommitLevel(openerCommitLevel(commitFlag));
  openOnTrustedIndex(dataset, folder, tableName, tags);
  dataset.setOrder(order);
}

void openCatalogued(const CatalogueRow& row, const QString& dataFolder, dbf::Table& dataset, bool commitFlag,
                    bool rebuild) {
  openIndexedTable(dataset, dataFolder, row.fileName, row.tags, row.defaultOrder, commitFlag,
                   rebuild && row.honoursRebuild);
}
