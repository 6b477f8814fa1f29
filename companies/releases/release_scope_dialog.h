#pragma once

#include "foundation/widgets/date_scope_dialog.h"

#include <QDate>
#include <QString>

// TFormSLScope44 (" 범위설정"): the range of the release report, one day,
// one month or a period of days, as DateScopeDialog tells; its group titled
// " 발행일자 범위지정 " unless the caller sets Caption (shown with a blank
// before and after). ScopeMode: 0 cancelled, 1 one day, 2 one month, 3 a
// period. The window's place is kept under "SLScope44". Created, shown with
// exec() and freed by the ledger. User-interface thread only.
class TFormSLScope44 : public DateScopeDialog {
 public:
  // today fills the edits when the dialog is shown: the day, the month, and
  // the first of the month to the day.
  explicit TFormSLScope44(QWidget* parent = nullptr, QDate today = QDate::currentDate());

  QString Caption;  // set before exec(); empty: the dialog's own

  // Results, read after exec().
  QString FromDate;  // the day "YYYY.MM.DD", the month "YYYY.MM" or the period's first day
  QString ToDate;    // the period's last day

 protected:
  void resetOnShow() override;
  void takeChoice() override;
};
