#pragma once

#include <QDialog>

// TFormSLCashGuestSum (" 효성CMS", "CMS계좌관리 집계표"): the register's
// summary of the member table (member_summary.h), read afresh at every
// show. The state block shows each row's amount in Label_<row>1 and its
// count in Label_<row>2 (rows 1 approved, 2 in approval, 3 not yet sent,
// 4 on hold, 5 their sum); the day block fills LabelSum01 onwards from the
// top, the total's label in blue. " 확인[Esc] " (or Esc) closes it. A
// failure to read the table is shown and leaves the labels empty. The
// place is kept under "SLCashGuestSum". User-interface thread only.
class TFormSLCashGuestSum : public QDialog {
 public:
  explicit TFormSLCashGuestSum(QWidget* parent = nullptr);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void fill();
};
