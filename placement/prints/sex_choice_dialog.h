#pragma once

#include <QDialog>
#include <QString>

class QRadioButton;

// TFormSLStatSex: the small modal dialog in which the user picks the sex of
// a person for a sex field (ILM05, ILY04, or a filter dialog's sex field).
// The host creates it, runs exec() and, on Accepted, writes SexResult into
// its field, then frees it.
//
// OK ("선택[F12]", F12 wherever the focus is, Enter) sets SexResult to "남",
// "여", or two blanks for "모름", which fit the two-character sex fields;
// cancel ("취소[Esc]", Esc) leaves it empty. Window position under "xSex"
// of SLPOSITION.INI (default top 200, left 200), restored when shown and
// saved when closed; form colour from xColor(). User-interface thread only.
class TFormSLStatSex : public QDialog {
 public:
  explicit TFormSLStatSex(QWidget* owner = nullptr);

  QString SexResult;

  QRadioButton* RadioButton1;  // "남", selected at start
  QRadioButton* RadioButton2;  // "여"
  QRadioButton* RadioButton3;  // "모름"

  void accept() override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
