// Run under a window manager (with_window_manager.sh): every kind of dialog,
// opened from a stay-on-top screen, opens above that screen with the
// keyboard, and gives the keyboard back to the screen when it closes.
#include "foundation/widgets/dialog_owner.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/support/small_screen.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QShowEvent>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// A property of the root window, as the window manager keeps it: the
// window ids it lists, in its order.
QList<WId> rootWindows(const char* property) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(property)});
  xprop.waitForFinished(5000);
  QList<WId> ids;
  const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
  for (const QRegularExpressionMatch& match : QRegularExpression(QStringLiteral("0x[0-9a-f]+")).globalMatch(out))
    ids.append(match.captured().toULongLong(nullptr, 16));
  return ids;
}

WId keyboardWindow() {
  const QList<WId> active = rootWindows("_NET_ACTIVE_WINDOW");
  return active.isEmpty() ? 0 : active.first();
}

// The window manager's states of window, by name.
QString windowStates(WId window) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")});
  xprop.waitForFinished(5000);
  return QString::fromLatin1(xprop.readAllStandardOutput());
}

// Whether upper stands above lower in the window manager's stacking order.
bool isAbove(WId upper, WId lower) {
  const QList<WId> stacking = rootWindows("_NET_CLIENT_LIST_STACKING");
  return stacking.contains(lower) && stacking.indexOf(upper) > stacking.indexOf(lower);
}

// What was seen of a dialog while it was open.
struct Seen {
  bool shown = false;
  bool above = false;
  bool hasKeyboard = false;
};

// Watches, from inside the dialog's own event loop, for the modal window
// that open() shows; notes where the window manager put it, then closes it.
Seen openAndLook(QWidget* screen, const std::function<void()>& open) {
  Seen seen;
  QTimer poll;
  QElapsedTimer waited;
  waited.start();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible()) {
      if (waited.elapsed() > 5000) poll.stop();
      return;
    }
    poll.stop();
    seen.shown = true;
    // The window manager's focus and stacking arrive in their own time: a
    // dialog opened behind its screen stays there, one above it gets there.
    const auto look = [&] {
      const QList<WId> stacking = rootWindows("_NET_CLIENT_LIST_STACKING");
      seen.above = stacking.indexOf(dialog->winId()) > stacking.indexOf(screen->winId());
      seen.hasKeyboard = keyboardWindow() == dialog->winId();
    };
    QElapsedTimer settling;
    settling.start();
    for (look(); !(seen.above && seen.hasKeyboard) && settling.elapsed() < 5000; look()) QTest::qWait(100);
    if (auto* box = qobject_cast<QDialog*>(dialog))
      box->reject();
    else
      dialog->close();
  });
  poll.start(50);
  open();
  return seen;
}

struct DialogKind {
  const char* name;
  std::function<void(QWidget* mainWindow)> open;
};

const DialogKind kKinds[] = {
    {"a dialog made with the main window as its parent",
     [](QWidget* mainWindow) {
       QDialog dialog(mainWindow);
       dialog.resize(200, 100);
       dialog.exec();
     }},
    {"a dialog without a parent",
     [](QWidget*) {
       QDialog dialog;
       dialog.resize(200, 100);
       dialog.exec();
     }},
    {"a modal window that is no dialog",
     [](QWidget* mainWindow) {
       QWidget window(mainWindow, Qt::Window);
       window.resize(200, 100);
       window.setWindowModality(Qt::ApplicationModal);
       window.show();
       EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 15000)) << "the window was not closed";
     }},
    {"the OK box", [](QWidget*) { xShowMsg(QStringLiteral("확인")); }},
    {"the Yes/No box", [](QWidget*) { xAsk(QStringLiteral("계속하시겠습니까 ?")); }},
    {"a print preview",
     [](QWidget* mainWindow) {
       QPrinter printer;
       QPrintPreviewDialog preview(&printer, mainWindow);
       preview.exec();
     }},
    {"a file dialog",
     [](QWidget* mainWindow) {
       QFileDialog::getOpenFileName(mainWindow, QStringLiteral("열기"), QString(), QString(), nullptr,
                                    QFileDialog::DontUseNativeDialog);
     }},
};

