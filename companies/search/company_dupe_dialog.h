#pragma once

#include <QDialog>
#include <QString>

#include "dbf/table.h"

namespace dbf {
class TableModel;
}
class GridModelAdapter;
class QTableView;

// TFormCorpDupe (" 자료중복확인"): the companies whose name-and-phone key
// holds a value (companyDuplicateFilter), listed for the duplicate check
// of a new entry. The host sets SearchText, runs exec() and, after an OK
// result, moves to ChosenRecNo; Cancel lets the new entry go on unchanged.
//
// The grid "DBGrid1" shows the companies in number order, the number's
// column yellow and the name's light blue. "해당자료로 이동[F12]" (also F12,
// Enter in the grid or a double click) chooses the grid's row; "확인[Esc]"
// and Esc cancel. The grid's pop-up menu changes its font or resets its
// layout; layout and window position are kept under "CorpDupe" and
// "SLCorpDupe".
//
// The dialog reads SLC.DBF through its own data set. A failure of the
// engine while showing is told in the OK box and closes the dialog with
// Cancel. User-interface thread only.
class TFormCorpDupe : public QDialog {
 public:
  explicit TFormCorpDupe(QWidget* parent = nullptr);
  ~TFormCorpDupe() override;

  QString SearchText;      // set before showing: the value looked for
  qint64 ChosenRecNo = 0;  // set by OK: the chosen company's record number

  void choose();
  QTableView* grid() const { return m_grid; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openList();

  dbf::Table m_dataset;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* m_grid;
  bool m_open = false;
};
