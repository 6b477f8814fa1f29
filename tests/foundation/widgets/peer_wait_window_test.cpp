#include "foundation/widgets/peer_wait_window.h"

#include "platform/failure.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

bool waitWindowShown() {
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == u"PeerWaitWindow" && window->isVisible()) return true;
  return false;
}

// The call runs off the user-interface thread; what it throws comes back
// whole; a quick call never shows the window, a slow one does until it ends.
TEST(PeerWaitWindow, RunsTheCallElsewhereAndBringsBackWhatItThrew) {
  QThread* ranOn = nullptr;
  try {
    waitForPeerWithWindow(QStringLiteral("시험"), [&](const net::StopFlag&) {
      ranOn = QThread::currentThread();
      throw Failure(Failure::Kind::IoError, QStringLiteral("서버가 응답하지 않습니다"));
    });
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.text(), QStringLiteral("서버가 응답하지 않습니다"));
  }
  EXPECT_NE(ranOn, nullptr);
  EXPECT_NE(ranOn, qApp->thread());
  EXPECT_FALSE(waitWindowShown());

  // Seen from a timer of the waiting loop.
  bool shownWhileWaiting = false;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] { shownWhileWaiting = shownWhileWaiting || waitWindowShown(); });
  probe.start(50);
  waitForPeerWithWindow(QStringLiteral("시험"), [&](const net::StopFlag& stop) {
    for (int i = 0; i < 30 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  EXPECT_TRUE(shownWhileWaiting);
  EXPECT_FALSE(waitWindowShown());
}

// A slow wait the program does unasked shows no window while the loop
// still runs (a timer's work goes on); once the scope has ended, the next
// slow wait shows its window again.
TEST(PeerWaitWindow, AWaitInTheBackgroundShowsNoWindowAndKeepsTheLoopRunning) {
  struct Case {
    const char* name;
    bool background;
    bool shown;
  };
  for (const Case& c : {Case{"in the background", true, false}, Case{"after the background", false, true}}) {
    SCOPED_TRACE(c.name);
    std::optional<BackgroundPeerWaits> scope;
    if (c.background) scope.emplace();
    bool shown = false;
    int ticks = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      ++ticks;
      shown = shown || waitWindowShown();
    });
    probe.start(50);
    waitForPeerWithWindow(QStringLiteral("시험"), [](const net::StopFlag& stop) {
      for (int i = 0; i < 16 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    EXPECT_EQ(shown, c.shown);
    EXPECT_GT(ticks, 3);
  }
}

}  // namespace
