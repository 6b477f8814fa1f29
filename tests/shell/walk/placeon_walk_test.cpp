// Run under a window manager (with_window_manager.sh): every screen and
// dialog of placeon, opened from its main window on a new data folder with
// a few records, and every window their commands open (screen_walk.h),
// with callmark running beside it: a call arrives while each dialog is
// open, and the dialog stays above callmark's call window with the
// keyboard.
#include "shell/registry/screen_registry.h"
#include "shell/start/data_folder_start.h"
#include "shell/window/main_commands.h"
#include "shell/window/main_window.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/screen_walk.h"
#include "tests/support/url_catcher.h"
#include "tests/support/walk_records.h"
#include "tests/callmark/callmark_pc_process.h"
#include "tests/shell/walk/known_walk_faults.h"
#include "tests/support/window_manager_view.h"
#include "foundation/widgets/message_boxes.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <iostream>

namespace {

// The commands the walk does not run: they reach a peer, print on paper
// or end the program.
const QList<WalkSkip> kPlaceonSkips = {
    {QStringLiteral("*"), QStringLiteral("종료"), QStringLiteral("ends the program")},
    {QStringLiteral("*"), QStringLiteral("SMTP 메일전송"), QStringLiteral("sends the mail to the mail server")},
    {QStringLiteral("*"), QStringLiteral("보내기 테스트"), QStringLiteral("sends a test message to the mail server")},
    {QStringLiteral("*"), QStringLiteral("SRP350"), QStringLiteral("prints on the receipt printer's paper")},
    {QStringLiteral("*"), QStringLiteral("승인취소"), QStringLiteral("asks the approval service to cancel")},
};

class PlaceonWalkTest : public ProgramFolderTest {};

// callmark beside placeon on the display, its call window up and staying on
// top: dialogCheck() takes a call there while a dialog of placeon is open,
// and finds a fault when the call window then stands above the dialog or
// the dialog lost the keyboard.
class CallmarkBeside {
 public:
  explicit CallmarkBeside(const QString& home) : m_pc(home, false, {}, {}, true) {
    m_pc.answer();
    m_callWindow = m_pc.ask("window").toULongLong(nullptr, 16);
  }

  QString dialogCheck(QWidget* dialog) {
    m_pc.run(QStringLiteral("call 031909%1 10:00").arg(++m_calls, 4, 10, QChar(u'0')).toLatin1());
    const WId shown = dialog->internalWinId();
    if (QTest::qWaitFor([&] { return window_manager::isAbove(shown, m_callWindow) && window_manager::activeWindow() == shown; },
                        2000))
      return QString();
    return window_manager::activeWindow() != shown ? QStringLiteral("loses the keyboard to a call of callmark beside it")
                                                   : QStringLiteral("goes under callmark's call window as a call arrives");
  }

