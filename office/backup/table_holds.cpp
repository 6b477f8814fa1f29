/*
 * Holds table files exclusively by locking each one and keeping its open DataFile, and reports the
 * paths it could not lock.
 */
#include "office/backup/table_holds.h"

#include "platform/dbf/file_lock.h"
#include "platform/failure.h"

QStringList TableHolds::tryHold(const QStringList& tablePaths) {
  QStringList busy;
  for (const QString& path : tablePaths) {
    if (m_heldPaths.contains(path)) continue;
    dbf::DataFile file;
    try {
      file = dbf::DataFile::open(path, dbf::DataFile::Access::ReadWrite);
    } catch (const Failure& failure) {
      if (failure.kind() == Failure::Kind::NotFound) continue;  // gone meanwhile: nothing to hold
      throw;
    }
    // A busy path is not recorded as held, so a later call with the same list tries it again.
    if (!dbf::lock::tryLock(file.handle(), dbf::lock::kOpenMode, 1, dbf::lock::Mode::Write)) {
      busy.append(path);
      continue;
    }
    m_held.push_back(std::move(file));
    m_heldPaths.append(path);
  }
  return busy;
}
