// Where the call balloon stands, on one or two displays, and beside the
// strip's help balloon.
#include "callmark/window/balloon_place.h"
#include "callmark/window/call_balloon.h"
#include "callmark/window/tray_balloons.h"

#include <QGuiApplication>
#include <QScreen>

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

// A balloon shown where another stands already goes beyond it, away from
// the icon or the strip; where the work area leaves no room, over it.
TEST(BalloonPlaceTest, ASecondBalloonStandsBeyondTheFirstOrOverItWithoutRoom) {
  const BalloonScreen small{QRect(0, 0, 200, 100), QRect(0, 0, 200, 100)};
  const struct {
    const char* what;
    QRect icon;
    QList<BalloonScreen> screens;
    QRect apart;
    QRect expected;
  } cases[] = {
      {"icon in the panel: above the first", QRect(1200, 1000, 22, 22), {kFirst}, QRect(982, 926, 240, 60),
       QRect(982, 859, 240, 60)},
      {"icon at the top: below the first", QRect(2530, 4, 22, 22), {kFirst, kSecond}, QRect(2312, 34, 240, 60),
       QRect(2312, 102, 240, 60)},
      {"no icon: below the first", QRect(), {kFirst}, QRect(1032, 80, 240, 60), QRect(1032, 148, 240, 60)},
      {"the first elsewhere", QRect(), {kFirst}, QRect(0, 0, 240, 60), QRect(1032, 80, 240, 60)},
      {"no room for both", QRect(), {small}, QRect(8, 32, 184, 60), QRect(8, 32, 184, 60)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QRect place = balloonPlace(kBalloon, c.icon, c.screens, c.apart);
    EXPECT_EQ(place, c.expected) << place.x() << ',' << place.y() << ' ' << place.width() << 'x' << place.height();
  }
}

// The strip's help balloon (once it is hidden) and a call's (while the call
// window is minimised) never cover each other, whichever came first; where
// the screen has no room for both, the call's is the one shown.
TEST(TrayBalloonsTest, TheHelpAndACallNeverCoverEachOther) {
  const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
  const QString twoLines = QStringLiteral("031-777-1234\n김구직");
  // A caller's text as tall as the screen.
  const QString tall = (twoLines + u'\n').repeated(screenHeight / 20);
  const struct {
    const char* what;
    bool helpFirst;
    const QString& text;
    bool bothShown;
  } cases[] = {
      {"a call while the help stands", true, twoLines, true},
      {"the help while a call stands", false, twoLines, true},
      {"a call with no room beside the help", true, tall, false},
      {"the help with no room beside a call", false, tall, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TrayBalloons balloons;
    if (c.helpFirst) balloons.showHelp(QRect());
    balloons.showCall(QStringLiteral("전화가 왔습니다"), c.text, QRect());
    if (!c.helpFirst) balloons.showHelp(QRect());
    EXPECT_TRUE(balloons.call()->isVisible());
    EXPECT_EQ(balloons.call()->text(), c.text);
    EXPECT_EQ(balloons.help()->isVisible(), c.bothShown);
    if (balloons.help()->isVisible()) {
      EXPECT_FALSE(balloons.help()->geometry().intersects(balloons.call()->geometry()));
    }
  }
}

}  // namespace
