#pragma once

#include "cms/billing/collection/manual_collection.h"

#include <QDialog>

class BillAmountBox;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTabWidget;
class TxEdit;

// TFormSLCashBillGet (" 수금관리 ( name )"): books a collection made outside
// the withdrawal on the bill of the collection month or of the month
// before, or cancels one (manual_collection.h). The caller sets the public
// fields, then shows it modally; it opens on " 1.수금처리 " for Mode "YES"
// and on " 2.수금취소 " for "NO". " 저장[F12]" runs the chosen operation and
// closes with OK; a blank memo keeps the dialog open with
// "참고사항을 입력하셔야 합니다" beside the buttons; an amount the bills cannot
// hold is refused by a message naming their range, the amount box keeping
// the focus. Position key "SLCashBillGet".
class TFormSLCashBillGet : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSLCashBillGet(QWidget* parent = nullptr);

  ManualCollectionTarget Target;  // month, method and the row's numbers
  QString Mode;                   // "YES" collect, "NO" cancel
  QString CustomerName;

  void LoadCollectTab();
  void LoadCancelTab();
  void Save();

  QTabWidget* tabs() const { return m_tabs; }
  TxEdit* dateEdit() const { return m_date; }
  BillAmountBox* amountEdit() const { return m_amount; }
  TxEdit* collectMemo() const { return m_collectMemo; }
  TxEdit* cancelMemo() const { return m_cancelMemo; }
  QButtonGroup* collectChoice() const { return m_collectMonth; }
  QButtonGroup* cancelChoice() const { return m_cancelMonth; }
  QLabel* messageLabel() const { return m_message; }
  QPushButton* saveButton() const { return m_save; }
  QPushButton* dueButton() const { return m_due; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* collectTab();
  QWidget* cancelTab();
  QWidget* billTable();
  void showBills();
  void applyChoice(QButtonGroup* group, const CollectionChoice& choice, const QString& refusal);
  void showDueOfChoice();
  void pickDate();

  CollectionBills m_bills;
  QTabWidget* m_tabs;
  QList<QLabel*> m_thisCells, m_prevCells;
  QLabel* m_thisTitle = nullptr;
  QLabel* m_prevTitle = nullptr;
  TxEdit* m_date = nullptr;
  BillAmountBox* m_amount = nullptr;
  QPushButton* m_due = nullptr;
  QLabel* m_dateLabel = nullptr;
  TxEdit* m_collectMemo = nullptr;
  TxEdit* m_cancelMemo = nullptr;
  QButtonGroup* m_collectMonth = nullptr;
  QButtonGroup* m_cancelMonth = nullptr;
  QLabel* m_message;
  QPushButton* m_save;
};
