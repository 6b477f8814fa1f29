#include "forms/form_memory.h"

#include "forms/form_memory_store.h"
#include "ini/ini_file.h"
#include "settings/settings.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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
};

bool isResizable(const QWidget* form) { return form->minimumSize() != form->maximumSize(); }

// The stored value of key, or fallback when it is not stored.
int storedValue(const QString& file, const QString& section, const QString& key, int fallback) {
  const QString text = ini::readValue(file, section, key, kNotStored);
  return text == kNotStored ? fallback : form_memory::storedInt(text, fallback);
}

Bounds storedBounds(const QWidget* form, const QString& key, int top, int left) {
  const QString folder = perPcSettingsFolder();
  if (!QFileInfo(folder).isDir()) return {top, left, form->height(), form->width()};
  const QString file = folder + u'/' + kPositionFile;
  return {storedValue(file, key, QStringLiteral("TOP"), top), storedValue(file, key, QStringLiteral("LEFT"), left),
          storedValue(file, key, QStringLiteral("HEIGHT"), 640),
          storedValue(file, key, QStringLiteral("WIDTH"), 1022)};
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
  // The client area, never the frame: a window not yet framed by the window
  // manager has no frame to go by, so each opening would shift it by the
  // title bar's height.
  form->setGeometry(QRect(corner, size));
  return true;
}

bool xWritePosition(QWidget* form, const QString& key, int top, int left) {
  // The frame's corner passed in, moved by the frame's own margins to the
  // client area's: what xReadPosition restores.
  const QPoint margin = form->geometry().topLeft() - form->pos();
  const QString file = form_memory::settingsFile(kPositionFile);
  ini::writeValue(file, key, QStringLiteral("TOP"), QString::number(top + margin.y()));
  ini::writeValue(file, key, QStringLiteral("LEFT"), QString::number(left + margin.x()));
  ini::writeValue(file, key, QStringLiteral("HEIGHT"), QString::number(form->height()));
  ini::writeValue(file, key, QStringLiteral("WIDTH"), QString::number(form->width()));
  return true;
}
