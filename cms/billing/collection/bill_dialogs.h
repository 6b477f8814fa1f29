#pragma once

#include "cms/billing/collection/bill_edits.h"

#include <QDialog>

#include <functional>

class BillAmountBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TxEdit;

// The small dialogs of one bill (bill_edits.h). The caller sets Bill and
// CustomerName, then shows the dialog modally; " 저장[F12]" (F12) writes and
// closes with OK, Esc closes. A bill missing when shown disables saving
// and shows the database message; one gone when saving leaves the dialog
// open.
class BillDialog : public QDialog {
 public:
  BillKeyOf Bill;
  QString CustomerName;
  QPushButton* saveButton() const { return m_save; }

 protected:
  BillDialog(const QString& positionKey, QWidget* parent);
  // Lays page out above the buttons; save writes and tells whether the bill was there.
  void build(QWidget* page, std::function<bool()> save);
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Fills the fields from the bill; false when it is missing.
  virtual bool load(const EditedBill& bill) = 0;

  QGroupBox* m_group;

 private:
  QString m_positionKey;
  QPushButton* m_save = nullptr;
};

// TFormSLCashBillZoe: the adjustment of a bill, the due following it. It
// opens with the adjustment selected, so a negative one is typed from its
// first key; an adjustment or due the bill cannot hold is refused with its
// range and the dialog stays open.
class TFormSLCashBillZoe : public BillDialog {
 public:
  explicit TFormSLCashBillZoe(QWidget* parent = nullptr);
  ~TFormSLCashBillZoe() override;
  BillAmountBox* adjustmentEdit() const { return m_adjustment; }
  TxEdit* memoEdit() const { return m_memo; }
  QLabel* dueLabel() const { return m_due; }

 protected:
  bool load(const EditedBill& bill) override;

 private:
  void showDue();
  EditedBill m_bill;
  QLabel* m_amounts;
  QLabel* m_due;
  BillAmountBox* m_adjustment;
  TxEdit* m_memo;
};

// TFormSLCashBillMemo: the memo of a bill.
class TFormSLCashBillMemo : public BillDialog {
 public:
  explicit TFormSLCashBillMemo(QWidget* parent = nullptr);
  TxEdit* memoEdit() const { return m_memo; }

 protected:
  bool load(const EditedBill& bill) override;

 private:
  TxEdit* m_memo;
};

// TFormSLCashBillAdd: adds (Mode "ADD") an extra withdrawal beside the bill
// or changes (Mode "REP") the extra withdrawal that the bill is, for the
// collection method Method. An amount the bill cannot hold is refused with
// its range.
class TFormSLCashBillAdd : public BillDialog {
 public:
  explicit TFormSLCashBillAdd(QWidget* parent = nullptr);
  QString Mode;
  QString Method;
  BillAmountBox* amountEdit() const { return m_amount; }
  TxEdit* memoEdit() const { return m_memo; }

 protected:
  bool load(const EditedBill& bill) override;

 private:
  BillAmountBox* m_amount;
  TxEdit* m_memo;
};

// TFormSLCashBillSum: the month's summary by group and by agreed day,
// read only. Period "yyyymm".
class TFormSLCashBillSum : public QDialog {
 public:
  TFormSLCashBillSum(const QString& dataFolder, const QString& period, QWidget* parent = nullptr);
  QList<QLabel*> dayLabels() const { return m_days; }

 private:
  QList<QLabel*> m_days;
};
