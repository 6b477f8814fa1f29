/*
 * Leaves plain Tab to Qt's focus movement and handles only Ctrl+Tab.
 */
#include "foundation/widgets/memo_edit.h"

#include <QKeyEvent>

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

void MemoEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
    if (!isReadOnly()) insertPlainText(QStringLiteral("\t"));
    // Accepted even when read-only, so the key goes no further.
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}
