/*
 * The type test comes first because the cast is valid only for key events.
 */
#include "foundation/widgets/enter_press.h"

#include <QKeyEvent>

bool isEnterPress(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}
