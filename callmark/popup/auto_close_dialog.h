#pragma once

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;

// The auto-close question TFormSLCallerYN (" 자동닫기-확인"): when a known
// caller calls while the user works in other windows, it offers to close
// them and open the caller's record. Not modal, on top; one for the run,
// filled again for each call that qualifies.
//
// User-interface thread only.
class TFormSLCallerYN : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLCallerYN(QWidget* parent = nullptr);

  // --- Set by the pop-up --------------------------------------------------------
  void setCallText(const QString& text);  // MemoCID2: the pop-up's pane text
  QString CustomerCode;
  QString CustomerMode;
  QString LineLabel;
  QString CallSerial;
  std::function<void(const QString& date, const QString& number, const QString& customerNo, const QString& kind,
                     const QString& lineLabel, const QString& callKey)>
      OnOpenRecord;

  // "예": ends modal windows as cancelled, closes the other work windows,
  // opens the record and closes the question. "아니오": closes it only.
  void yesClick();
  void noClick();

  QPushButton* yesButton() const { return m_yes; }
  QPushButton* noButton() const { return m_no; }
  QString callText() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPlainTextEdit* m_callText = nullptr;
  QPushButton* m_yes = nullptr;
  QPushButton* m_no = nullptr;
};
