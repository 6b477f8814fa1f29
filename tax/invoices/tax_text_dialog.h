#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class TxEdit;

// TFormSLStatGet (" 자료입력" unless a title is given): asks for one line of
// text. The opener sets Title, Prompt and Text, runs exec() and, after
// result 1 ("확인[F12]", or F12), reads Result (the text trimmed);
// "취소[Esc]" gives result 2 and leaves Result as it was. The place is kept
// under "SLStatGet". User-interface thread only.
class TFormSLStatGet : public QDialog {
 public:
  explicit TFormSLStatGet(QWidget* parent = nullptr);

  QString Title;
  QString Prompt;
  QString Text;
  QString Result;

  void confirm();
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLabel* m_prompt;
  TxEdit* m_text;
};
