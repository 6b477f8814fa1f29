#pragma once

#include "callmark/calls/caller_hooks.h"

#include <QDialog>
#include <QString>

class CallLogBrowserModel;
class QPushButton;
class QTableView;
namespace dbf {
class Table;
}

// TFormSLCallerAll (" CID 수신내역"): every logged call of both call logs in
// one grid, the archive first (call_log_browser_model.h). From it the user
// opens a caller's record, deletes single calls, deletes a date range of
// the archive (bulk_delete_dialog.h), looks up again the customers of calls
// from unregistered numbers, and saves the grid as a spreadsheet.
//
// Modal; its opener creates it, sets the hooks and frees it. Deleting needs
// the delete right, saving the print right; each command opens the tables
// it writes and closes them again, and ends with a message on an engine
// failure. User-interface thread only.
class TFormSLCallerAll : public QDialog {
 public:
  enum class Command { Info, Delete, BulkDelete, Recheck, Export, Close };

  explicit TFormSLCallerAll(QWidget* parent = nullptr);

  // Set by the opener: the caller's record screen and the caller lookup
  // (caller_hooks.h); an empty one leaves its command without effect.
  decltype(CallerHooks::openRecord) OnOpenRecord;
  decltype(CallerHooks::lookup) OnLookup;

  // Reads the grid afresh from both logs and puts the cursor on the last
  // row, or on SelectedRow when it is still a row.
  void LoadGrid();

  // "고객정보[F3]": opens the record of the current row's customer.
  void InfoClick();
  // "자료삭제[F4]": asks, then deletes the current row's call under its lock
  // and paints the row red.
  void DeleteClick();
  // "일괄삭제[F5]": the bulk delete of the archive, then a reload.
  void BulkDeleteClick();
  // "고객정보재확인[F6]": the customer re-check from the current row down.
  void RecheckClick();
  // "엑셀로 저장[F7]": the grid through the spreadsheet export.
  void ExportClick();

  CallLogBrowserModel* model() const { return m_model; }
  QTableView* grid() const { return m_grid; }
  QPushButton* button(Command command) const;
  // The grid row last opened or deleted; -1 for none.
  int selectedRow() const { return m_selectedRow; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  // Puts the cell cursor on row, in its column (column 1 at first).
  void putCursor(int row);
  int currentRow() const;
  QString cell(int row, int column) const;
  bool recheckRow(int row, dbf::Table& archive, dbf::Table& current);
  void fitColumns();
  // Widens the columns, never narrows them, to the rows scrolled to: fitted
  // to the rows around the cursor, they would cut longer texts elsewhere.
  void widenColumns();

  CallLogBrowserModel* m_model;
  QTableView* m_grid;
  QList<QPushButton*> m_buttons;  // by Command
  int m_selectedRow = -1;
};
