#include "foundation/widgets/news_windows.h"

#include "platform/windowing/desktop_windows.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <algorithm>

namespace {

// How a news window may stand beside the window the user types in.
enum class Beside {
  Above,       // raised as any news: that window is no dialog in use (or none has the keyboard)
  Under,       // under it: a dialog in use that stays on top too, or another program's window on top
  NotShown,    // neither: a dialog in use under every window on top, which this one would cover
};

Beside besideWindowInUse(const QWidget* window) {
  const WId inUse = windowing::keyboardWindow();
  if (inUse == 0 || inUse == window->internalWinId()) return Beside::Above;
  bool dialog = false;
  if (windowing::isOwnWindow(inUse)) {
    const QWidgetList own = QApplication::topLevelWidgets();
    const auto found = std::find_if(own.cbegin(), own.cend(), [inUse](const QWidget* widget) {
      return widget->isVisible() && widget->internalWinId() == inUse;
    });
    dialog = found != own.cend() && (qobject_cast<const QDialog*>(*found) || (*found)->isModal());
  } else {
    // Another program's window on top is not covered either: the user
    // types in it.
    if (windowing::staysAbove(inUse)) return Beside::Under;
    dialog = windowing::isDialog(inUse);
  }
  if (!dialog) return Beside::Above;
  if (windowing::staysAbove(inUse)) return Beside::Under;
  return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? Beside::NotShown : Beside::Above;
}

}  // namespace

bool showWithoutKeyboard(QWidget* window) {
  const Beside beside = besideWindowInUse(window);
  if (beside == Beside::NotShown) return window->isVisible() && !window->isMinimized();
  window->setAttribute(Qt::WA_ShowWithoutActivating);
  // A window manager gives the keyboard to an icon it maps again
  // (openbox activates it): a minimised window is withdrawn and shown
  // afresh instead, which it maps without the keyboard.
  if (window->isMinimized()) {
    window->hide();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  }
  if (!window->isVisible()) window->show();
  // It goes under such a window, to the bottom of its own layer: a window
  // that stays on top still stands above every ordinary window there.
  if (beside == Beside::Under)
    window->lower();
  else
    window->raise();
  return true;
}
