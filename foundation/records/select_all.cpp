/*
 * Hands the marking to xMarkAll and, once that succeeds, shows the two counts in a modal message
 * box.
 */
#include "foundation/records/select_all.h"

#include "foundation/records/selection_marks.h"
#include "foundation/widgets/wait_cursor.h"

#include <QApplication>
#include <QMessageBox>

bool xSelectAll(dbf::Table& table, const QString& markField, const QString& filter, QString& mark,
                int& selectedCount, QString& query, int& queryFlag) {
  {
    // The inner block ends here on purpose: the wait cursor is gone before the box waits for the
    // user.
    WaitCursor wait;
    if (!xMarkAll(table, markField, filter, mark, selectedCount, query, queryFlag))
      return false;
  }
  xShowSelectAllReport(table.recordCount(), selectedCount);
  return true;
}

void xShowSelectAllReport(qint64 tableRows, int marked) {
  QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(),
                           xSelectAllReport(tableRows, marked));
}
