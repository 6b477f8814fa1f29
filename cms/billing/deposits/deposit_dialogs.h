#pragma once

#include "cms/billing/deposits/deposit_completion.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TxEdit;

// TFormSLVirtGet (" 지정일자 입금확인"): asks for the date whose deposits to
// fetch. The caller sets Date ("yyyy.mm.dd", today) before exec(); on OK
// Date holds the text entered. Enter on an empty date or "*해당일자" opens
// the calendar; " 확인[F12]" (F12) returns, " 취소[Esc]  " cancels. The
// place is kept under "SLVirtGet".
class TFormSLVirtGet : public QDialog {
 public:
  explicit TFormSLVirtGet(QWidget* parent = nullptr);

  QString Date;

  TxEdit* dateEdit() const { return m_date; }
  QPushButton* okButton() const { return m_ok; }
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void pickDate();

  TxEdit* m_date;
  QPushButton* m_ok;
};

// TFormSLVirtHandy (" 가상계좌 입금관리", group " 입금완료 "): completes one
// unapplied deposit by hand with a memo (deposit_completion.h). The caller
// sets Deposit before exec(); OK means the deposit was completed. A deposit
// that is gone shows the database message and cannot be saved. The place
// is kept under "SLVirtHandy".
class TFormSLVirtHandy : public QDialog {
 public:
  explicit TFormSLVirtHandy(QWidget* parent = nullptr);

  DepositKey Deposit;

  TxEdit* memoEdit() const { return m_memo; }
  QLabel* field(int index) const { return m_fields[index]; }  // date, amount, bank, account, depositor
  QPushButton* saveButton() const { return m_save; }
  void SaveClick();
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QList<QLabel*> m_fields;
  TxEdit* m_memo;
  QPushButton* m_save;
};
