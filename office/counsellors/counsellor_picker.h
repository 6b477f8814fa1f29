#pragma once

#include "platform/dbf/table.h"

#include <QDialog>
#include <QString>

class GridModelAdapter;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
namespace dbf {
class TableModel;
}

// TFormIKDriverTable (" 상담원 선택"): the counsellor picker. A modal list of
// ILN.DBF, opened read-only when shown and closed when the window closes,
// by name ("성명순으로 정렬", kept in "IKDriverTable"/"NAMESORT") or by
// number. The search field ("찾을 자료는[F8]") keeps the rows whose search
// key (ILN65: name, telephone and mobile without blanks) contains the text
// typed, in capitals, when Enter is pressed there; a blank text shows every
// row again.
//
// Choosing ("자료선택[F12]", F12, Enter on the list, a double click) gives
// Accepted; "선택취소[Esc]", Esc and the close box Rejected. However the
// window closes, ChosenName, ChosenMobile and ChosenRecNo then hold the row
// under the cursor (callers read them only after Accepted and trim them);
// with no row they are empty and 0.
//
// Position and grid layout are kept under "IKDriverTable". A failure of the
// engine while showing is shown and closes the picker (Rejected); during a
// search it is shown and the list stays as it was. User-interface thread
// only.
class TFormIKDriverTable : public QDialog {
  Q_OBJECT

 public:
  explicit TFormIKDriverTable(QWidget* parent = nullptr);
  ~TFormIKDriverTable() override;

  QString ChosenName;    // ILN03 as stored
  QString ChosenMobile;  // ILN35 as stored
  qint64 ChosenRecNo = 0;

  QTableView* grid() const { return m_grid; }
  QLineEdit* searchEdit() const { return m_search; }
  QCheckBox* nameOrderBox() const { return m_nameOrder; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void openList();
  void applyOrder(bool byName);
  void search();
  void moveRow(int step);
  void takeChosenRow();

  dbf::Table m_table;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* m_grid;
  QCheckBox* m_nameOrder;
  QLineEdit* m_search;
  QPushButton* m_choose;
  QPushButton* m_cancel;
  bool m_open = false;
};
