#pragma once

#include <QDialog>

class QButtonGroup;
class QPushButton;

namespace dbf {
class Table;
}

// TFormIKDriverSort (" 정렬순서"): the order of the counsellor list. Choosing
// "1.관리번호순", "2.등록일자순" or "3.상담원순" switches SortTable's order to
// 1, 2 or 3 at once; the dialog changes nothing else. Typing 1, 2 or 3
// chooses and closes; "확인[Esc]", Enter and Esc close (result Accepted).
// The window's position is kept under "IKDriverSort".
//
// SortTable is the master screen's open table, not owned. A failure of the
// engine while switching is shown and leaves the order as it was.
// User-interface thread only.
class TFormIKDriverSort : public QDialog {
 public:
  TFormIKDriverSort(dbf::Table& sortTable, QWidget* parent = nullptr);

  // Chooses item order (1 to 3), as a click on it does.
  void choose(int order);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  dbf::Table& m_table;
  QButtonGroup* m_items;
  QPushButton* m_ok;
};
