#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class TxEdit;

// The statement's settings (caption " 환경설정"): which of the five
// templates prints the statement, "양식변경" to change the chosen template
// in the built-in template editor (the data folder's copy, taken from the
// program's templates when it has none; nothing when neither has it), and
// the closing line printed at the end of a statement. "저장[F12]" (or F12)
// writes SLLST.INI (transaction_settings.h) and closes; "취소[Esc]" closes
// without writing. The window's place is kept under "SLLSTSET". Failures
// to read or write the settings are shown in the OK box. User-interface
// thread only.
class TFormSLLstSet : public QDialog {
 public:
  explicit TFormSLLstSet(QWidget* parent = nullptr);

  QComboBox* ComboBoxRForm;
  QCheckBox* CheckBoxGLineOK;
  TxEdit* xEditGLine;

  // "양식변경": opens the chosen template in the editor.
  void ChangeTemplate();
  // "저장[F12]": writes the settings and closes with OK; stays open when
  // they could not be written.
  void Save();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
