// Run under a window manager (with_window_manager.sh): every screen
// callmark carries, opened from its strip on a new data folder with a few
// records, and every window their commands open (screen_walk.h).
#include "callmark/window/strip_window.h"
#include "shell/start/data_folder_start.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/shell/walk/known_walk_faults.h"
#include "tests/support/screen_walk.h"
#include "tests/support/url_catcher.h"
#include "tests/support/walk_records.h"
#include "tests/support/window_manager_view.h"

#include <QElapsedTimer>
#include <QTest>

#include <iostream>

namespace {

// The commands the walk does not run in callmark's screens: they reach a
// peer, print on paper or end the program.
const QList<WalkSkip> kCallmarkSkips = {
    {QStringLiteral("*"), QStringLiteral("종료"), QStringLiteral("ends the program")},
};

class CallmarkWalkTest : public ProgramFolderTest {};

TEST_F(CallmarkWalkTest, EveryScreenAndEveryWindowItsCommandsOpen) {
  ASSERT_TRUE(window_manager::available()) << "run through with_window_manager.sh";
  {
    ScriptedMessageBoxes makeDataFolder(true);
    prepareDataFolderAtStart();
  }
  ASSERT_NO_FATAL_FAILURE(addWalkRecords(home()));
  UrlCatcher browser;

  TFormMainCallmark strip;
  {
    // The start-up's own notices (no caller-ID line set up) are not walked.
    ScriptedMessageBoxes startUp;
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&strip));
    QTest::qWait(200);
  }

  ScreenWalk walk(&strip, kCallmarkSkips);
  walk.setScreenshotFolder(qEnvironmentVariable("PLACEON_WALK_SCREENSHOTS"));
  walk.setTrace(qEnvironmentVariableIsSet("PLACEON_WALK_VERBOSE"));
  walk.setKnownFaults(knownWalkFaults());
  // PLACEON_WALK_ONLY: a pattern the names of the screens to walk match.
  const QRegularExpression only(qEnvironmentVariable("PLACEON_WALK_ONLY"));
  QElapsedTimer clock;
  clock.start();
  int index = 0;
  for (const QString& screen : strip.screens().created()) {
    if (!screen.contains(only) || !inWalkPart(index++)) continue;
    walk.walk({screen, [&strip, screen] { strip.screens().show(screen); },
               [&strip, screen] { return strip.screens().screen(screen); }});
  }
  std::cout << "walked " << walk.commandsRun().size() << " commands of callmark in " << clock.elapsed() / 1000
            << " s\n";
  for (const QString& skipped : walk.commandsSkipped()) std::cout << "skipped " << skipped.toStdString() << '\n';
  for (const QString& large : walk.windowsLargerThanTheScreen())
    std::cout << "larger than the screen: " << large.toStdString() << '\n';
  for (const QString& known : walk.knownFaults()) std::cout << "known: " << known.toStdString() << '\n';
  EXPECT_TRUE(walk.findings().isEmpty()) << walk.findings().size() << " faults:\n"
                                         << describeFindings(walk.findings()).toStdString();
}

}  // namespace
