#include "callmark/window/balloon_place.h"

#include <algorithm>

namespace {

constexpr int kFromTop = 80;  // below the strip
constexpr int kMargin = 8;

// rect moved (and cut to its size) so that it lies inside area.
QRect clampedInto(QRect rect, const QRect& area) {
  rect.setSize(rect.size().boundedTo(area.size()));
  rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() + 1 - rect.width()));
  rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() + 1 - rect.height()));
  return rect;
}

}  // namespace

QRect balloonPlace(QSize size, QRect icon, const QList<BalloonScreen>& screens) {
  if (screens.isEmpty()) return QRect(QPoint(0, 0), size);
  const QPoint iconCentre = icon.center();
  for (const BalloonScreen& screen : screens) {
    if (icon.isNull() || !screen.geometry.contains(iconCentre)) continue;
    QRect beside(QPoint(icon.right() + 1 - size.width(), 0), size);
    if (iconCentre.y() > screen.geometry.center().y())
      beside.moveBottom(icon.top() - kMargin);
    else
      beside.moveTop(icon.bottom() + 1 + kMargin);
    return clampedInto(beside, screen.workArea.adjusted(kMargin, kMargin, -kMargin, -kMargin));
  }
  const QRect area = screens.first().workArea.adjusted(kMargin, 0, -kMargin, -kMargin);
  return clampedInto(QRect(QPoint(area.right() + 1 - size.width(), area.top() + kFromTop), size), area);
}
