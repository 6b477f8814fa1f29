#pragma once

#include <QPointer>
#include <QWidget>

// Saving by a key (F12) or a button that takes no focus moves no focus, so
// the box being typed in would never be told it was left: what a form does
// when a box is left (a line's amount from its price, a telephone's dashes,
// a number box's format) would not have run on what is saved. A form's save
// leaves that box first, as Tab would leave it. User-interface thread only.
class TypingBoxLeaving {
 public:
  // Leaves the box that has the focus in window, if any: a masked box whose
  // required places are not all filled keeps the focus (and says so), and
  // mayGoOn() is false then. Then checks every amount box of window
  // (TxEdit::setAmountLimit), typed in or computed: the first whose value
  // passes its limit is refused with the limit named (xShowMsg) and takes
  // the focus, and mayGoOn() is false.
  explicit TypingBoxLeaving(QWidget* window);
  TypingBoxLeaving(const TypingBoxLeaving&) = delete;
  TypingBoxLeaving& operator=(const TypingBoxLeaving&) = delete;

  bool mayGoOn() const { return m_mayGoOn; }
  // A save refused after the box was left: typing goes on where it was,
  // unless the refusal put the focus elsewhere.
  void returnFocus();

 private:
  QPointer<QWidget> m_typing;
  bool m_mayGoOn = true;
};
