#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// TFormSLCashBankCQuery (" 효성CMS", group " 접수확인 "): asks the CMS
// service what it received of a request date (TSLCashBankReceipt) and
// shows the dialogue's progress in its status label. " 작업진행[F12]" (with
// the right to change records) runs it: a complete list is recorded (the
// date's request history row when it has none) and the dialog closes with
// OK, ResultCount the D replies counted and ResultDate the date; a failed
// one leaves the dialog open (the exchange has said why). "  닫기[Esc]  "
// closes with Cancel and ResultCount -1. The place is kept under
// "SLCashBankCQuery". User-interface thread only.
class TFormSLCashBankCQuery : public QDialog {
 public:
  explicit TFormSLCashBankCQuery(QWidget* parent = nullptr);

  QString Date;          // in: "yyyy.mm.dd"
  int ResultCount = -1;  // out
  QString ResultDate;    // out

  void EnableButtons();
  void DisableButtons();
  void RunClick();

  QLineEdit* dateField() const { return m_date; }
  QLabel* statusLabel() const { return m_status; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLineEdit* m_date;
  QLabel* m_status;
  QPushButton* m_run;
  QPushButton* m_close;
};
