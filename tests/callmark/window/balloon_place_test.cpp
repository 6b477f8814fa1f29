// Where the call balloon stands, on one or two displays.
#include "callmark/window/balloon_place.h"

#include <gtest/gtest.h>

namespace {

// Two displays of 1280x1024 side by side, a panel of 30 pixels at the
// foot of the first.
const BalloonScreen kFirst{QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 994)};
const BalloonScreen kSecond{QRect(1280, 0, 1280, 1024), QRect(1280, 0, 1280, 1024)};
const QSize kBalloon(240, 60);

TEST(BalloonPlaceTest, TheBalloonStandsBesideTheIconOrAtTheTopRightAndAlwaysInsideAWorkArea) {
  const struct {
    const char* what;
    QRect icon;
    QList<BalloonScreen> screens;
    QSize size;
    QRect expected;
  } cases[] = {
      {"no icon", QRect(), {kFirst, kSecond}, kBalloon, QRect(1032, 80, 240, 60)},
      {"icon in the first display's panel", QRect(1200, 1000, 22, 22), {kFirst, kSecond}, kBalloon,
       QRect(982, 926, 240, 60)},  // above the panel
      {"icon at the top of the second display", QRect(2530, 4, 22, 22), {kFirst, kSecond}, kBalloon,
       QRect(2312, 34, 240, 60)},
      {"icon at the foot of the second display", QRect(2530, 1000, 22, 22), {kFirst, kSecond}, kBalloon,
       QRect(2312, 933, 240, 60)},
      {"icon 915 pixels below every screen", QRect(1200, 1939, 22, 22), {kFirst, kSecond}, kBalloon,
       QRect(1032, 80, 240, 60)},
      {"icon left of every screen", QRect(-300, 10, 22, 22), {kFirst}, kBalloon, QRect(1032, 80, 240, 60)},
      {"a work area smaller than the balloon", QRect(), {{QRect(0, 0, 200, 100), QRect(0, 0, 200, 100)}}, kBalloon,
       QRect(8, 32, 184, 60)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QRect place = balloonPlace(c.size, c.icon, c.screens);
    EXPECT_EQ(place, c.expected) << place.x() << ',' << place.y() << ' ' << place.width() << 'x' << place.height();
    bool inside = false;
    for (const BalloonScreen& screen : c.screens) inside = inside || screen.workArea.contains(place);
    EXPECT_TRUE(inside);
  }
}

}  // namespace