class DialogOwnerTest : public ::testing::TestWithParam<DialogKind> {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run through with_window_manager.sh";
    installDialogOwnership(qApp);
  }
};

TEST_P(DialogOwnerTest, OpensAboveAStayOnTopScreenAndGivesTheKeyboardBack) {
  QWidget mainWindow;
  mainWindow.setGeometry(0, 0, 1000, 800);
  mainWindow.show();
  for (const Qt::WindowFlags screenFlags : {Qt::Tool | Qt::WindowStaysOnTopHint, Qt::Window | Qt::WindowStaysOnTopHint}) {
    SCOPED_TRACE(screenFlags.testFlag(Qt::Tool) ? "tool screen" : "window screen");
    // The window manager hands the keyboard to the main window once the
    // last screen has gone; a screen opened before that would lose it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindow() == mainWindow.winId(); }, 3000));
    QWidget screen(&mainWindow, screenFlags);
    screen.setGeometry(100, 100, 700, 500);
    screen.show();
    screen.activateWindow();
    // Both the window manager and Qt must see the screen active before a
    // dialog opens from it (qWaitForWindowActive counts the main window
    // too, the screen being its transient).
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindow() == screen.winId(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &screen; }, 3000));

    const Seen seen = openAndLook(&screen, [&] { GetParam().open(&mainWindow); });
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.above) << "the dialog opened behind the screen that opened it";
    EXPECT_TRUE(seen.hasKeyboard);
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardWindow() == screen.winId(); }, 3000))
        << "the keyboard did not go back to the screen";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &screen; }, 3000));
  }
}

// A main window with a stay-on-top list over it, as the anniversary list
// stands over the main window.
class ScreenOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run through with_window_manager.sh";
    installDialogOwnership(qApp);
    mainWindow.setGeometry(0, 0, 1000, 800);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindow() == mainWindow.winId(); }, 3000));
    list.setGeometry(100, 100, 700, 500);
    list.show();
  }

  // Gives window the keyboard and waits until the window manager and Qt
  // both see it there.
  static bool activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor(
        [&] { return keyboardWindow() == window->winId() && QApplication::activeWindow() == window; }, 3000);
  }

  QWidget mainWindow;
  QWidget list{&mainWindow, Qt::Window | Qt::WindowStaysOnTopHint};
};

// A screen (no dialog) opened from a stay-on-top list: closing it gives the
// keyboard back to the list, not to the main window; closing it while the
// user works in another window leaves the keyboard there.
TEST_F(ScreenOwnerTest, AClosingScreenGivesTheKeyboardBackOnlyWhenItHasIt) {
  // The keyboard given back is watched for a while (the window manager's
  // fallback may come late), so the case that gives none comes first.
  for (const auto& [closeWhileActive, screenFlags] :
       {std::pair{false, Qt::WindowFlags(Qt::Window)}, std::pair{true, Qt::WindowFlags(Qt::Window)},
        std::pair{true, Qt::Tool | Qt::WindowStaysOnTopHint}}) {
    SCOPED_TRACE(closeWhileActive ? "closed by its user" : "closed while another window works");
    SCOPED_TRACE(screenFlags.testFlag(Qt::WindowStaysOnTopHint) ? "stay-on-top tool screen" : "window screen");
    ASSERT_TRUE(activate(&list));
    QWidget screen(&mainWindow, screenFlags);
    screen.setGeometry(300, 300, 400, 300);
    const QPointer<QLineEdit> edit = new QLineEdit(&screen);
    screen.show();
    ASSERT_TRUE(activate(&screen));
    EXPECT_TRUE(edit) << "the rule took a child of the screen";
    QWidget other(&mainWindow, Qt::Window);
    other.setGeometry(500, 200, 300, 200);
    if (!closeWhileActive) {
      other.show();
      ASSERT_TRUE(activate(&other));
    }
    QWidget* const stays = closeWhileActive ? &list : &other;
    screen.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardWindow() == stays->winId(); }, 3000));
    QTest::qWait(500);  // the window manager's own choice comes in its time
    EXPECT_EQ(keyboardWindow(), stays->winId());
    EXPECT_EQ(QApplication::activeWindow(), stays);
  }
}

