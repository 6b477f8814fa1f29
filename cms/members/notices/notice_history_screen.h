#pragma once

#include <QDialog>
#include <QString>

class QTableWidget;

// TFormSLTrans (" 문자전송이력 (<member> )"): the notices logged for one
// member, oldest first (at most 10,000), the newest selected. Its pop-up
// exports the grid to DOC/PELNOR-문자전송이력-YY-MM-DD.xlsx beside the
// program. Esc or "   닫기[Esc]" closes. The place is kept under "SLTrans".
// User-interface thread only.
class TFormSLTrans : public QDialog {
 public:
  explicit TFormSLTrans(QWidget* parent = nullptr);

  QString MemberTitle;  // set before exec()
  QString MemberKey;    // the SLTR02 value to list

  void ExportClick();
  QTableWidget* grid() const { return m_grid; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QTableWidget* m_grid;
};
