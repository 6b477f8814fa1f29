/*
 * Finds room for a new booking row, reusing a blank row of the table before appending one.
 * Candidates are gathered without a lock through the order named by tag, then locked and tested
 * one at a time. When takeBlankRow() succeeds, the table stands on the blank row with its lock
 * still held.
 */
#include "foundation/journal/booking_rows.h"

#include "foundation/journal/request_journal.h"
#include "platform/dbf/table.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The deleted flag blank and every field blank.
bool isBlankRow(const dbf::Table& table) {
  const QByteArrayView bytes = table.recordBytes();
  return !bytes.isEmpty() && std::all_of(bytes.begin(), bytes.end(), [](char byte) { return byte == ' '; });
}

}  // namespace

bool takeBlankRow(dbf::Table& table, QStringView tag) {
  const int order = table.order();
  table.setOrder(table.orderOf(tag));
  QList<qint64> blank;
  if (table.seek(u" ")) {
    // A blank row's key is all blanks: such rows come first.
    table.walk([&] {
      if (!isBlankRow(table)) return false;
      blank.append(table.recNo());
      return true;
    });
  }
  // The caller's order is put back before the rows are tried, as they are reached by record
  // number.
  table.setOrder(order);
  for (const qint64 row : blank) {
    table.go(row);
    table.lockRecord();
    // Tested again under the lock, since another user may have filled the row after it was listed.
    if (isBlankRow(table)) return true;
    table.unlockRecord();
  }
  return false;
}

void reachBlankRowPoint(const dbf::Table& table) {
  reachJournalPoint(QFileInfo(table.tableName()).completeBaseName().toUpper() + u".append.blank"_s);
}

void appendBookingRow(dbf::Table& table, QStringView tag) {
  if (!takeBlankRow(table, tag)) table.append();
  reachBlankRowPoint(table);
}