// A dialog given the stay-on-top list for its parent while the keyboard is
// with the main window behind it (a print preview once the job's own
// windows have gone) belongs to the list and opens above it.
TEST_F(ScreenOwnerTest, ADialogOfAStayOnTopParentOpensAboveItWhereverTheKeyboardIs) {
  ASSERT_TRUE(activate(&mainWindow));
  QDialog preview(&list);
  preview.setGeometry(50, 50, 900, 700);
  preview.show();
  ASSERT_TRUE(preview.windowHandle());
  EXPECT_EQ(preview.windowHandle()->transientParent(), list.windowHandle());
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QList<WId> stacking = rootWindows("_NET_CLIENT_LIST_STACKING");
        return stacking.contains(list.winId()) && stacking.indexOf(preview.winId()) > stacking.indexOf(list.winId());
      },
      3000));
}

// A screen another screen opens takes the keyboard from it; asked for
// again while it lies behind another window, it comes to the front with
// the keyboard.
TEST_F(ScreenOwnerTest, AScreenOpensWithTheKeyboardAndComesToTheFrontWhenAskedAgain) {
  ASSERT_TRUE(activate(&list));
  QWidget screen(&mainWindow, Qt::Window);
  screen.setGeometry(200, 200, 400, 300);
  showInFront(&screen);
  EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardWindow() == screen.winId(); }, 3000))
      << "the keyboard stayed with the list that opened the screen";

  // Covered by another window, the keyboard back in the list.
  QWidget cover;
  cover.setGeometry(150, 150, 600, 400);
  cover.show();
  cover.raise();
  ASSERT_TRUE(activate(&cover));
  ASSERT_TRUE(QTest::qWaitFor([&] { return isAbove(cover.winId(), screen.winId()); }, 3000));
  ASSERT_TRUE(activate(&list));
  showInFront(&screen);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return keyboardWindow() == screen.winId() && isAbove(screen.winId(), cover.winId()); }, 3000));
}

// A question whose answer opens a screen and then closes itself (the call
// pop-up's auto-close): the keyboard stays with the screen it opened.
TEST_F(ScreenOwnerTest, ADialogThatOpensAScreenLeavesItTheKeyboard) {
  ASSERT_TRUE(activate(&list));

  QDialog question(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
  question.setGeometry(300, 300, 300, 100);
  question.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &question; }, 3000));
  QWidget record(&mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint);
  record.setGeometry(50, 50, 800, 600);
  record.show();
  record.activateWindow();
  question.close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardWindow() == record.winId(); }, 3000));
  QTest::qWait(500);
  EXPECT_EQ(keyboardWindow(), record.winId()) << "the keyboard went back to the list behind the record";
  EXPECT_EQ(QApplication::activeWindow(), &record);
}

// A box the program shows before any window of its own (the start-up
// questions) has the keyboard: its keys answer it without a click.
TEST(FirstBoxTest, ABoxBeforeAnyWindowHasTheKeyboard) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run through with_window_manager.sh";
  installDialogOwnership(qApp);
  bool hadKeyboard = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->isVisible()) return;
    poll.stop();
    hadKeyboard = QTest::qWaitFor([&] { return keyboardWindow() == box->winId(); }, 3000);
    box->close();
  });
  poll.start(50);
  xShowMsg(QStringLiteral("자료폴더를 확인하십시오."));
  EXPECT_TRUE(hadKeyboard);
}

