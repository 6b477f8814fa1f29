#pragma once

#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"
#include "foundation/tables/table_openers.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class GridModelAdapter;
class QTableView;

// What sets the duplicate lists of the ledgers apart.
struct DuplicateListSetup {
  TableOpener open;            // the ledger's table, opened through its own data set
  QString order;               // the tag the list is shown in
  std::function<QString(const QString& seekText)> filter;  // the rows listed
  QList<dbf::GridColumn> columns;
  QString layoutKey;           // the grid layout's key
  QString positionKey;         // the window position's key
  int defaultTop = 160;
  int defaultLeft = 12;
};

// The duplicate list (" 자료중복확인") of a new entry: the records that may
// be the one being entered, so the user can go to one of them instead. The
// host sets SeekText, runs exec() and, after an OK result, moves to
// ChosenRecNo; Cancel lets the entry go on unchanged.
//
// "해당자료로 이동[F12]" (also F12, Enter in the grid or a double click)
// chooses the grid's row; "확인[Esc]" and Esc cancel. The grid's pop-up
// menu changes its font or resets its layout; layout and window position
// are kept under the setup's keys. The first column is the order's
// (yellow), the second light blue.
//
// A failure of the engine while showing is told in the OK box and closes
// the dialog with Cancel. User-interface thread only.
class DuplicateListDialog : public QDialog {
 public:
  DuplicateListDialog(DuplicateListSetup setup, QWidget* parent);
  ~DuplicateListDialog() override;

  QString SeekText;        // set before showing: the value looked for
  qint64 ChosenRecNo = 0;  // set by OK: the chosen record number

  void choose();
  QTableView* grid() const { return m_grid; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openList();

  DuplicateListSetup m_setup;
  dbf::Table m_dataset;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* m_grid;
  bool m_open = false;
};
