#pragma once

#include "organiser/anniversaries/anniversary_seek.h"
#include "platform/dbf/table.h"

#include <QDialog>

class GridModelAdapter;
class QButtonGroup;
class QLabel;
class QTableView;
class TxEdit;

namespace dbf {
class TableModel;
}

// TFormDMSeek (" 빠른검색"): the quick search of the anniversary list,
// shown modally; on OK ChosenRecNo is the record number of the chosen row.
//
// The dialog opens its own SLMS.DBF cursor (xOpenSLMS) when shown and a
// grid over it. The search item ("1.관리번호" ... "4.양력일자", Alt+1 to
// Alt+4) is remembered in SLFOUND.INI under "DMMakeSeek". Enter in the text
// or "▷" searches (seekAnniversary): one row found closes the dialog on it,
// several fill the grid and give it the focus, none or a blank text say so
// in LabelRet. Enter or a double click in the grid, or F12, chooses the
// grid's row; F8 returns to the text; Up and Down move the grid from the
// text. Layout and position are kept under "DMSeek2". Failures of the
// engine are shown and end the search. User-interface thread only.
class TFormDMSeek : public QDialog {
 public:
  explicit TFormDMSeek(QWidget* parent = nullptr);
  ~TFormDMSeek() override;

  qint64 ChosenRecNo = 0;

  // Searches the text for the chosen item.
  void Search();

  TxEdit* searchText() const { return m_text; }
  QLabel* resultLabel() const { return m_result; }
  QTableView* grid() const { return m_grid; }
  AnniversarySeekItem item() const;
  void setItem(AnniversarySeekItem item);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void open();
  void resetPrompt();
  void choose();

  dbf::Table m_table;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QButtonGroup* m_items;
  TxEdit* m_text;
  QLabel* m_result;
  QTableView* m_grid;
  bool m_open = false;
};