// The first window of a program, shown before any window of its own has
// been framed, has no frame to go by when it is placed: at the top of the
// work area, its title bar would stand past the edge once the window
// manager frames it, later. Once framed it moves in, and stays in.
TEST(LateFrameTest, AFirstWindowAtTheTopMovesInOnceTheWindowManagerFramesIt) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run through with_window_manager.sh";
  installDialogOwnership(qApp);
  for (QWidget* other : QApplication::topLevelWidgets()) ASSERT_FALSE(other->isVisible()) << "no window framed before";
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget window(nullptr, Qt::Window);
  window.setGeometry(area.left() + 100, area.top(), 300, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const auto framedInside = [&] {
    return !window.windowHandle()->frameMargins().isNull() && area.contains(window.frameGeometry());
  };
  EXPECT_TRUE(QTest::qWaitFor(framedInside, 5000))
      << window.frameGeometry().x() << ',' << window.frameGeometry().y() << ' ' << window.frameGeometry().width() << 'x'
      << window.frameGeometry().height();
  QTest::qWait(1500);  // the window manager has its say, and the window stays in
  EXPECT_TRUE(framedInside()) << window.frameGeometry().y();
}

// The window manager may still apply, in the second after it framed a
// dialog, a place or size the dialog asked for before it was fitted: a
// dialog it puts past the screen's edge then comes back in.
TEST(LateFrameTest, ADialogPutPastTheEdgeJustAfterItsFramingComesBackIn) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run through with_window_manager.sh";
  installDialogOwnership(qApp);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QDialog dialog;
  dialog.setGeometry(area.left() + 100, area.top() + 100, 300, 200);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const auto framedInside = [&] {
    return !dialog.windowHandle()->frameMargins().isNull() && area.contains(dialog.frameGeometry());
  };
  ASSERT_TRUE(QTest::qWaitFor(framedInside, 5000));
  // Put there by the window system, not by the dialog.
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(dialog.winId()),
                                                          QString::number(area.right() - 100), QStringLiteral("100")}),
            0);
  QTest::qWait(1500);
  EXPECT_TRUE(framedInside()) << dialog.frameGeometry().x() << ',' << dialog.frameGeometry().y() << ' '
                              << dialog.frameGeometry().width() << 'x' << dialog.frameGeometry().height();
}

// A screen opened right as a box closes (a notice before the SMS window)
// belongs to the window the box was opened from, though the window system
// has not yet moved the keyboard on from the box.
TEST_F(ScreenOwnerTest, AScreenOpenedAsABoxClosesBelongsToTheBoxsOpener) {
  ASSERT_TRUE(activate(&list));
  QDialog box;
  box.resize(200, 100);
  box.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &box; }, 3000));

  box.close();
  QWidget screen(&mainWindow, Qt::Window);
  screen.setGeometry(300, 300, 400, 300);
  screen.show();
  screen.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindow() == screen.winId(); }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &screen; }, 3000));
  screen.close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardWindow() == list.winId(); }, 3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &list; }, 3000));
}

// A box a new window opens as it opens (the SMS window's notice), before
// the window system has given that window the keyboard, belongs to it: the
// keyboard goes to the new window when the box closes, not to the list.
TEST_F(ScreenOwnerTest, ABoxOfAWindowStillOpeningBelongsToThatWindow) {
  ASSERT_TRUE(activate(&list));

  QWidget sender(&mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint);
  sender.setGeometry(300, 150, 500, 400);
  sender.show();
  sender.activateWindow();
  QDialog notice;
  notice.resize(200, 100);
  notice.show();
  // The window system may hand the keyboard to the new window after the
  // notice; either way the keyboard must end with the new window.
  (void)QTest::qWaitFor([&] { return keyboardWindow() == notice.winId(); }, 2000);
  notice.close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardWindow() == sender.winId(); }, 3000));
  QTest::qWait(500);
  EXPECT_EQ(keyboardWindow(), sender.winId()) << "the keyboard went to the list behind the new window";
}

