#pragma once

#include "foundation/audit/event_viewer_rules.h"
#include "platform/dbf/table.h"

#include <QDialog>
#include <QString>

#include <functional>

namespace dbf {
class TableModel;
}
class GridModelAdapter;
class QMenu;
class QPushButton;
class QTableView;

// The audit log viewer " 이벤트관리자": lists SLEVENT.DBF (audit_log.h),
// restores the deleted record of a row through the host's OnRestore, and
// exports a date range of the log to a spreadsheet. The host creates it,
// sets OnRestore, shows it with exec() and frees it. Window position and
// grid layout are kept under "uSLEvent".
//
// Commands: F2 / "삭제자료복구[F2]" (enabled only on a row whose action is
// "삭제"), Escape / "확인[Esc]", and the pop-up menu of the grid: order by
// date or by code, export a range, the grid's font, reset the column order.
// A failure of the engine ends the command with its message (xShowMsg); the
// restorer's outcome is written into the row, no message is shown for it.
// User-interface thread only.
class TFormSLEvent : public QDialog {
 public:
  // Hands the filtered, ordered log to the spreadsheet export; by default
  // TFormDBF2Excel with the seven columns and the name "SLEVENT".
  using Export = std::function<void(QWidget* parent, dbf::Table& log)>;

  explicit TFormSLEvent(QWidget* parent = nullptr);
  ~TFormSLEvent() override;

  // The restorer of deleted records (code as stored, kind tag).
  EventRestorer OnRestore;

  void setExport(Export exporter) { m_export = std::move(exporter); }

  // The commands, as their buttons and menu entries run them.
  void restoreCurrent();
  void orderBy(const QString& tagName);
  void exportRange();

  QTableView* grid() const { return m_grid; }
  QPushButton* restoreButton() const { return m_restore; }
  // The log's cursor, on the grid's current row.
  dbf::Table& log() { return m_log; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void openLog();
  void followCursor();
  void onRowChanged();
  void recolourOrder();

  dbf::Table m_log;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* m_grid;
  QPushButton* m_restore;
  QMenu* m_menu;
  Export m_export;
  bool m_open = false;
};
