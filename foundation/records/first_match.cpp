/*
 * Finds a row by giving the table a narrower filter, moving once, and then putting filter and
 * position right on both the normal and the throwing path.
 */
#include "foundation/records/first_match.h"

#include "platform/dbf/table.h"

bool goToFirstMatch(dbf::Table& table, const QString& condition, bool fromNext) {
  const QString shown = table.filter();
  const qint64 start = table.recNo();
  const bool fromCurrent = fromNext && !table.eof();
  qint64 found = 0;
  try {
    // The brackets keep an .or. inside either part from changing the meaning: A .or. B with
    // condition C becomes (A .or. B) .and. (C).
    table.setFilter(shown.trimmed().isEmpty() ? condition
                                              : QStringLiteral("(%1) .and. (%2)").arg(shown, condition));
    if (fromCurrent) {
      table.go(start);
      table.skip(1);
    } else {
      table.goTop();
    }
    if (!table.eof()) found = table.recNo();
  } catch (...) {
    table.setFilter(shown);
    table.go(start);
    throw;
  }
  table.setFilter(shown);
  table.go(found > 0 ? found : start);
  return found > 0;
}