// A box shown as dialogs of a stay-on-top record close (a message once no
// file was chosen), while the window system has moved the keyboard to the
// main window and not yet back: the box belongs to the record and opens
// above it.
TEST_F(ScreenOwnerTest, ABoxOpenedWhileTheKeyboardIsOnItsWayBackBelongsToTheRecord) {
  QWidget record(&mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint);
  record.setGeometry(150, 150, 600, 400);
  record.show();
  ASSERT_TRUE(activate(&record));
  // An import dialog and the file dialog it opened, closing one after the
  // other.
  QDialog picker;
  picker.resize(300, 200);
  picker.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &picker; }, 3000));
  QDialog files(&picker);
  files.resize(200, 100);
  files.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindow() == files.winId(); }, 3000));

  QPointer<QDialog> box;
  QWidget* boxOwner = nullptr;
  bool opened = false;
  const auto openBox = [&] {
    if (std::exchange(opened, true)) return;
    box = new QDialog;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->resize(200, 100);
    box->show();
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->windowHandle() == box->windowHandle()->transientParent()) boxOwner = window;
  };
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &picker, [&](QWindow* window) {
    if (window == mainWindow.windowHandle()) openBox();
  });
  files.close();
  picker.close();
  // What the window manager does of its own accord as its dialogs go.
  mainWindow.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !box.isNull(); }, 3000));
  EXPECT_EQ(boxOwner, &record) << "the box belongs to the window the keyboard was on its way from";
  EXPECT_TRUE(QTest::qWaitFor([&] { return isAbove(box->winId(), record.winId()); }, 3000))
      << "the box opened behind the record";
  box->close();
  QTest::qWait(500);  // the window manager's own choice comes in its time
}

// A window placed beyond the screen's edge, or bigger than the screen,
// opens inside the work area, frame and all: moved in, and shrunk as far as
// its minimum allows.
TEST_F(ScreenOwnerTest, AWindowOpensInsideTheWorkArea) {
  const QRect area = mainWindow.screen()->availableGeometry();
  const struct {
    const char* how;
    QRect placed;
  } cases[] = {
      {"beyond the right edge", QRect(area.right() - 100, 200, 400, 300)},
      {"above the top", QRect(200, -150, 400, 300)},
      {"bigger than the screen", QRect(0, 0, area.width() + 300, area.height() + 200)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    QWidget screen(&mainWindow, Qt::Window);
    screen.setMinimumSize(200, 150);
    if (c.placed.width() > area.width()) {
      // Its layout needs more than the screen has: its content scrolls.
      auto* content = new QLineEdit(&screen);
      content->setMinimumSize(area.width() + 100, area.height() + 100);
      (new QVBoxLayout(&screen))->addWidget(content);
    }
    screen.setGeometry(c.placed);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(screen.frameGeometry()); }, 3000))
        << screen.frameGeometry().x() << ',' << screen.frameGeometry().y() << ' ' << screen.frameGeometry().width()
        << 'x' << screen.frameGeometry().height();
  }
  QTest::qWait(500);  // the keyboard's way back from the last one settles
}

// A window left with the keyboard on itself, which answers no key (its
// work took the keyboard off its boxes while a box of it was open): given
// the keyboard back as the box closes, it puts it on its first box.
TEST_F(ScreenOwnerTest, AWindowWithTheKeyboardOnNoBoxTakesItOnItsFirstBox) {
  QLineEdit first(&list);
  QLineEdit second(&list);
  first.setGeometry(10, 10, 200, 24);
  second.setGeometry(10, 50, 200, 24);
  first.show();
  second.show();
  ASSERT_TRUE(activate(&list));
  QDialog box;
  box.resize(200, 100);
  box.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindow() == box.winId(); }, 3000));
  list.setFocus();
  box.close();
  QTest::qWait(500);  // the window manager's own choice comes in its time
  ASSERT_TRUE(activate(&list));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &first; }, 3000))
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no widget");
}

