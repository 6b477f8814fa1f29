#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class DateScopeBox;

// TFormSLScope44 (" 범위설정"): the range of the release report, one day,
// one month or a period of days (DateScopeBox), its group titled
// " 발행일자 범위지정 " unless the caller sets Caption (shown with a blank
// before and after). The texts come back as typed. F12 and "설정[F12]"
// confirm, Escape and "취소[Esc]" cancel; the window's place is kept under
// "SLScope44". Created, shown with exec() and freed by the ledger.
// User-interface thread only.
class TFormSLScope44 : public QDialog {
 public:
  // today fills the edits when the dialog is shown: the day, the month, and
  // the first of the month to the day.
  explicit TFormSLScope44(QWidget* parent = nullptr, QDate today = QDate::currentDate());

  QString Caption;  // set before exec(); empty: the dialog's own

  // Results, read after exec().
  int ScopeMode = 0;  // 0 cancelled, 1 one day, 2 one month, 3 a period
  QString FromDate;   // the day "YYYY.MM.DD", the month "YYYY.MM" or the period's first day
  QString ToDate;     // the period's last day

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void confirm();

  QDate m_today;
  DateScopeBox* m_dates;
};
