/*
 * Deletes a span of days by walking the table in date order, with the earlier order put back on
 * return and on failure.
 */
#include "organiser/front/front_bulk_delete.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QScopeGuard>

int deleteFrontDays(dbf::Table& table, const QString& from, const QString& to) {
  const int order = table.order();
  const auto restore = qScopeGuard([&table, order] {
    try {
      table.setOrder(order);
    } catch (const Failure&) {
      // The failure of the walk, on its way out, is the one to report.
    }
  });
  table.setOrder(table.orderOf(u"SLFRONT01"));
  table.seek(from);
  int deleted = 0;
  while (!table.eof()) {
    const QString day = table.text(u"SLFRONT01");
    // In date order the first row past the end closes the span: up to "2024.03.31", "2024.04.01"
    // stops it.
    if (day < from || day > to) break;
    table.lockRecord();
    table.deleteRecord();
    table.unlockRecord();
    table.skip();
    ++deleted;
  }
  table.commit();
  return deleted;
}
