#include "placement/records/owner_rows.h"

#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QList>

namespace {

bool isOwners(const dbf::Table& table, const OwnerRowsOf& rows, const QString& key) {
  return fieldHolds(table, rows.field, key) && (!rows.belongs || rows.belongs(table));
}

// The owner's rows are gathered before any moves, so a moved row that the
// tag puts further on is not met again.
QList<qint64> rowsOfKey(dbf::Table& table, const OwnerRowsOf& rows, const QString& key) {
  QList<qint64> found;
  if (!table.seek(key)) return found;
  for (; !table.eof() && table.text(rows.field).startsWith(key); table.skip())
    if (isOwners(table, rows, key)) found.append(table.recNo());
  return found;
}

void moveRow(dbf::Table& table, qint64 recNo, const OwnerRowsOf& rows, const QString& oldKey, const QString& newKey) {
  table.go(recNo);
  table.lockRecord();
  try {
    // Another PC may have changed or deleted the row since it was found.
    if (!table.isDeleted() && isOwners(table, rows, oldKey)) {
      table.setText(rows.field, newKey);
      if (rows.alsoWrite) rows.alsoWrite(table);
    }
    table.unlockRecord();
    table.commit();
  } catch (...) {
    try {
      table.cancel();
      table.unlockRecord();
    } catch (const Failure&) {
      // The failure in flight is the one to report.
    }
    throw;
  }
}

}  // namespace

void moveOwnerRows(dbf::Table& table, const OwnerRowsOf& rows, const QString& oldKey, const QString& newKey) {
  selectTag(table, rows.tag);
  for (const qint64 recNo : rowsOfKey(table, rows, oldKey)) moveRow(table, recNo, rows, oldKey, newKey);
}
