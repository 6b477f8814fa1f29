#pragma once

#include <QDialog>

class QLineEdit;

// TFormSLMessageGet (" 확인"): asks for the manager code of the collection
// screen in one masked field of up to ten characters; closes with OK as
// soon as the trimmed text equals code, with Cancel on "  취소[Esc]". There is
// no OK button. An empty code is never matched.
class TFormSLMessageGet : public QDialog {
 public:
  TFormSLMessageGet(const QString& code, QWidget* parent = nullptr);
  QLineEdit* codeEdit() const { return m_edit; }

 private:
  QString m_code;
  QLineEdit* m_edit;
};

// Shows TFormSLMessageGet over owner with the code of the settings
// (cmsManagerCode()); true when the user typed it.
bool askManagerCode(QWidget* owner);