 private:
  CallmarkPc m_pc;
  WId m_callWindow = 0;
  int m_calls = 0;
};

TEST_F(PlaceonWalkTest, EveryScreenAndEveryWindowItsCommandsOpen) {
  ASSERT_TRUE(window_manager::available()) << "run through with_window_manager.sh";
  {
    ScriptedMessageBoxes makeDataFolder(true);
    prepareDataFolderAtStart();
  }
  ASSERT_NO_FATAL_FAILURE(addWalkRecords(home()));
  UrlCatcher browser;

  CallmarkBeside callmark(root() + QStringLiteral("/callmark/"));
  TFormMainIK main;
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

  ScreenWalk walk(&main, kPlaceonSkips);
  walk.setDialogCheck([&callmark](QWidget* dialog) { return callmark.dialogCheck(dialog); });
  walk.setScreenshotFolder(qEnvironmentVariable("PLACEON_WALK_SCREENSHOTS"));
  walk.setTrace(qEnvironmentVariableIsSet("PLACEON_WALK_VERBOSE"));
  walk.setKnownFaults(knownWalkFaults());
  // PLACEON_WALK_ONLY: a pattern the names of the screens to walk match.
  const QRegularExpression only(qEnvironmentVariable("PLACEON_WALK_ONLY"));
  QElapsedTimer clock;
  clock.start();
  QSet<QString> shownByMenu;
  int index = 0;
  for (const MainCommand& command : mainCommands()) {
    if (command.action == CommandAction::Show) shownByMenu.insert(command.target);
    if (command.action == CommandAction::Routine && command.target != routine::kAbout) continue;
    QAction* action = main.componentAction(command.component);
    if (!action || !action->isEnabled()) continue;
    const QString name = command.component + QStringLiteral(" -> ") + command.target;
    if (!name.contains(only) || !inWalkPart(index++)) continue;
    walk.walk({name, [action] { action->trigger(); },
               [&main, command]() -> QWidget* {
                 return command.action == CommandAction::Show ? main.screens().screen(command.target)
                                                              : QApplication::activeModalWidget();
               }});
  }
  // The screens no menu item shows, which other screens open.
  for (const QString& screen : main.screens().created()) {
    if (shownByMenu.contains(screen) || !screen.contains(only) || !inWalkPart(index++)) continue;
    walk.walk({screen, [&main, screen] { main.screens().show(screen, QString(), main); },
               [&main, screen] { return main.screens().screen(screen); }});
  }
  std::cout << "walked " << walk.commandsRun().size() << " commands in " << clock.elapsed() / 1000 << " s\n";
  for (const QString& skipped : walk.commandsSkipped()) std::cout << "skipped " << skipped.toStdString() << '\n';
  for (const QString& large : walk.windowsLargerThanTheScreen())
    std::cout << "larger than the screen: " << large.toStdString() << '\n';
  for (const QString& known : walk.knownFaults()) std::cout << "known: " << known.toStdString() << '\n';
  EXPECT_TRUE(walk.findings().isEmpty()) << walk.findings().size() << " faults:\n"
                                         << describeFindings(walk.findings()).toStdString();
}

// A box opened from the main window while the SMS window, which stays on
// top, stands over it (the settle screen, after a send) opens above the
// SMS window with the keyboard.
TEST_F(PlaceonWalkTest, ABoxOpenedAfterTheSmsWindowStandsAboveIt) {
  if (!inWalkPart(0)) GTEST_SKIP() << "run by the walk's first part";
  ASSERT_TRUE(window_manager::available()) << "run through with_window_manager.sh";
  {
    ScriptedMessageBoxes makeDataFolder(true);
    prepareDataFolderAtStart();
  }
  TFormMainIK main;
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  ScriptedMessageBoxes boxes;  // the SMS window's login finds no provider set
  main.runCommand(QStringLiteral("MenuSLArreo"));
  QWidget* sms = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) sms = window;
  ASSERT_NE(sms, nullptr) << "no SMS window opened";
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_manager::isAbove(sms->winId(), main.winId()); }, 5000));
  // Asked again until it holds: on a loaded machine the window manager may
  // take the SMS window's mapping as newer than the first request.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        main.activateWindow();
        return window_manager::activeWindow() == main.winId();
      },
      5000));

  QString seen = QStringLiteral("no box opened");
  QTimer::singleShot(0, &main, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    if (!QTest::qWaitFor([&] { return window_manager::isAbove(box->winId(), sms->winId()); }, 5000))
      seen = QStringLiteral("the box opened under the SMS window");
    else if (!QTest::qWaitFor([&] { return window_manager::activeWindow() == box->winId(); }, 5000))
      seen = QStringLiteral("the box opened without the keyboard");
    else
      seen.clear();
    box->close();
  });
  main.runCommand(QStringLiteral("MenuRequests"));
  EXPECT_TRUE(seen.isEmpty()) << seen.toStdString();
  sms->close();
}

}  // namespace
