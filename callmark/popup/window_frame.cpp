/*
 * Places windows by their outer frame, although a window manager's margins become known only after
 * showing. keepInsideWorkArea therefore clamps twice: at once with the margins
 * expectedFrameMargins can find, then, through the timer of fitOnceFramed, with the window's own
 * if the frame still reaches past the work area.
 */
#include "callmark/popup/window_frame.h"

#include "callmark/popup/big_window_settings.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

QMargins expectedFrameMargins(const QWidget* window) {
  if (const QWindow* own = window->windowHandle(); own && !own->frameMargins().isNull()) return own->frameMargins();
  for (const QWindow* other : QGuiApplication::topLevelWindows())
    if (other->isVisible() && other->type() == Qt::Window && !other->frameMargins().isNull())
      return other->frameMargins();
  return QMargins();
}

void fitOnceFramed(QWidget* window, std::function<void()> fit) {
  constexpr int kCheckMs = 50;
  constexpr int kChecks = 40;
  auto* check = new QTimer(window);
  check->setInterval(kCheckMs);
  QObject::connect(check, &QTimer::timeout, window, [window, check, fit = std::move(fit), checks = 0]() mutable {
    const bool framed = window->windowHandle() && !window->windowHandle()->frameMargins().isNull();
    // The fortieth unframed tick goes on as well (40 × 50 ms = 2 s), so the timer ends even where
    // no frame ever comes.
    if (!framed && ++checks < kChecks) return;
    check->deleteLater();
    check->stop();
    const QScreen* screen = window->screen();
    if (window->isVisible() && screen && !screen->availableGeometry().contains(window->frameGeometry())) fit();
  });
  check->start();
}

QRect insideWorkArea(const QWidget* window, QSize size) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return QRect(window->geometry().topLeft(), size);
  const QMargins frame = expectedFrameMargins(window);
  // geometry() starts at the client area, so the margins lead back to the frame's corner: a client
  // at (100, 100) with 4 left and 30 top gives (96, 70).
  const QRect wanted(window->geometry().topLeft() - QPoint(frame.left(), frame.top()), size);
  return clampToScreen(wanted, screen->availableGeometry(), frame);
}

void keepInsideWorkArea(QWidget* window) {
  window->setGeometry(insideWorkArea(window, window->size()));
  fitOnceFramed(window, [window] { window->setGeometry(insideWorkArea(window, window->size())); });
}
