#pragma once

#include <QDialog>
#include <QList>

class TxEdit;

// TFormSLCallerPortSet (" 환경설정"): the names of lines 6 to 20 of the
// multi-line devices (CIDx06 to CIDx20 of section SET of SLCALLER.INI,
// "회선06" to "회선20" by default). "저장[F12]" (F12) writes the fifteen names
// and closes with Accepted, independently of the settings window;
// "취소[Esc]" (Esc) closes without writing. Its position is kept under
// "SLCallerPortSet". Failures are shown in the program's message box.
class TFormSLCallerPortSet : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLCallerPortSet(QWidget* parent = nullptr);

  // The edits of lines 6 to 20, in order.
  const QList<TxEdit*>& names() const { return m_names; }
  bool SaveNames();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  QList<TxEdit*> m_names;
  bool m_shown = false;
};
