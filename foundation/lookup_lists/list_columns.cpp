#include "foundation/lookup_lists/list_columns.h"

#include <algorithm>

namespace {

// The entries of the current row without the blanks that pad them to their
// fields' width (leading blanks are part of an entry).
QStringList entriesOfRow(const dbf::Table& table, const QStringList& fields) {
  QStringList entries;
  entries.reserve(fields.size());
  for (const QString& field : fields) {
    QString entry = table.text(field);
    qsizetype end = entry.size();
    while (end > 0 && entry[end - 1] == u' ') --end;
    entry.truncate(end);
    entries.append(entry);
  }
  return entries;
}

// Gives the current row the entries, and returns the entries it held.
// A row that holds them already is not written.
QStringList exchangeEntries(dbf::Table& table, const QStringList& fields, const QStringList& entries) {
  QStringList held = entriesOfRow(table, fields);
  if (held != entries) {
    for (qsizetype f = 0; f < fields.size(); ++f) table.setText(fields[f], entries[f]);
    table.commit();
  }
  return held;
}

}  // namespace

void holdingListTable(dbf::Table& table, const std::function<void()>& work) {
  table.lockTable();
  const bool wasFast = table.fastMode();
  table.setFastMode(true);
  try {
    work();
    table.setFastMode(wasFast);
    table.unlockAll();
  } catch (...) {
    table.cancel();
    table.setFastMode(wasFast);
    table.unlockAll();
    throw;
  }
}

void shiftInBlankEntry(dbf::Table& table, const QStringList& fields, qint64 current) {
  const qint64 at = std::clamp<qint64>(current, 0, table.recordCount());
  table.append();
  table.commit();
  const qint64 rows = table.recordCount();
  // Down the column from the new entry's row: each row takes the entries of
  // the row above, carried from the step before.
  QStringList carried(fields.size());
  for (qint64 n = at + 1; n <= rows; ++n) {
    table.go(n);
    carried = exchangeEntries(table, fields, carried);
  }
  table.go(at + 1);
}

void shiftOutEntry(dbf::Table& table, const QStringList& fields, qint64 current) {
  const qint64 rows = table.recordCount();
  if (current >= 1 && current <= rows) {
    // Up the column from the last row: each row takes the entries of the
    // row below, carried from the step before; the last row's become blank.
    QStringList carried(fields.size());
    for (qint64 n = rows; n >= current; --n) {
      table.go(n);
      carried = exchangeEntries(table, fields, carried);
    }
  }
  table.go(current);
}

void insertBlankListEntry(dbf::Table& table, const QStringList& fields, qint64 current) {
  holdingListTable(table, [&] { shiftInBlankEntry(table, fields, current); });
}

void deleteListEntry(dbf::Table& table, const QStringList& fields, qint64 current) {
  holdingListTable(table, [&] { shiftOutEntry(table, fields, current); });
}
