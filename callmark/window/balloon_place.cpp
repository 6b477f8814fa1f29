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

// A balloon's first place, the work area it stays in, and the way it
// leaves the icon (or the strip): upwards or downwards.
struct FirstPlace {
  QRect place;
  QRect area;
  bool upwards = false;
};

FirstPlace firstPlace(QSize size, QRect icon, const QList<BalloonScreen>& screens) {
  const QPoint iconCentre = icon.center();
  for (const BalloonScreen& screen : screens) {
    if (icon.isNull() || !screen.geometry.contains(iconCentre)) continue;
    const QRect area = screen.workArea.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    QRect beside(QPoint(icon.right() + 1 - size.width(), 0), size);
    const bool upwards = iconCentre.y() > screen.geometry.center().y();
    if (upwards)
      beside.moveBottom(icon.top() - kMargin);
    else
      beside.moveTop(icon.bottom() + 1 + kMargin);
    return {clampedInto(beside, area), area, upwards};
  }
  const QRect area = screens.first().workArea.adjusted(kMargin, 0, -kMargin, -kMargin);
  return {clampedInto(QRect(QPoint(area.right() + 1 - size.width(), area.top() + kFromTop), size), area), area,
          false};
}

}  // namespace

QRect balloonPlace(QSize size, QRect icon, const QList<BalloonScreen>& screens, QRect apart) {
  if (screens.isEmpty()) return QRect(QPoint(0, 0), size);
  const FirstPlace first = firstPlace(size, icon, screens);
  if (apart.isNull() || !first.place.intersects(apart)) return first.place;
  QRect beyond = first.place;
  if (first.upwards)
    beyond.moveBottom(apart.top() - kMargin);
  else
    beyond.moveTop(apart.bottom() + 1 + kMargin);
  return first.area.contains(beyond) ? beyond : first.place;
}
