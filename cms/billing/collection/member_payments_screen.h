#pragma once

#include "cms/members/member/member_history.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QTableWidget;

// TFormSLCashPri (" CMS출금내역"): the payment history of one member, at
// most 1,000 rows, with the two view filters "출금내역만 보기" and
// "완료내역만 보기" (kept as OK_05 and OK_04 of section SLCashPri) and the
// total of the completed and collected rows below; its menu deletes a row
// (delete right) and exports the list (print right). Created once for the run; the opener sets CustomerNo and
// shows it; Esc closes it. Position "SLCashPrix4".
class TFormSLCashPri : public QWidget {
 public:
  explicit TFormSLCashPri(QWidget* parent = nullptr);
  QString CustomerNo;

  void LoadRows();
  void DeleteRow();
  void ExcelClick();
  QTableWidget* grid() const { return m_grid; }
  QCheckBox* amountsBox() const { return m_amounts; }
  QCheckBox* completedBox() const { return m_completed; }
  QLabel* totalLabel() const { return m_total; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QList<HistoryRow> m_rows;
  QTableWidget* m_grid;
  QCheckBox* m_amounts;
  QCheckBox* m_completed;
  QLabel* m_total;
};
