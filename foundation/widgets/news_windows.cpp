#include "foundation/widgets/news_windows.h"

#include <QWidget>

void showWithoutKeyboard(QWidget* window) {
  window->setAttribute(Qt::WA_ShowWithoutActivating);
  // A window manager gives the keyboard to an icon it maps again
  // (openbox activates it): a minimised window is withdrawn and shown
  // afresh instead, which it maps without the keyboard.
  if (window->isMinimized()) {
    window->hide();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  }
  if (!window->isVisible()) window->show();
  window->raise();
}
