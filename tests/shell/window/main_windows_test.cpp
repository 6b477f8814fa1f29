#include "shell/window/main_window.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Shows the window, closes it from the event loop and returns what the
// loop returned: a window that closes cleanly ends the program with 0.
int showAndClose(QMainWindow& window) {
  window.show();
  QTimer::singleShot(0, &window, &QWidget::close);
  return QApplication::exec();
}

TEST(MainWindows, PlaceonShowsItsTitleAndClosesCleanly) {
  TFormMainIK window;
  EXPECT_EQ(window.windowTitle(), QStringLiteral("구인구직관리"));
  EXPECT_EQ(showAndClose(window), 0);
}

}  // namespace
