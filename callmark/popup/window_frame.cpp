#include "callmark/popup/window_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

QMargins expectedFrameMargins(const QWidget* window) {
  if (const QWindow* own = window->windowHandle(); own && !own->frameMargins().isNull()) return own->frameMargins();
  for (const QWindow* other : QGuiApplication::topLevelWindows())
    if (other->isVisible() && other->type() == Qt::Window && !other->frameMargins().isNull())
      return other->frameMargins();
  return QMargins();
}
