#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "platform/dbf/table.h"
#include "placement/search/quick_search.h"
#include "placement/search/quick_search_colours.h"
#include "placement/search/quick_search_ledgers.h"
#include "placement/search/quick_search_settings.h"

namespace dbf {
class TableModel;
}
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class TxEdit;
class QuickSearchGridModel;

// The quick search dialog of one ledger (quick_search_ledgers.h), captioned
// as the ledger says (" 자료검색" for the job ledgers). The seek routines
// (seek_routines.h) create it without an owner, set FilterOn and Filter,
// show it with exec() and, after an OK result, read the Result fields; the
// job ledgers' screens never show it directly.
//
// The user types a search text into "xEditData", picks the search key with
// the radio buttons "RadioButtonR0".. (Alt+1, Alt+2, Alt+3) and presses
// Enter: the grid "DBGrid1" shows the rows found; one row alone, or a
// "/"-code found, closes the dialog with that row. F12, Enter in the grid or
// a double click choose the grid's current row ("BitBtnOK"); Esc cancels
// ("BitBtnCancel"). F8 selects the search text; Up and Down outside the grid
// move the grid's row and focus it. "CheckBoxSort1" orders by name instead
// of code at once; "CheckBoxNext" lets key 1 go on with the continue keys.
// A ledger with one search key shows no radio buttons, one without a name
// order or continue keys not those boxes; one whose search text stands in a
// box of its own has "▷" ("BitBtnSeek") beside it, which searches.
// Outcomes (blank text, no row, no such code) are told in "LabelMsg"; a
// failure of the engine or of a settings file ends the command with its
// message (xShowMsg), and one while showing closes the dialog with Cancel.
//
// The dialog reads the ledger table through its own dataset, without
// locking; its settings (quick_search_settings.h, for a ledger that keeps
// them), grid layout and window position are kept under the ledger's dialog
// key whenever it closes. User-interface thread only.
class QuickSearchDialog : public QDialog {
  Q_OBJECT

 public:
  QuickSearchDialog(const QuickSearchLedger& ledger, QWidget* parent = nullptr);
  ~QuickSearchDialog() override;

  // Set before showing: greater than 0 restricts the dialog to Filter, the
  // host's xBase filter expression.
  int FilterOn = 0;
  QString Filter;

  // Set by OK: the chosen row's record number (0 when the grid had no row),
  // code, name, an empty text and the two phones, as stored.
  qint64 ResultRecNo = 0;
  QString ResultCode;
  QString ResultName;
  QString ResultBlank;
  QString ResultPhone1;
  QString ResultPhone2;

  // The commands, as keys and buttons run them.
  void runSearch();
  void choose();
  void applyNameOrder();

  QTableView* grid() const { return m_grid; }
  dbf::Table& dataset() { return m_dataset; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The dialog's own keys (Alt+digit, F12, F8, Up and Down outside the
  // grid); false for a key it leaves to the focused control.
  bool handleKey(const QKeyEvent* key);
  void openLedger();
  void restoreStart(const QuickSearchState& state);
  void syncGrid();
  void followCursor();
  void moveGridRow(int step);
  void selectButton(int index);
  void showStartMessage();
  int checkedButton() const;

  const QuickSearchLedger& m_ledger;
  dbf::Table m_dataset;
  QuickSearch m_search;
  QuickSearchState m_state;
  bool m_open = false;

  dbf::TableModel* m_model;
  QuickSearchGridModel* m_adapter;
  QTableView* m_grid;
  TxEdit* m_edit;
  QLabel* m_message;
  QList<QRadioButton*> m_buttons;
  QCheckBox* m_nameOrder;
  QCheckBox* m_continue;
};

// The dialogs of the three ledgers.
class TFormIkSupSeek : public QuickSearchDialog {
 public:
  explicit TFormIkSupSeek(QWidget* parent = nullptr) : QuickSearchDialog(jobSeekerSearch(), parent) {}
};
class TFormIkCliSeek : public QuickSearchDialog {
 public:
  explicit TFormIkCliSeek(QWidget* parent = nullptr) : QuickSearchDialog(jobOfferSearch(), parent) {}
};
class TFormIKSerSeek : public QuickSearchDialog {
 public:
  explicit TFormIKSerSeek(QWidget* parent = nullptr) : QuickSearchDialog(placementSearch(), parent) {}
};
