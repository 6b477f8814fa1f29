#pragma once

#include "platform/dbf/table.h"

#include <QDialog>
#include <QString>

namespace dbf {
class TableModel;
}
class GridModelAdapter;
class QTableView;

// TFormSLComMenu (" 테이블선택"): picks a value from one pick list of the
// other details (a column of SLCOMT.DBF, list_columns.h): the list in its
// row order, one column showing listField under listCaption (whatever
// column the remembered layout names). Enter, F12, a double click or
// "선택[F12]" choose the current row's entry (ChosenValue, trimmed) and
// close with OK; "취소[Esc]" cancels. "테이블관리" opens the list editor
// (TFormSLComTable) on the same list, then shows the list again.
//
// Position and grid layout are kept under "SLComMenu". A table that
// cannot be opened shows the engine's message and closes the dialog.
// User-interface thread only.
class TFormSLComMenu : public QDialog {
 public:
  TFormSLComMenu(QString listField, QString listCaption, QWidget* parent = nullptr);
  ~TFormSLComMenu() override;

  QString ChosenValue;  // the entry chosen with OK

  QTableView* grid() const { return m_grid; }
  // The list editor, as "테이블관리" opens it.
  void manage();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openList();
  void choose();

  QString m_field;
  QString m_caption;
  dbf::Table m_table;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* m_grid;
  bool m_open = false;
};
