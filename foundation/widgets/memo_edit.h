#pragma once

#include <QPlainTextEdit>

// The memo box of the record screens: a plain-text edit that a user tabbing
// through the fields passes through. Tab and Shift+Tab move the focus to the
// next and the previous field; Ctrl+Tab types a tab character where one is
// wanted (nothing while the box is read-only).
//
// User-interface thread only.
class MemoEdit : public QPlainTextEdit {
 public:
  explicit MemoEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