// A stay-on-top screen already showing, asked for afresh from the list
// (the list's tab changed): it reads again what it was handed, and stays
// above the list with the keyboard every time.
TEST_F(ScreenOwnerTest, AScreenOpenedAfreshStaysAboveItsOpener) {
  class Screen : public QWidget {
   public:
    using QWidget::QWidget;
    int openings = 0;

   protected:
    void showEvent(QShowEvent* event) override {
      ++openings;
      QWidget::showEvent(event);
    }
  };
  Screen history(&mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint);
  history.setGeometry(250, 250, 400, 300);
  for (int asked = 1; asked <= 6; ++asked) {
    SCOPED_TRACE(asked);
    ASSERT_TRUE(activate(&list));
    showAfresh(&history);
    EXPECT_EQ(history.openings, asked);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return keyboardWindow() == history.winId() && isAbove(history.winId(), list.winId()); }, 3000));
  }
}

// A stay-on-top screen whose layout needs more than the screen has (the
// SMS sender on a small display): its content scrolls, and opened again it
// comes back at the size it had, with the box that has the keyboard in
// view.
TEST_F(ScreenOwnerTest, AScreenWhoseContentScrollsComesBackAtItsSizeWithTheKeyboardBoxInView) {
  const QRect area = mainWindow.screen()->availableGeometry();
  QWidget sender(&mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint);
  auto* filler = new QWidget(&sender);
  filler->setMinimumSize(area.width() + 100, area.height() + 100);
  auto* typed = new QLineEdit(&sender);
  auto* layout = new QVBoxLayout(&sender);
  layout->addWidget(filler);
  layout->addWidget(typed);
  const auto inView = [&] {
    const QRect box(typed->mapTo(&sender, QPoint(0, 0)), typed->size());
    return box.top() >= 0 && box.bottom() < sender.height() && box.left() >= 0 && box.left() < sender.width();
  };
  QSize first;
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    // Sized to what its parts need again while closed, as the sender is
    // when it is handed the next message.
    if (opening == 2) sender.resize(sender.sizeHint());
    typed->setFocus();
    showInFront(&sender);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sender));
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(sender.frameGeometry()); }, 3000));
    QTest::qWait(300);  // the window manager's last word on its size
    if (opening == 1) first = sender.size();
    EXPECT_EQ(sender.size(), first);
    EXPECT_GT(sender.width(), area.width() / 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == typed && inView(); }, 3000))
        << typed->mapTo(&sender, QPoint(0, 0)).y() << " in " << sender.height();
    sender.close();
    QTest::qWait(200);
  }
  QTest::qWait(500);
}

// A window whose content scrolls, whose box with the keyboard is brought
// into view while the window is still smaller than it will be (on a loaded
// machine the window manager gives it its size later): once it has its
// size, the content stands at its start again, the box in view. A scroll
// of the user's own stays as the window changes size.
TEST_F(ScreenOwnerTest, AWindowWhoseContentScrollsStandsAtItsStartOnceItHasItsSize) {
  const QRect area = mainWindow.screen()->availableGeometry();
  QWidget screen(&mainWindow, Qt::Window);
  auto* above = new QWidget(&screen);
  above->setFixedHeight(200);
  auto* typed = new QLineEdit(&screen);
  auto* filler = new QWidget(&screen);
  filler->setMinimumSize(area.width() + 100, area.height() + 100);
  auto* layout = new QVBoxLayout(&screen);
  layout->addWidget(above);
  layout->addWidget(typed);
  layout->addWidget(filler);
  showInFront(&screen);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  ASSERT_TRUE(activate(&screen));
  const QScrollArea* scroll = screen.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr) << "the content does not scroll";
  QScrollBar* down = scroll->verticalScrollBar();
  const auto sizedTo = [&](const QSize& size) {
    screen.resize(size);
    return QTest::qWaitFor([&] { return screen.size() == size; }, 3000);
  };

  ASSERT_TRUE(sizedTo({300, 150}));
  typed->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return down->value() > 0; }, 3000)) << "the box was not brought into view";
  const QSize full = area.size() - QSize(40, 60);
  ASSERT_TRUE(sizedTo(full));
  EXPECT_TRUE(QTest::qWaitFor([&] { return down->value() == 0 && scroll->horizontalScrollBar()->value() == 0; }, 3000))
      << "scrolled to " << scroll->horizontalScrollBar()->value() << ',' << down->value();

  down->triggerAction(QAbstractSlider::SliderPageStepAdd);
  const int usersOwn = down->value();
  ASSERT_GT(usersOwn, 0);
  ASSERT_TRUE(sizedTo(full - QSize(0, 20)));
  ASSERT_TRUE(sizedTo(full));
  QTest::qWait(100);
  EXPECT_EQ(down->value(), usersOwn);
}

