#pragma once

#include <QPlainTextEdit>

// A message pane of the SMS screens (and of the phrase editor): a plain
// text edit without word wrap that takes only what CP949 can hold. Typed,
// composed, pasted or dropped text with a character CP949 cannot hold is
// refused whole, with a beep and a message, and the pane stays as it was.
// A pane may take at most maxLength characters (0: no limit).
//
// Its text for the rest of the system has CR LF line breaks, as sent and
// stored. Esc is not the pane's: it reaches the window.
// User-interface thread only.
class SmsMessagePane : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit SmsMessagePane(QWidget* parent = nullptr);

  // The text with CR LF line breaks.
  QString text() const;
  // Shows text (line breaks CR LF, LF or CR), the caret at its end.
  void setText(const QString& text);

  int maxLength() const { return m_maxLength; }
  void setMaxLength(int characters) { m_maxLength = characters; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // Whether inserting text in place of the selection is allowed; tells the
  // user when it is not.
  bool accepts(const QString& inserted);

  int m_maxLength = 0;
};
