/*
 * Marks a table's rows through xMarkAll() under a wait cursor, then reports the count in a message
 * box.
 */
#include "select_all.h"

#include "selection_marks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

// Keeps the wait cursor up while it lives, also when marking fails.
class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  // Qt keeps override cursors on a stack, so each one set needs its own restore.
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

bool xSelectAll(dbf::Table& table, const QString& markField, const QString& filter, QString& mark,
                int& selectedCount, QString& query, int& queryFlag) {
  {
    // The block ends the wait cursor before the message box, which waits for the user.
    WaitCursor wait;
    if (!xMarkAll(table, markField, filter, mark, selectedCount, query, queryFlag))
      return false;
  }
  QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(),
                           xSelectAllReport(table.recordCount(), selectedCount));
  return true;
}
