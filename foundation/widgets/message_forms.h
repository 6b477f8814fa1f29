#pragma once

#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

// The lines of a message as a box counts them: split at CR, at a CR LF pair
// and at a lone LF.
QStringList messageLines(const QString& message);

// The lines of message as a box with room for lines of maxBytes CP949 bytes
// and for maxLines lines shows them: a wider line goes on in the next line,
// broken at its last blank that leaves the part before it within maxBytes
// (cut at maxBytes when there is none); of more lines than maxLines the
// first and the last stand around a line "...", so that a closing question
// is still asked.
QStringList fittedLines(const QString& message, int maxBytes, int maxLines);

// The two message boxes of the program: small tool windows captioned " 확인"
// on a light-yellow ground that stay on top and open centred on the screen.
// The routines of message_boxes.h create, show and free them; screens call
// those routines, not these classes.
//
// A box sizes itself to its message: n lines (split at CR; a CR LF pair or a
// lone LF also ends a line) whose widest line is w CP949 bytes make it
// n * 12 + 120 pixels high (more only when its lines need it) and a fixed
// width plus w * 5 pixels wide (client area). It never grows past the work
// area of the screen it opens on, frame and all: its lines are fitted to
// that room (fittedLines). The label shows two empty
// lines, then the message, its lines a quarter line further apart than the
// face's spacing, so that no line touches the next.
//
// User-interface thread only.
class MessageForm : public QDialog {
 public:
  // The message as the box shows it, without the two leading empty lines.
  QString message() const { return m_message; }
  // Stores message and lays the box out for it, within the work area of the
  // screen it opens on (the active window's, else the primary screen's).
  void setMessage(const QString& message);
  // The same, within area (a screen's work area).
  void setMessage(const QString& message, const QRect& area);
  // The lines the box shows, as fitted to its room.
  QStringList shownLines() const { return m_shownLines; }

  // round(w * 5 / 2) with halves going to the even neighbour (w = 3 gives 8,
  // w = 5 gives 12): the offset of the buttons from their designed place.
  static int buttonShift(int widestBytes);

 protected:
  MessageForm(QWidget* parent, int labelLeft, int baseWidth);

  QPushButton* addButton(const QString& objectName, const QString& caption);
  // Places the buttons for a message whose widest line is widestBytes wide,
  // at top, in a box of the given width.
  virtual void placeButtons(int widestBytes, int top) = 0;

  void showEvent(QShowEvent* event) override;

 private:
  QLabel* m_label;
  QString m_message;
  QStringList m_shownLines;
  int m_labelLeft;
  int m_baseWidth;
};

// The OK box. Escape, Enter and the close box close it.
class TFormSLMessage : public MessageForm {
 public:
  explicit TFormSLMessage(QWidget* parent = nullptr);

 protected:
  void placeButtons(int widestBytes, int top) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPushButton* m_ok;
};

// The Yes/No box: accepted (QDialog::Accepted) only through "예" (the key Y
// or Alt+Y); "아니오" (N, Alt+N) and the close box reject it; Escape does
// nothing, unless setEscapeAnswersNo(true): then it presses "아니오".
class TFormSLMessageYN : public MessageForm {
 public:
  explicit TFormSLMessageYN(QWidget* parent = nullptr);

  void setEscapeAnswersNo(bool on) { m_escapeAnswersNo = on; }

 protected:
  void placeButtons(int widestBytes, int top) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPushButton* m_yes;
  QPushButton* m_no;
  bool m_escapeAnswersNo = false;
};
