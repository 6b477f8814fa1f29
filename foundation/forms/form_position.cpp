#include "foundation/forms/form_memory.h"

#include "foundation/forms/form_memory_store.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"

#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

const QString kPositionFile = QStringLiteral("SLPOSITION.INI");
const QString kNotStored = QStringLiteral("xxx");
// The part of a window's corner that must lie on a screen: enough of the
// title bar to grab it.
constexpr int kGripWidth = 10;
constexpr int kGripHeight = 40;

struct Bounds {
  int top;
  int left;
  int height;
  int width;
  bool firstOpening;  // nothing stored for the form yet
};

bool isResizable(const QWidget* form) { return form->minimumSize() != form->maximumSize(); }

bool isDialogForm(const QWidget* form) { return qobject_cast<const QDialog*>(form) || form->windowType() == Qt::Dialog; }

// The stored value of key, or nothing when it is not stored.
std::optional<int> storedValue(const QString& file, const QString& section, const QString& key) {
  const QString text = ini::readValue(file, section, key, kNotStored);
  if (text == kNotStored) return std::nullopt;
  constexpr int kUnreadable = std::numeric_limits<int>::min();
  const int value = form_memory::storedInt(text, kUnreadable);
  return value == kUnreadable ? std::nullopt : std::optional<int>(value);
}

Bounds storedBounds(const QWidget* form, const QString& key, int top, int left) {
  const QString folder = perPcSettingsFolder();
  if (!QFileInfo(folder).isDir()) return {top, left, form->height(), form->width(), false};
  const QString file = folder + u'/' + kPositionFile;
  const std::optional<int> storedTop = storedValue(file, key, QStringLiteral("TOP"));
  const std::optional<int> storedLeft = storedValue(file, key, QStringLiteral("LEFT"));
  const std::optional<int> storedHeight = storedValue(file, key, QStringLiteral("HEIGHT"));
  const std::optional<int> storedWidth = storedValue(file, key, QStringLiteral("WIDTH"));
  return {storedTop.value_or(top), storedLeft.value_or(left), storedHeight.value_or(640), storedWidth.value_or(1022),
          !storedTop && !storedLeft && !storedHeight && !storedWidth};
}

// A window the free area of its screen cannot hold, from its corner, first
// moves its corner in (up and left) keeping its size, and only a size the
// free area cannot hold at all shrinks to it: a default meant for a larger
// screen, or a size stored on one. A window that fits stays as it is.
QRect fittedToScreen(QRect window, QSize minimum) {
  const QScreen* screen = QGuiApplication::screenAt(window.topLeft());
  if (screen == nullptr) return window;
  const QRect free = screen->availableGeometry();
  window.moveLeft(std::max(free.left(), std::min(window.left(), free.right() + 1 - window.width())));
  window.moveTop(std::max(free.top(), std::min(window.top(), free.bottom() + 1 - window.height())));
  // Moved as far as the free area's corner, what still reaches past its
  // far edge is more than the area holds.
  window.setSize(window.size().boundedTo(free.size()).expandedTo(minimum));
  return window;
}

qint64 squaredDistance(QPoint point, const QRect& rect) {
  const qint64 dx = std::max({qint64(rect.left()) - point.x(), qint64(0), qint64(point.x()) - rect.right()});
  const qint64 dy = std::max({qint64(rect.top()) - point.y(), qint64(0), qint64(point.y()) - rect.bottom()});
  return dx * dx + dy * dy;
}

// The start of an axis brought back onto [low, low + size).
int onAxis(int start, int low, int size, int grip, int reset) {
  if (qint64(start) + grip > qint64(low) + size) start = low + reset;
  return std::max(start, low);
}

}  // namespace

QPoint bringOntoScreens(QPoint topLeft, const QList<QRect>& screens) {
  const QRect grip(topLeft, QSize(kGripWidth, kGripHeight));
  if (screens.isEmpty()) return {std::max(topLeft.x(), 0), std::max(topLeft.y(), 0)};
  for (const QRect& screen : screens)
    if (screen.contains(grip)) return topLeft;
  const QRect nearest = *std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
    return squaredDistance(topLeft, a) < squaredDistance(topLeft, b);
  });
  return {onAxis(topLeft.x(), nearest.left(), nearest.width(), kGripWidth, 10),
          onAxis(topLeft.y(), nearest.top(), nearest.height(), kGripHeight, 100)};
}

bool xReadPosition(QWidget* form, const QString& key, int top, int left) {
  const Bounds bounds = storedBounds(form, key, top, left);
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens.append(screen->geometry());
  const QPoint corner = bringOntoScreens(QPoint(bounds.left, bounds.top), screens);
  // A stored or default size is a minimum no smaller than the layout needs.
  QSize size = QSize(bounds.width, bounds.height).expandedTo(form->minimumSizeHint());
  if (!isResizable(form)) {
    // The size showing would give it, which placing it must not freeze.
    if (!form->testAttribute(Qt::WA_Resized)) form->adjustSize();
    size = form->size();
  }
  if (isResizable(form) && bounds.firstOpening && isDialogForm(form)) {
    // The default size is a screen's: a dialog opens first at the size it
    // gave itself (a register's grid), or, having given itself none, at the
    // size its content needs.
    if (!form->testAttribute(Qt::WA_Resized)) form->adjustSize();
    size = form->size().expandedTo(form->minimumSizeHint());
  }
  QRect window(corner, size);
  if (isResizable(form)) window = fittedToScreen(window, form->minimumSizeHint());
  // The client area, never the frame: a window not yet framed by the window
  // manager has no frame to go by, so each opening would shift it by the
  // title bar's height.
  form->setGeometry(window);
  return true;
}

bool xWritePosition(QWidget* form, const QString& key) {
  // The client area's corner, as xReadPosition restores it; the frame's
  // corner would bring the window back lower by the title bar's height.
  const QRect client = form->geometry();
  const QString file = form_memory::settingsFile(kPositionFile);
  ini::writeValue(file, key, QStringLiteral("TOP"), QString::number(client.top()));
  ini::writeValue(file, key, QStringLiteral("LEFT"), QString::number(client.left()));
  ini::writeValue(file, key, QStringLiteral("HEIGHT"), QString::number(client.height()));
  ini::writeValue(file, key, QStringLiteral("WIDTH"), QString::number(client.width()));
  return true;
}
