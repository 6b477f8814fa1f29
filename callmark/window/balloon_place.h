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
QRect balloonPlace(QSize size, QRect icon, const QList<BalloonScreen>& screens);