// A window too wide for the screen: the keyboard on a box past the screen's
// right edge shows that box whole, and going back to a box near the start
// brings the start back into view, the caption left of that box with it.
TEST_F(ScreenOwnerTest, AWindowWhoseContentScrollsAcrossShowsTheCaptionOfTheBoxWithTheKeyboard) {
  const QRect area = mainWindow.screen()->availableGeometry();
  QWidget screen(&mainWindow, Qt::Window);
  auto* caption = new QLabel(QStringLiteral("업체상호"), &screen);
  auto* nearStart = new QLineEdit(&screen);
  auto* pastTheEdge = new QLineEdit(&screen);
  pastTheEdge->setMinimumWidth(200);  // wider than a few letters
  auto* row = new QHBoxLayout(&screen);
  row->addWidget(caption);
  row->addWidget(nearStart);
  row->addSpacing(area.width());
  row->addWidget(pastTheEdge);
  nearStart->setFocus();
  showInFront(&screen);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  ASSERT_TRUE(activate(&screen));
  const QScrollArea* scroll = screen.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr) << "the content does not scroll";
  QScrollBar* across = scroll->horizontalScrollBar();
  pastTheEdge->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return across->value() > 0; }, 3000)) << "the box was not brought into view";
  EXPECT_TRUE(QTest::qWaitFor([&] { return bool(shownWhole(pastTheEdge)); }, 3000)) << shownWhole(pastTheEdge).message();
  nearStart->setFocus();
  EXPECT_TRUE(QTest::qWaitFor([&] { return across->value() == 0; }, 3000))
      << "the caption stays cut, scrolled to " << across->value();
}

