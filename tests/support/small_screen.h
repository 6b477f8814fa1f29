#pragma once

// Windows looked at on the smallest screen the programs are made for,
// 800x600, offscreen: a window's tests run there when the test binary is
// started on such a screen (QT_QPA_PLATFORM=offscreen:configfile=
// tests/support/offscreen_800x600.json, as each library's small-screen
// test entry starts it). On another screen they are skipped.

#include "foundation/widgets/dialog_owner.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

// Skips the test unless the screen is 800x600; installs the program's rule
// for windows (a window larger than the screen gets its content in a
// scroll area), as the program does.
#define SKIP_UNLESS_ON_A_SMALL_SCREEN()                                                            \
  do {                                                                                             \
    if (QGuiApplication::primaryScreen()->geometry().size() != QSize(800, 600))                    \
      GTEST_SKIP() << "looks at a window on an 800x600 screen: run by the small-screen test entry"; \
    installDialogOwnership(qApp);                                                                  \
  } while (false)

// Whether the part `rect` of widget (in widget's coordinates; its whole
// rectangle when null) is shown whole: inside its window and inside the
// view of every scroll area it stands in, a window's content and the
// widget's own view alike.
inline testing::AssertionResult shownWhole(const QWidget* widget, QRect rect = {}) {
  if (rect.isNull()) rect = widget->rect();
  const QWidget* window = widget->window();
  const QRect inWindow(widget->mapTo(window, rect.topLeft()), rect.size());
  if (!window->rect().contains(inWindow))
    return testing::AssertionFailure() << "outside its window";
  for (const QWidget* above = widget; above && above != window; above = above->parentWidget()) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(above->parentWidget());
    if (!area || area->viewport() != above) continue;
    const QRect inView(widget->mapTo(above, rect.topLeft()), rect.size());
    if (!above->rect().contains(inView))
      return testing::AssertionFailure() << "cut by the view of " << area->metaObject()->className() << ": "
                                         << inView.left() << ',' << inView.top() << ' ' << inView.width() << 'x'
                                         << inView.height() << " in " << above->width() << 'x' << above->height();
  }
  return testing::AssertionSuccess();
}
