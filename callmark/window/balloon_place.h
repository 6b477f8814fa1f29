#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// A screen as the balloon sees it: its whole geometry and its work area
// (without the panels).
struct BalloonScreen {
  QRect geometry;
  QRect workArea;
};

// Where the call balloon of size stands: beside the notification area's
// icon (icon, its geometry; null without one) when the icon lies on a
// screen, above it when the icon is in the lower half of that screen and
// below it otherwise; else at the top right of the primary screen's work
// area, below the strip. Either way the balloon is kept whole inside the
// work area of the screen it was placed on (cut to it when larger): an
// icon reported off every screen, as on some setups with two displays,
// never takes the balloon off the screen. screens: the primary first.
//
// apart: a balloon standing there already (null: none). The new one stands
// beyond it, away from the icon (or the strip), so that neither covers the
// other; where the work area leaves no room for that, the place found
// first, over it: the caller then lets one of the two go.
QRect balloonPlace(QSize size, QRect icon, const QList<BalloonScreen>& screens, QRect apart = QRect());
