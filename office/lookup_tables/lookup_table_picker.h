#pragma once

#include "office/lookup_tables/lookup_tables.h"

#include "platform/dbf/table.h"

#include <QDialog>
#include <QString>

#include <functional>

class GridModelAdapter;
class QMenu;
class QTableView;

namespace dbf {
class TableModel;
}

// TFormIKItem01 to TFormIKItem19: the picker of one lookup table
// (lookup_tables.h). A modal list of the table's values in display order
// (SEQ), from which the caller takes one:
//
//   TFormIKItem picker(1, this);
//   if (picker.exec() == QDialog::Accepted) field->setText(picker.ChosenData.trimmed());
//
// "선택[F12]", F12, Enter and a double click choose (Accepted); "취소[Esc]",
// Esc and the close box cancel (Rejected). Tables 15 and 16 paint each
// value in its colours. The list's popup menu opens the table's editor
// (not for tables 18 and 19) and refreshes the list after it, sets the
// list's font and resets its layout. Window position and grid layout are
// kept under the member's picker key. The table is open, shared and only
// read, while the window is shown; a failure to open it shows its message
// and closes the window (Rejected).
//
// User-interface thread only.
class TFormIKItem : public QDialog {
  Q_OBJECT

 public:
  // REQUIRES: lookupTableMember(number) is not null.
  explicit TFormIKItem(int number, QWidget* parent = nullptr);
  ~TFormIKItem() override;

  // The DATA of the row chosen with OK: padded with blanks to the field's
  // width, but trimmed in tables 18 and 19; empty until OK is used, and
  // empty when the list was empty.
  QString ChosenData;

  const LookupTableMember& member() const { return m_member; }

  // OK: takes the row under the cursor and closes with Accepted.
  void choose();
  // The popup menu's table command; its font and column-order entries are
  // the grid menu's (grid_menu.h).
  void PopUpTable();

  QTableView* list() const { return m_list; }
  QMenu* popupMenu() const { return m_popup; }

  // Runs the editor of this picker's table (PopUpTable); by default shows
  // TFormIKTable modally. A test installs its own.
  std::function<void(int number)> runEditor;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void openList();
  void closeList();
  void buildPopup();

  const LookupTableMember& m_member;
  dbf::Table m_table;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* m_list;
  QMenu* m_popup = nullptr;
  bool m_open = false;
};
