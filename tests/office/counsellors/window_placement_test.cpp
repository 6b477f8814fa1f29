// Run under a window manager (with_window_manager.sh): a screen opened and
// closed five times comes back exactly where it was, and not a title bar
// higher each time.
#include "tests/office/counsellors/counsellor_fixture.h"
#include "office/counsellors/counsellor_screen.h"

#include <QGuiApplication>
#include <QTest>

namespace {

class WindowPlacementTest : public CounsellorTest {};

TEST_F(WindowPlacementTest, AScreenOpenedAndClosedFiveTimesStaysWhereItWas) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run through with_window_manager.sh";
  QList<QRect> opened;
  for (int i = 0; i < 5; ++i) {
    TFormIKDriver screen;
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QTest::qWait(300);  // the window manager's own moves have arrived
    opened.append(screen.geometry());
    screen.close();
  }
  EXPECT_EQ(opened.first().topLeft(), QPoint(2, 100)) << "the screen's own first place";
  for (int i = 1; i < 5; ++i) EXPECT_EQ(opened[i], opened.first()) << "opening " << i + 1;
}

}  // namespace