// A window too wide for the screen, whose opening gives the keyboard to a
// box at its start while the first box in its Tab order stands past the
// screen's right edge (a data screen's list and the memo beside its
// record): its content scrolls, and at each opening it stands at its start
// with the keyboard on the box its opening chose, however the user had
// scrolled it before it was closed. The box is the content's lowest: a
// window left a bar's thickness short of its content's height would open
// scrolled down to it.
TEST_F(ScreenOwnerTest, AWindowWhoseContentScrollsOpensAtItsStartWithTheKeyboardWhereItsOpeningPutIt) {
  const QRect area = mainWindow.screen()->availableGeometry();
  QWidget screen(&mainWindow, Qt::Window);
  auto* pastTheEdge = new QLineEdit(&screen);
  auto* chosen = new QLineEdit(&screen);
  auto* top = new QHBoxLayout;
  top->addSpacing(area.width() + 100);
  top->addWidget(pastTheEdge);
  auto* layout = new QVBoxLayout(&screen);
  layout->addLayout(top);
  layout->addWidget(chosen);
  const auto opensAtItsStart = [&] {
    chosen->setFocus();  // as the window's opening does, before it is shown
    showInFront(&screen);
    if (!QTest::qWaitForWindowExposed(&screen) || !activate(&screen))
      return testing::AssertionFailure() << "not shown with the keyboard";
    const QScrollArea* scroll = screen.findChild<QScrollArea*>();
    if (!scroll) return testing::AssertionFailure() << "the content does not scroll";
    const auto settled = [&] {
      return QApplication::focusWidget() == chosen && scroll->horizontalScrollBar()->value() == 0 &&
             scroll->verticalScrollBar()->value() == 0;
    };
    if (QTest::qWaitFor(settled, 3000)) QTest::qWait(300);  // the window manager's last word on its size
    if (settled()) return testing::AssertionSuccess();
    const QWidget* keyboard = QApplication::focusWidget();
    const char* on = keyboard == chosen        ? "the box chosen"
                     : keyboard == pastTheEdge ? "the box past the edge"
                                               : "another box";
    return testing::AssertionFailure() << "the keyboard is on " << on << ", the content scrolled to "
                                       << scroll->horizontalScrollBar()->value() << ','
                                       << scroll->verticalScrollBar()->value();
  };

  EXPECT_TRUE(opensAtItsStart());
  QScrollBar* across = screen.findChild<QScrollArea*>()->horizontalScrollBar();
  across->triggerAction(QAbstractSlider::SliderToMaximum);
  ASSERT_GT(across->value(), 0);
  screen.close();
  QTest::qWait(200);
  EXPECT_TRUE(opensAtItsStart()) << "opened again";
}

// A window too wide for the screen that opens with the keyboard on a box
// wider than half the screen, whose first letters its start shows (a
// record's memo running past the right edge): it opens at its start, not
// scrolled to show the box's end.
TEST_F(ScreenOwnerTest, AWindowOpensAtItsStartWithTheKeyboardOnAWideBoxItsStartShows) {
  const QRect area = mainWindow.screen()->availableGeometry();
  QWidget screen(&mainWindow, Qt::Window);
  auto* memo = new QTextEdit(&screen);
  memo->setFixedWidth(area.width() * 3 / 4);
  auto* row = new QHBoxLayout(&screen);
  row->addSpacing(area.width() / 2);
  row->addWidget(memo);
  row->addSpacing(area.width() / 2);
  memo->setFocus();
  showInFront(&screen);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  ASSERT_TRUE(activate(&screen));
  const QScrollArea* scroll = screen.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr) << "the content does not scroll";
  QTest::qWait(300);  // the window manager's last word on its size
  EXPECT_EQ(QApplication::focusWidget(), memo);
  EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);
}

// A box opened from the main window while a stay-on-top window is open
// (the settle screen while the SMS sender stands over the main window)
// opens above that window with the keyboard, modal or not; once no such
// window is open, the same box opens as any other.
TEST_F(ScreenOwnerTest, AStayOnTopWindowCoversNoBoxOpenedAfterIt) {
  for (const Qt::WindowModality modality : {Qt::ApplicationModal, Qt::NonModal}) {
    SCOPED_TRACE(modality == Qt::NonModal ? "a box left open" : "a box to answer");
    ASSERT_TRUE(activate(&mainWindow));
    QDialog later(&mainWindow);
    later.setWindowModality(modality);
    later.setGeometry(150, 150, 400, 300);
    later.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return isAbove(later.winId(), list.winId()); }, 3000))
        << "the box opened under the stay-on-top window";
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardWindow() == later.winId(); }, 3000));
    later.close();
    list.hide();
    later.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
    EXPECT_FALSE(windowStates(later.winId()).contains(QStringLiteral("_NET_WM_STATE_ABOVE")))
        << "the box stayed in the layer above with no stay-on-top window open";
    later.close();
    list.show();
    QTest::qWait(300);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DialogOwnerTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<DialogKind>& info) {
                           QString name = QString::fromUtf8(info.param.name);
                           name.replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("_"));
                           return name.toStdString();
                         });

}  // namespace

