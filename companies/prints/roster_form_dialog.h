#pragma once

#include <QDialog>

class QRadioButton;

// TFormCorpRepForm (" 업체자료 관리대장 양식지정"): this PC's choice of company
// roster layout (company_roster_form.h), three radio buttons in the group
// " 양식선택 " and "확인[Esc]". When shown, the stored layout is checked
// (none for a value other than "0", "1" and "2"). Checking a layout, and
// "확인[Esc]" (also Esc and Enter), store the checked one; the button then
// closes the dialog. The window's place is kept under "SLCorpRepForm". A
// failure to read or write the settings is told in the OK box.
// User-interface thread only.
class TFormCorpRepForm : public QDialog {
 public:
  explicit TFormCorpRepForm(QWidget* parent = nullptr);

  QRadioButton* RadioButtonC0;
  QRadioButton* RadioButtonC1;
  QRadioButton* RadioButtonC2;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void storeChoice();

  bool m_shown = false;
};
