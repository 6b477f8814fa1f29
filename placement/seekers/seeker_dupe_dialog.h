#pragma once

#include <QDialog>
#include <QString>

class QTableView;
namespace dbf {
class TableModel;
}

// TFormIKSupDupe (" 자료중복확인"): the seekers whose SLM55 holds SearchText
// (seeker_duplicates.h), shown while a new seeker is typed. "해당자료로
// 이동[F12]", Enter or a double click in the grid sets ChosenRecNo and
// accepts; "확인[Esc]" rejects. Its own cursor: the caller's stays put.
// Layout kept under "IKSupDupe". A failure of the engine is shown and the
// list stays empty.
class TFormIKSupDupe : public QDialog {
 public:
  explicit TFormIKSupDupe(QWidget* owner);

  QString SearchText;
  qint64 ChosenRecNo = 0;

  QTableView* grid() const { return m_grid; }
  void choose();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  dbf::TableModel* m_model;
  QTableView* m_grid;
};
