/*
 * Keeps the rows for new tables in one map for the whole process, keyed by upper-cased name so
 * that registering and lookup agree.
 */
#include "foundation/tables/initial_rows.h"

#include <QHash>

namespace {

QHash<QString, QList<InitialRow>>& initialRowsByTable() {
  static QHash<QString, QList<InitialRow>> rows;
  return rows;
}

}  // namespace

void registerInitialRows(const QString& tableName, const QList<InitialRow>& rows) {
  initialRowsByTable().insert(tableName.toUpper(), rows);
}

QList<InitialRow> initialRowsOf(QStringView tableName) {
  return initialRowsByTable().value(tableName.toString().toUpper());
}
