#include "tests/support/screen_walk.h"

#include "foundation/widgets/dialog_owner.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/support/window_manager_view.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QKeySequence>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <iostream>
#include <optional>

namespace {

constexpr int kWalkTickMs = 15;
// The number the program's window rule gives each window it shows, in the
// order they are shown (foundation/widgets/dialog_owner.cpp).
constexpr const char* kShownOrderProperty = "dialogOwnershipShownOrder";
// How long the window manager may take to map a window and hand it the
// keyboard, and Esc to close a window.
constexpr int kWalkSettleMs = 2000;
// How long a window just shown may take to be handed the keyboard before
// the walk judges it: on a loaded machine the window manager's activation
// can come later than the rest of its settling. Met sooner, it costs nothing.
constexpr int kWalkKeyboardMs = 6000;
// The window manager places a window anew once its frame is known; on a
// loaded machine that can take longer than the rest of its settling.
constexpr int kWalkPlaceMs = 6000;
constexpr int kWalkCloseMs = 2000;
// A command that has returned and opened nothing for this long opened
// nothing (a window a command opens through a queued call comes sooner).
constexpr int kWalkQuietMs = 60;
// A command still running after this long is stuck.
constexpr int kWalkCommandMs = 30000;
// A walk that has started no command for this long is stuck in a window's
// own event loop (where the command's own timeout cannot run): the windows
// open over its home are closed so that it goes on.
constexpr int kWalkStuckMs = 45000;

// Milliseconds since the walk began, for its trace.
qint64 traceClock() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock.elapsed();
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > timeoutMs) return false;
    QTest::qWait(10);
  }
  return true;
}

QString walkWindowName(const QWidget* window) {
  if (!window) return QStringLiteral("no window");
  QString name = QString::fromLatin1(window->metaObject()->className());
  const QString title = window->windowTitle().trimmed();
  if (!title.isEmpty()) name += QStringLiteral(" \"%1\"").arg(title);
  return name;
}

// A window of its own that a user works in: no menu, tip or splash.
bool isWorkWindow(const QWidget* widget) {
  if (!widget->isWindow() || !widget->isVisible()) return false;
  const Qt::WindowType type = widget->windowType();
  return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

// Whether window is on the display: shown, and mapped by the window system
// (a window whose opening still runs, in an event loop of its own, is shown
// but not yet mapped).
bool isMapped(const QWidget* window) {
  return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

QList<QWidget*> shownWindows() {
  QList<QWidget*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (isWorkWindow(widget)) windows.append(widget);
  return windows;
}

// A window run as a dialog: modal, or of the dialog type.
bool isDialogWindow(const QWidget* window) { return window->isModal() || window->windowType() == Qt::Dialog; }

// The window of ours the window manager has given the keyboard, if any.
QWidget* keyboardWindow() {
  const WId active = window_manager::activeWindow();
  for (QWidget* window : shownWindows())
    if (window->internalWinId() == active) return window;
  return nullptr;
}

bool hasKeyboard(const QWidget* window) {
  return window && window->isVisible() && window_manager::activeWindow() == window->internalWinId() &&
         QApplication::activeWindow() == window;
}

QString keyboardHolder() {
  if (QWidget* window = keyboardWindow()) return walkWindowName(window);
  return window_manager::activeWindow() ? QStringLiteral("a window of another program") : QStringLiteral("no window");
}

bool activate(QWidget* window) {
  if (hasKeyboard(window)) return true;
  window->raise();
  window->activateWindow();
  return waitUntil([window] { return hasKeyboard(window); }, kWalkSettleMs);
}

void pressKey(QWidget* window, const QKeySequence& key) {
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != window) target = window;
  const QKeyCombination combination = key[0];
  QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
}

QString buttonLabel(const QAbstractButton* button) {
  QString label = button->text();
  label.remove(u'&');
  return label.trimmed();
}

// A key a button's caption names, as in "신규등록[F2]" or "닫기[Esc]".
bool captionNamesKey(const QString& caption) {
  static const QRegularExpression key(QStringLiteral(
      "\\[((Ctrl|Alt|Shift)\\+)*(F([1-9]|1[0-2])|Esc|ESC|Enter|ENTER|Ins|INS|Del|DEL|Home|End|PgUp|PgDn|[A-Z0-9])\\]"));
  return key.match(caption).hasMatch();
}

// A button that is no command of its own: a flat one stands as a field's
// caption (a click on it helps fill the field), and a key of a symbol pad
// puts in one character, which the keyboard types itself.
bool isCaptionOrSymbolKey(const QAbstractButton* button) {
  const auto* push = qobject_cast<const QPushButton*>(button);
  return (push && push->isFlat()) || buttonLabel(button).size() == 1;
}


// Whether a user reaches button without the mouse on its own: by Tab, by
// its Alt letter or by the key its caption names. (The pop-up menus of its
// window are the other way, checked with their entries.)
bool hasOwnKeyboardPath(const QAbstractButton* button) {
  const auto takesTab = [](const QAbstractButton* b) { return bool(b->focusPolicy() & Qt::TabFocus); };
  if (takesTab(button) || !button->shortcut().isEmpty() || captionNamesKey(button->text()) ||
      isCaptionOrSymbolKey(button))
    return true;
  // Of an exclusive group Tab reaches the button checked, the arrow keys
  // the others.
  const QButtonGroup* group = button->group();
  if (!group || !group->exclusive() || !button->isCheckable()) return false;
  const QList<QAbstractButton*> members = group->buttons();
  return std::any_of(members.begin(), members.end(), takesTab);
}

// Whether the keyboard is on a widget of window a user can see, which
// takes keys (a box, a list or a button), as it should be whenever window
// has the keyboard.
bool keyboardOnABox(const QWidget* window) {
  const QWidget* focus = QApplication::focusWidget();
  // A window that takes the focus itself answers the keys itself (a
  // calendar's days).
  return focus && focus->window() == window && focus->isVisible() && focus->isEnabled() &&
         (focus != window || window->focusPolicy() != Qt::NoFocus);
}

// Whether window lies inside its screen's work area, or is no window to
// judge so (one between its closing and its showing again has no frame,
// and one whose layout needs more room than the screen has cannot).
bool placedInsideWorkArea(const QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return true;
  const QRect area = screen->availableGeometry();
  const QRect frame = window->frameGeometry();
  if (area.contains(frame) || frame.isEmpty() || window->geometry().isEmpty()) return true;
  const QSize needs = window->minimumSize().expandedTo(window->minimumSizeHint()) + (frame.size() - window->size());
  return needs.width() > area.width() || needs.height() > area.height();
}

QString widgetName(const QWidget* widget) {
  QString name = QString::fromLatin1(widget->metaObject()->className());
  if (!widget->objectName().isEmpty()) name += u' ' + widget->objectName();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
    name += QStringLiteral(" \"%1\"").arg(button->text().remove(u'&').trimmed());
  if (!widget->isVisible()) name += QStringLiteral(" (hidden)");
  return name;
}

QString keyboardWidgetName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus ? widgetName(focus) : QStringLiteral("no widget");
}

// Buttons that are parts of other controls (a spin box's arrows, a tab
// bar's scrollers, a calendar's month buttons, a grid's corner).
bool isPartOfControl(const QWidget* widget, const QWidget* window) {
  for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
    if (qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QTabBar*>(up) ||
        qobject_cast<const QCalendarWidget*>(up) || qobject_cast<const QComboBox*>(up) ||
        qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QScrollBar*>(up))
      return true;
  return false;
}

// The boxes of window a user fills or chooses in (edits, lists, check
// boxes) that are shown and enabled, the parts of other controls left out
// (a combo box's own edit). (Of radio buttons Tab reaches the one checked,
// the arrow keys the others.)
QList<QWidget*> shownBoxes(QWidget* window) {
  QList<QWidget*> boxes;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    const bool box = qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                     qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QAbstractScrollArea*>(widget) ||
                     qobject_cast<QCheckBox*>(widget);
    if (box && widget->window() == window && widget->isVisible() && widget->isEnabled() && !widget->focusProxy() &&
        !qobject_cast<QScrollArea*>(widget) && !isPartOfControl(widget, window))
      boxes.append(widget);
  }
  return boxes;
}

// Whether Tab passes widget by though a click gives it the keyboard.
bool clickOnly(const QWidget* widget) {
  return (widget->focusPolicy() & Qt::ClickFocus) && !(widget->focusPolicy() & Qt::TabFocus);
}

// Presses Tab in window until the keyboard is on target, at most once round
// the window's focus chain; whether it got there.
bool tabTo(QWidget* window, QWidget* target) {
  const qsizetype most = window->findChildren<QWidget*>().size() + 1;
  for (qsizetype i = 0; i < most && QApplication::focusWidget() != target; ++i) {
    if (!hasKeyboard(window)) return false;
    pressKey(window, QKeySequence(Qt::Key_Tab));
  }
  return QApplication::focusWidget() == target;
}

QList<QAbstractButton*> commandButtons(QWidget* window) {
  QList<QAbstractButton*> buttons;
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (button->window() != window || !button->isVisible() || !button->isEnabled()) continue;
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) continue;
    if (buttonLabel(button).isEmpty() || isPartOfControl(button, window)) continue;
    buttons.append(button);
  }
  return buttons;
}

QList<QTabWidget*> tabWidgets(QWidget* window) {
  QList<QTabWidget*> tabs;
  for (QTabWidget* tab : window->findChildren<QTabWidget*>())
    if (tab->window() == window) tabs.append(tab);
  return tabs;
}

// The widgets of window that offer a pop-up menu of their own.
QList<QWidget*> menuOwners(QWidget* window) {
  QList<QWidget*> owners;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->window() != window || !widget->isVisible()) continue;
    const Qt::ContextMenuPolicy policy = widget->contextMenuPolicy();
    if (policy == Qt::CustomContextMenu || (policy == Qt::ActionsContextMenu && !widget->actions().isEmpty()))
      owners.append(widget);
  }
  return owners;
}

// Asks owner for its pop-up menu, as a right click does, over its first
// row when it is a list.
void requestMenu(QWidget* owner) {
  QWidget* receiver = owner;
  QPoint at = owner->rect().center();
  if (auto* view = qobject_cast<QAbstractItemView*>(owner)) {
    receiver = view->viewport();
    at = receiver->rect().center();
    if (view->model() && view->model()->rowCount() > 0) {
      const QRect first = view->visualRect(view->model()->index(0, 0));
      if (first.isValid() && receiver->rect().contains(first.center())) at = first.center();
    }
  }
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, receiver->mapToGlobal(at));
  QApplication::sendEvent(receiver, &event);
}

// The Menu key pressed on the widget with the keyboard in window, as the
// platform gives it: the key, then, unless a widget took it, a pop-up
// request from the keyboard that goes up from that widget to its window.
void pressMenuKey(QWidget* window) {
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != window) target = window;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
  press.ignore();
  QApplication::sendEvent(target, &press);
  if (!press.isAccepted()) {
    const QPoint at = target->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &request);
  }
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Menu, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

QList<QStringList> menuEntries(const QMenu* menu);

// The entries of the pop-up menu that opens when open runs; empty when
// none opens. The menu is closed again.
QList<QStringList> entriesOfMenuOpenedBy(QWidget* context, const std::function<void()>& open) {
  QList<QStringList> entries;
  bool opened = false;
  QTimer reader;
  QObject::connect(&reader, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    reader.stop();
    opened = true;
    entries = menuEntries(menu);
    QTimer::singleShot(0, menu, &QMenu::close);
  });
  reader.start(kWalkTickMs);
  QTimer::singleShot(0, context, [context = QPointer<QWidget>(context), open] {
    if (context) open();
  });
  waitUntil([&] { return !reader.isActive() && !QApplication::activePopupWidget(); }, 1000);
  reader.stop();
  if (opened && entries.isEmpty()) entries.append(QStringList{});  // a menu without commands
  return entries;
}

QString actionLabel(const QAction* action) {
  QString label = action->text();
  label.remove(u'&');
  return label.trimmed();
}

// The entries of menu that run a command, as paths of labels (an entry of a
// sub-menu after the sub-menu's label).
QList<QStringList> menuEntries(const QMenu* menu) {
  QList<QStringList> entries;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator() || !action->isEnabled() || !action->isVisible()) continue;
    if (QMenu* sub = action->menu()) {
      for (QStringList entry : menuEntries(sub)) {
        entry.prepend(actionLabel(action));
        entries.append(entry);
      }
    } else {
      entries.append({actionLabel(action)});
    }
  }
  return entries;
}

QAction* findAction(const QMenu* menu, const QString& label) {
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && actionLabel(action) == label) return action;
  return nullptr;
}

// Chooses the entry at path in an open menu, by keys, as a user does.
void chooseEntry(QMenu* menu, const QStringList& path) {
  for (qsizetype i = 0; i < path.size(); ++i) {
    QAction* action = findAction(menu, path[i]);
    if (!action) {
      menu->close();
      return;
    }
    menu->setActiveAction(action);
    if (i + 1 == path.size()) {
      QTest::keyClick(menu, Qt::Key_Return);
      return;
    }
    QTest::keyClick(menu, Qt::Key_Right);
    menu = action->menu();
    if (!menu || !waitUntil([menu] { return menu->isVisible(); }, 1000)) return;
  }
}

// What the enabled buttons of window are: a command that changes it
// changed the window's state (a record being entered, say).
QString buttonState(QWidget* window) {
  QStringList state;
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (button->window() == window && button->isVisible())
      state.append(buttonLabel(button) + (button->isEnabled() ? u'+' : u'-'));
  return state.join(u'|');
}

// The button that cancels window: No, cancel or close.
QAbstractButton* cancelButton(QWidget* window) {
  for (QAbstractButton* button : commandButtons(window)) {
    const QString label = buttonLabel(button);
    if (label.contains(QStringLiteral("아니오")) || label.contains(QStringLiteral("취소")) ||
        label.contains(QStringLiteral("닫기")))
      return button;
  }
  return nullptr;
}

}  // namespace

// A page of a window: the tab shown in one of its tab widgets (-1: as it
// opened). It and the command below are named outside the unnamed
// namespace: ScreenWalk's own classes hold them.
struct WalkPage {
  int tabWidget = -1;
  int tab = -1;
  QString name;
};

struct WalkCommand {
  enum class Kind { Button, Key, Menu };
  Kind kind;
  WalkPage page;
  QString label;        // the button's text or the key
  int occurrence = 0;   // among the page's buttons of that text
  int menuOwner = -1;   // among the window's menu owners
  QStringList entry;    // the menu entry's path

  QString describe() const {
    QString text;
    switch (kind) {
      case Kind::Button: text = QStringLiteral("button \"%1\"").arg(label); break;
      case Kind::Key: text = QStringLiteral("key %1").arg(label); break;
      case Kind::Menu: text = QStringLiteral("menu \"%1\"").arg(entry.join(QStringLiteral(" > "))); break;
    }
    if (occurrence > 0) text += QStringLiteral(" #%1").arg(occurrence + 1);
    if (!page.name.isEmpty()) text += QStringLiteral(" (tab \"%1\")").arg(page.name);
    return text;
  }
};

namespace {

void showPage(QWidget* window, const WalkPage& page) {
  if (page.tabWidget < 0) return;
  const QList<QTabWidget*> tabs = tabWidgets(window);
  if (page.tabWidget < tabs.size()) tabs[page.tabWidget]->setCurrentIndex(page.tab);
}

QAbstractButton* findButton(QWidget* window, const WalkCommand& command) {
  int seen = 0;
  for (QAbstractButton* button : commandButtons(window))
    if (buttonLabel(button) == command.label && seen++ == command.occurrence) return button;
  return nullptr;
}

// The keys window answers without a button naming them: its shortcuts and
// the function keys.
QList<QKeySequence> commandKeys(QWidget* window, const QList<QAbstractButton*>& buttons) {
  QList<QKeySequence> keys;
  const auto add = [&keys](const QKeySequence& key) {
    if (!key.isEmpty() && !keys.contains(key)) keys.append(key);
  };
  for (const QShortcut* shortcut : window->findChildren<QShortcut*>()) {
    const QWidget* owner = qobject_cast<const QWidget*>(shortcut->parent());
    if (shortcut->isEnabled() && owner && owner->window() == window) add(shortcut->key());
  }
  for (const QAction* action : window->findChildren<QAction*>())
    if (action->isEnabled() && !qobject_cast<const QMenu*>(action->parent())) add(action->shortcut());
  for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key) add(QKeySequence(key));
  QList<QKeySequence> unnamed;
  for (const QKeySequence& key : keys) {
    const QString text = key.toString();
    if (key == QKeySequence(Qt::Key_Escape) || key == QKeySequence(Qt::Key_Return) ||
        key == QKeySequence(Qt::Key_Enter))
      continue;
    const bool named = std::any_of(buttons.begin(), buttons.end(), [&](const QAbstractButton* button) {
      return button->shortcut() == key || buttonLabel(button).contains(u'[' + text + u']');
    });
    if (!named) unnamed.append(key);
  }
  return unnamed;
}

}  // namespace

class ScreenWalk::Walker {
 public:
  Walker(QWidget* home, QList<WalkSkip> skips) : m_home(home), m_skips(std::move(skips)) {}

  void walk(const WalkTarget& target);
  // Writes event to the trace, indented under its command.
  void trace(const QString& event) const {
    if (m_trace) std::cerr << "walk:   " << traceClock() << ' ' << event.toStdString() << std::endl;
  }

  QString m_shotFolder;
  bool m_trace = false;
  std::function<QString(QWidget*)> m_dialogCheck;
  QList<WalkFinding> m_findings;
  QStringList m_run;
  QStringList m_skipped;
  QStringList m_tooLarge;
  QList<WalkSkip> m_known;
  QStringList m_knownMet;

 private:
  // One command on the walked window, and every window it opens.
  class CommandRun;

  QList<WalkCommand> enumerate(QWidget* window);
  int walkCommands(const WalkTarget& target, QWidget* window, const QList<WalkCommand>& commands, int next);
  void runCommand(QWidget* window, const WalkCommand& command);
  void askAgain(QWidget* window, const WalkCommand& command);
  // Whether the window manager has put window above opener, with the
  // keyboard on a box of it unless it is shown without the keyboard.
  bool settled(QWidget* window, QWidget* opener) const;
  // Waits for window to settle, then judges it.
  void checkOpened(QWidget* window, QWidget* opener);
  // Notes what is wrong with window as it stands now.
  void judgeOpened(QWidget* window, QWidget* opener);
  void closeAndCheck(QWidget* window, QWidget* opener);
  // A box the opening of window shows before window is on the display (a
  // notice in its opening): judged with window as its opener and closed by
  // Esc, once.
  void closeBoxOnOpening(QWidget* window, QSet<QWidget*>& closed);
  void reset(const WalkTarget& target, QWidget* window);
  void note(const QString& fault) {
    for (const WalkSkip& known : m_known) {
      if (!fault.contains(known.window) || !fault.contains(known.command)) continue;
      const QString entry = known.reason + QStringLiteral(": ") + fault;
      if (!m_knownMet.contains(entry)) m_knownMet.append(entry);
      return;
    }
    m_findings.append({m_screen, m_command, fault});
    if (m_trace) std::cerr << "walk fault: " << traceClock() << ' ' << fault.toStdString() << std::endl;
  }
  // Notes a fault of a window that opens again and again (a message box)
  // once.
  void noteOnce(const QString& fault) {
    if (!m_notedOnce.contains(fault)) {
      m_notedOnce.insert(fault);
      note(fault);
    }
  }
  // Notes each enabled button of window's page shown that no key reaches:
  // neither by Tab, nor by a key of its own, nor through one of menus (the
  // entries of the window's pop-up menus a key opens).
  void checkKeyboardPaths(QWidget* window, const QSet<QString>& menus);
  // Notes each box of window a click gives the keyboard to and Tab passes
  // by (such as a read-only number whose Enter opens its record).
  void checkBoxesTabReaches(QWidget* window);
  // Notes window when it opens with a part of its content scrolled out of
  // sight at the start (a window larger than its screen scrolled sideways to
  // its first box).
  void checkContentAtItsStart(QWidget* window);
  // Notes window when it does not lie inside its screen's work area.
  void checkInsideWorkArea(const QWidget* window);
  const WalkSkip* skipOf(const QWidget* window, const QString& command) const;
  void screenshot(const QWidget* window);

  // Closes what the walk of a screen left open (a screen a command asked
  // for again), so that each screen is walked from the same start.
  void closeLeftOpen();

  // Closes the windows over home when no command has started for long.
  void unstick();

  QWidget* m_home;
  QElapsedTimer m_sinceProgress;
  QList<WalkSkip> m_skips;
  QString m_screen;
  QString m_command;
  int m_shots = 0;
  QSet<QString> m_notedOnce;
};

// Runs one command on window: triggers it from the event loop and, from a
// timer that ticks in whatever event loop is running (a dialog's own
// included), follows each window that opens: once the window manager has
// settled it (or the time to settle has passed) it is judged, Esc is
// pressed on it and it is awaited to close. A tick never waits itself, so a
// dialog the command runs (and any box it shows while opening) goes on.
// Chooses the menu entry when the command is one.
class ScreenWalk::Walker::CommandRun {
 public:
  CommandRun(Walker& walker, QWidget* window, WalkCommand command, bool keepScreens)
      : m_walker(walker), m_window(window), m_command(std::move(command)), m_keepScreens(keepScreens) {}

  // Returns the screens kept open (keepScreens).
  QList<QPointer<QWidget>> run(const std::function<void()>& trigger) {
    for (QWidget* shown : shownWindows()) m_known.insert(shown);
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [this] { tick(); });
    ticker.start(kWalkTickMs);
    m_quiet.start();
    bool returned = false;
    QTimer::singleShot(0, m_window, [&] {
      trigger();
      returned = true;
      m_quiet.restart();
    });
    // On a busy machine a window comes late: one shown but not yet on the
    // display, or one the command opens once its box has closed (while the
    // keyboard is on its way back) is waited for as long as the window
    // manager may take.
    const bool ended = waitUntil(
        [&] {
          if (!returned || !m_open.isEmpty() || m_quiet.elapsed() <= kWalkQuietMs) return false;
          const bool settling = showingAny() || (keyboardComesBack() && !hasKeyboard(m_window));
          return !settling || m_quiet.elapsed() > kWalkSettleMs;
        },
        kWalkCommandMs);
    ticker.stop();
    if (!ended) {
      m_walker.note(QStringLiteral("the command did not end within %1 s").arg(kWalkCommandMs / 1000));
      for (const Opened& open : m_open) forceClose(open.window);
    }
    // A screen kept open keeps the keyboard, and one asked for again takes
    // it (which the walk checks itself).
    if (keyboardComesBack()) {
      if (!waitUntil([this] { return hasKeyboard(m_window); }, kWalkSettleMs))
        m_walker.note(QStringLiteral("after %1 closed, the keyboard went to %2, not back to %3")
                          .arg(m_lastOpened, keyboardHolder(), walkWindowName(m_window)));
      else if (!waitUntil([this] { return keyboardOnABox(m_window); }, kWalkSettleMs))
        m_walker.note(QStringLiteral("after %1 closed, the keyboard is back in %2 but on no box of it (on %3)")
                          .arg(m_lastOpened, walkWindowName(m_window), keyboardWidgetName()));
    }
    return m_kept;
  }

  bool openedAny() const { return m_openedAny; }
  QList<QPointer<QWidget>> screensOpened() const { return m_screens; }

 private:
  void tick() {
    chooseMenuEntry();
    QList<QWidget*> fresh;
    for (QWidget* shown : shownWindows())
      if (!m_known.contains(shown) && isMapped(shown)) {
        m_known.insert(shown);
        fresh.append(shown);
      }
    // Several shown since the last tick (a box a dialog shows as it opens):
    // in the order they were shown, as the program numbers them.
    std::sort(fresh.begin(), fresh.end(), [](const QWidget* a, const QWidget* b) {
      return a->property(kShownOrderProperty).toULongLong() < b->property(kShownOrderProperty).toULongLong();
    });
    for (QWidget* shown : fresh) opened(shown);
    follow();
  }

  // Whether the walked window is to have the keyboard back: a window the
  // command opened has closed, and no screen it opened is kept open.
  bool keyboardComesBack() const { return m_openedAny && !m_keepScreens && m_window && m_window->isVisible(); }

  // Whether a window the command showed is not yet walked (not yet on the
  // display, or not yet seen there).
  bool showingAny() const {
    const QList<QWidget*> shown = shownWindows();
    return std::any_of(shown.begin(), shown.end(), [this](QWidget* window) { return !m_known.contains(window); });
  }

  void chooseMenuEntry() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || m_menuChosen) return;
    m_menuChosen = true;
    m_quiet.restart();
    QPointer<QMenu> open = menu;
    const QStringList entry = m_command.entry;
    // From the event loop: the entry's command may open a dialog of its own.
    QTimer::singleShot(0, menu, [open, entry] {
      if (!open) return;
      if (entry.isEmpty())
        open->close();
      else
        chooseEntry(open, entry);
    });
  }

  void opened(QWidget* window) {
    m_quiet.restart();
    m_openedAny = true;
    m_lastOpened = walkWindowName(window);
    QWidget* opener = m_window;
    for (const Opened& open : m_open)
      if (open.window && open.window->isVisible()) opener = open.window;
    // A window still settling that opens another (a box while it opens)
    // is judged no further: the newer one has the keyboard by right.
    for (Opened& open : m_open)
      if (!open.judged) open.judged = open.interrupted = true;
    m_walker.trace(QStringLiteral("%1 opened over %2").arg(walkWindowName(window), walkWindowName(opener)));
    Opened open{window, opener};
    open.sinceShown.start();
    m_open.append(open);
    if (!isDialogWindow(window) && !m_screens.contains(window)) m_screens.append(window);
  }

  // Moves each window on: judged once settled, then closed newest first.
  void follow() {
    for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
      Opened& open = m_open[i];
      if (!open.window || !open.window->isVisible()) {
        m_walker.trace(QStringLiteral("closed; the keyboard is with %1").arg(keyboardHolder()));
        m_open.removeAt(i);
        m_quiet.restart();
        continue;
      }
      if (!open.judged &&
          (m_walker.settled(open.window, open.opener) || open.sinceShown.elapsed() > kWalkKeyboardMs)) {
        open.judged = true;
        open.sinceJudged.start();
        m_walker.judgeOpened(open.window, open.opener);
      }
    }
    if (m_open.isEmpty()) return;
    Opened& newest = m_open.last();
    if (!newest.judged) return;
    // The window manager moves a window the program placed anew (once its
    // frame is known) in its own time: the place is judged once it has
    // settled, or the time to settle has passed.
    if (!newest.placed) {
      const bool settling = newest.sinceJudged.isValid() && newest.sinceJudged.elapsed() <= kWalkPlaceMs;
      if (settling && !placedInsideWorkArea(newest.window)) return;
      newest.placed = true;
      m_walker.checkInsideWorkArea(newest.window);
    }
    if (newest.interrupted && newest.sinceShown.elapsed() < kWalkQuietMs) return;
    if (m_keepScreens && !isDialogWindow(newest.window)) {
      m_kept.append(newest.window);
      m_open.removeLast();
      return;
    }
    // Esc goes where a user's would: to the modal window on top.
    const QWidget* modal = QApplication::activeModalWidget();
    const bool modalAbove = std::any_of(m_open.begin(), m_open.end() - 1, [modal](const Opened& open) {
      return modal && open.window == modal;
    });
    if (modalAbove) return;
    if (!newest.sinceEsc.isValid()) {
      newest.sinceEsc.start();
      QPointer<QWidget> closing = newest.window;
      QTimer::singleShot(0, closing, [closing] {
        if (closing && closing->isVisible()) pressKey(closing, QKeySequence(Qt::Key_Escape));
      });
    } else if (!newest.cancelled && newest.sinceEsc.elapsed() > kWalkCloseMs) {
      // A question Esc may not pass over is closed by its own cancel.
      newest.cancelled = true;
      newest.sinceEsc.restart();
      QAbstractButton* cancel = cancelButton(newest.window);
      if (cancel) QTimer::singleShot(0, cancel, &QAbstractButton::click);
    } else if (!newest.forced && newest.sinceEsc.elapsed() > kWalkCloseMs) {
      newest.forced = true;
      m_walker.note(QStringLiteral("neither Esc nor its cancel closes %1").arg(walkWindowName(newest.window)));
      forceClose(newest.window);
    }
  }

  static void forceClose(QWidget* window) {
    if (!window) return;
    QPointer<QWidget> target = window;
    QTimer::singleShot(0, window, [target] {
      if (!target) return;
      if (auto* dialog = qobject_cast<QDialog*>(target.data()))
        dialog->reject();
      else
        target->close();
      if (target && target->isVisible()) target->hide();
    });
  }

  struct Opened {
    QPointer<QWidget> window;
    QPointer<QWidget> opener;
    QElapsedTimer sinceShown = {};
    QElapsedTimer sinceEsc = {};
    bool judged = false;
    bool interrupted = false;
    bool cancelled = false;
    bool forced = false;
    bool placed = false;
    QElapsedTimer sinceJudged = {};
  };

  Walker& m_walker;
  QPointer<QWidget> m_window;
  WalkCommand m_command;
  bool m_keepScreens;
  QSet<QWidget*> m_known;
  QList<Opened> m_open;
  QList<QPointer<QWidget>> m_kept;
  QList<QPointer<QWidget>> m_screens;
  QElapsedTimer m_quiet;
  QString m_lastOpened;
  bool m_menuChosen = false;
  bool m_openedAny = false;
};

namespace {

// Whether window stands above opener; an opener not (yet) mapped is
// under nothing (a box its opening shows, before it is mapped itself).
bool standsAbove(const QWidget* window, const QWidget* opener) {
  if (!opener || !opener->isVisible() || !window_manager::stacking().contains(opener->internalWinId())) return true;
  return window_manager::isAbove(window->internalWinId(), opener->internalWinId());
}

}  // namespace

bool ScreenWalk::Walker::settled(QWidget* window, QWidget* opener) const {
  return standsAbove(window, opener) && (window->testAttribute(Qt::WA_ShowWithoutActivating) ||
                                         (hasKeyboard(window) && keyboardOnABox(window)));
}

void ScreenWalk::Walker::checkOpened(QWidget* window, QWidget* opener) {
  waitUntil([&] { return !window->isVisible() || settled(window, opener); }, kWalkKeyboardMs);
  if (window->isVisible()) judgeOpened(window, opener);
  waitUntil([&] { return !window->isVisible() || placedInsideWorkArea(window); }, kWalkPlaceMs);
  if (window->isVisible()) checkInsideWorkArea(window);
}

void ScreenWalk::Walker::judgeOpened(QWidget* window, QWidget* opener) {
  const bool expectKeyboard = !window->testAttribute(Qt::WA_ShowWithoutActivating);
  screenshot(window);
  if (!standsAbove(window, opener))
    note(QStringLiteral("%1 opens behind %2").arg(walkWindowName(window), walkWindowName(opener)));
  if (expectKeyboard && !hasKeyboard(window))
    note(QStringLiteral("%1 opens without the keyboard (it stays with %2)").arg(walkWindowName(window), keyboardHolder()));
  else if (expectKeyboard && !keyboardOnABox(window))
    noteOnce(QStringLiteral("%1 opens with the keyboard on no box of it (on %2)")
                 .arg(walkWindowName(window), keyboardWidgetName()));
  if (m_dialogCheck && isDialogWindow(window) && hasKeyboard(window)) {
    if (const QString fault = m_dialogCheck(window); !fault.isEmpty())
      note(QStringLiteral("%1 %2").arg(walkWindowName(window), fault));
  }
  // A window with pop-up menus is checked with their entries once it is
  // walked itself; Qt's own dialogs (file, print, preview) are Qt's.
  if (menuOwners(window).isEmpty() && !isQtOwnDialog(window)) checkKeyboardPaths(window, {});
  if (!isQtOwnDialog(window)) {
    checkBoxesTabReaches(window);
    // A screen asked for again shows its content where the user left it.
    if (m_command != QStringLiteral("open again")) checkContentAtItsStart(window);
  }
  // The program's own dialogs, not Qt's (file, print, preview), which
  // size themselves.
  if (qobject_cast<const QDialog*>(window) && !isQtOwnDialog(window)) {
    const QSize needs = window->sizeHint().expandedTo(window->minimumSizeHint());
    const QSize has = window->size();
    // A screen's default size (1022x640) on a dialog that needs less than
    // half of it each way; sizes a dialog is designed with stay its own.
    if (needs.isValid() && has.width() >= 1000 && has.height() >= 600 && needs.width() * 2 < has.width() &&
        needs.height() * 2 < has.height())
      note(QStringLiteral("%1 opens at %2x%3, its content needs about %4x%5")
               .arg(walkWindowName(window))
               .arg(has.width())
               .arg(has.height())
               .arg(needs.width())
               .arg(needs.height()));
  }
}

void ScreenWalk::Walker::checkKeyboardPaths(QWidget* window, const QSet<QString>& menus) {
  for (QAbstractButton* button : commandButtons(window)) {
    if (hasOwnKeyboardPath(button)) continue;
    const QString label = buttonLabel(button);
    if (std::any_of(menus.begin(), menus.end(), [&](const QString& entry) { return entry.contains(label); })) continue;
    noteOnce(QStringLiteral("button \"%1\" of %2 has no keyboard path (no Tab, no key, not in a pop-up menu)")
                 .arg(label, walkWindowName(window)));
  }
}

void ScreenWalk::Walker::checkBoxesTabReaches(QWidget* window) {
  for (const QWidget* box : shownBoxes(window)) {
    if (!clickOnly(box)) continue;
    noteOnce(QStringLiteral("box %1 of %2 takes the keyboard by a click only (Tab passes it by)")
                 .arg(widgetName(box), walkWindowName(window)));
  }
}

void ScreenWalk::Walker::checkContentAtItsStart(QWidget* window) {
  for (const QScrollArea* area : window->findChildren<QScrollArea*>()) {
    if (!area->isVisible() || qobject_cast<const QAbstractItemView*>(area)) continue;
    const QScrollBar* across = area->horizontalScrollBar();
    const QScrollBar* down = area->verticalScrollBar();
    if (across->value() == across->minimum() && down->value() == down->minimum()) continue;
    noteOnce(QStringLiteral("%1 opens with its content scrolled off its start (%2 scrolled to %3,%4)")
                 .arg(walkWindowName(window), widgetName(area))
                 .arg(across->value() - across->minimum())
                 .arg(down->value() - down->minimum()));
  }
}

void ScreenWalk::Walker::checkInsideWorkArea(const QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = window->frameGeometry();
  // (A window between its closing and its showing again has no frame.)
  if (area.contains(frame) || frame.isEmpty() || window->geometry().isEmpty()) return;
  const QString where = QStringLiteral("%1x%2 at %3,%4 on %5x%6")
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(area.width())
                            .arg(area.height());
  // A window whose layout needs more than the screen has is listed apart:
  // it is a window to lay out anew, not one placed wrongly. On the smallest
  // screen the program is made for (800x600) every window and box fits.
  const QSize frameExtra = frame.size() - window->size();
  const QSize needs = window->minimumSize().expandedTo(window->minimumSizeHint()) + frameExtra;
  const bool smallestScreen = screen->geometry().width() <= 800 && screen->geometry().height() <= 600;
  if (!smallestScreen && (needs.width() > area.width() || needs.height() > area.height())) {
    const QString entry = QStringLiteral("%1 needs %2x%3 (%4)")
                              .arg(walkWindowName(window))
                              .arg(needs.width())
                              .arg(needs.height())
                              .arg(where);
    if (!m_tooLarge.contains(entry)) m_tooLarge.append(entry);
    return;
  }
  noteOnce(QStringLiteral("%1 lies outside the work area (%2)").arg(walkWindowName(window), where));
}

void ScreenWalk::Walker::screenshot(const QWidget* window) {
  if (m_shotFolder.isEmpty()) return;
  QString name = QStringLiteral("%1 %2 %3").arg(++m_shots, 4, 10, QLatin1Char('0')).arg(m_screen, walkWindowName(window));
  name.replace(QRegularExpression(QStringLiteral("[/\\\\:\"*?<>|]")), QStringLiteral("_"));
  QGuiApplication::primaryScreen()->grabWindow(0).save(m_shotFolder + u'/' + name.left(120) + QStringLiteral(".png"));
}

const WalkSkip* ScreenWalk::Walker::skipOf(const QWidget* window, const QString& command) const {
  const QString className = QString::fromLatin1(window->metaObject()->className());
  for (const WalkSkip& skip : m_skips)
    if ((skip.window == u"*" || skip.window == className || skip.window == m_screen) && command.contains(skip.command))
      return &skip;
  return nullptr;
}

QList<WalkCommand> ScreenWalk::Walker::enumerate(QWidget* window) {
  QList<WalkPage> pages{WalkPage{}};
  const QList<QTabWidget*> tabs = tabWidgets(window);
  QList<int> shownTabs;
  for (int t = 0; t < tabs.size(); ++t) {
    shownTabs.append(tabs[t]->currentIndex());
    if (!tabs[t]->isVisible()) continue;
    for (int i = 0; i < tabs[t]->count(); ++i)
      if (i != tabs[t]->currentIndex() && tabs[t]->isTabEnabled(i)) {
        QString name = tabs[t]->tabText(i);
        pages.append({t, i, name.remove(u'&').trimmed()});
      }
  }
  QList<WalkCommand> commands;
  QSet<QAbstractButton*> seenButtons;
  QList<QKeySequence> seenKeys;
  // The pages with buttons no key of their own reaches: the pop-up menus
  // may.
  QList<WalkPage> unreached;
  for (const WalkPage& page : pages) {
    showPage(window, page);
    const QList<QAbstractButton*> buttons = commandButtons(window);
    if (!std::all_of(buttons.begin(), buttons.end(), hasOwnKeyboardPath)) unreached.append(page);
    QHash<QString, int> occurrences;
    for (QAbstractButton* button : buttons) {
      const QString label = buttonLabel(button);
      const int occurrence = occurrences[label]++;
      if (seenButtons.contains(button)) continue;
      seenButtons.insert(button);
      commands.append({WalkCommand::Kind::Button, page, label, occurrence});
    }
    for (const QKeySequence& key : commandKeys(window, buttons)) {
      if (seenKeys.contains(key)) continue;
      seenKeys.append(key);
      commands.append({WalkCommand::Kind::Key, page, key.toString()});
    }
  }
  for (int t = 0; t < tabs.size(); ++t) tabs[t]->setCurrentIndex(shownTabs[t]);
  // The pop-up menus of the page shown: each is asked for once, as a right
  // click asks, to read its entries, and once with the Menu key on it, as
  // the keyboard asks: only entries that key opens have a keyboard path.
  const QList<QWidget*> owners = menuOwners(window);
  // The Menu key where the keyboard starts opens a pop-up: a window whose
  // commands stand in pop-ups does not leave the key dead there.
  const QPointer<QWidget> start = QApplication::focusWidget();
  if (!owners.isEmpty()) {
    if (start && start->window() == window &&
        entriesOfMenuOpenedBy(window, [window] { pressMenuKey(window); }).isEmpty())
      note(QStringLiteral("the Menu key where the keyboard starts (%1) opens no pop-up, though %2 has one")
               .arg(widgetName(start), widgetName(owners.first())));
  }
  QSet<QString> keyedMenus;
  for (int o = 0; o < owners.size(); ++o) {
    QWidget* owner = owners[o];
    const QList<QStringList> entries =
        entriesOfMenuOpenedBy(owner, [owner = QPointer<QWidget>(owner)] { if (owner) requestMenu(owner); });
    bool keyed = false;
    // The keyboard goes there as a user's does, by Tab.
    if (owner->focusPolicy() & Qt::TabFocus) {
      if (!tabTo(window, owner)) {
        note(QStringLiteral("Tab does not reach %1, whose pop-up a right click opens").arg(widgetName(owner)));
      } else {
        keyed = !entriesOfMenuOpenedBy(window, [window] { pressMenuKey(window); }).isEmpty();
        if (!keyed)
          note(QStringLiteral("the Menu key on %1 opens no pop-up, though a right click does").arg(widgetName(owner)));
      }
    }
    // Each entry of a pop-up carries a number of its own.
    QSet<QString> numbers;
    for (const QStringList& entry : entries) {
      if (entry.size() != 1) continue;
      static const QRegularExpression kNumbered(QStringLiteral("^(\\d+)\\."));
      const QString number = kNumbered.match(entry.first()).captured(1);
      if (number.isEmpty()) continue;
      if (numbers.contains(number))
        note(QStringLiteral("the pop-up of %1 numbers two entries \"%2.\"").arg(widgetName(owner), number));
      numbers.insert(number);
    }
    for (const QStringList& entry : entries) {
      if (entry.isEmpty()) continue;
      WalkCommand command{WalkCommand::Kind::Menu, {}, owner->objectName()};
      command.menuOwner = o;
      command.entry = entry;
      commands.append(command);
      if (keyed) keyedMenus.insert(entry.join(u' '));
    }
  }
  if (start && start->window() == window) start->setFocus(Qt::OtherFocusReason);  // as it was
  for (const WalkPage& page : unreached) {
    showPage(window, page);
    checkKeyboardPaths(window, keyedMenus);
  }
  for (int t = 0; t < tabs.size(); ++t) tabs[t]->setCurrentIndex(shownTabs[t]);
  // A record editor's save or cancel closes it, and it opens again only
  // from its list with a record to edit: its other commands come first.
  std::stable_partition(commands.begin(), commands.end(), [](const WalkCommand& command) {
    static const QStringList closing = {QStringLiteral("저장"), QStringLiteral("선택"), QStringLiteral("취소"),
                                        QStringLiteral("닫기")};
    return command.kind != WalkCommand::Kind::Button ||
           std::none_of(closing.begin(), closing.end(), [&](const QString& word) { return command.label.contains(word); });
  });
  return commands;
}

namespace {

// Runs command on window as a user would: clicks its button, presses its
// key or asks for its pop-up menu (whose entry the run then chooses).
std::function<void()> commandTrigger(QWidget* window, const WalkCommand& command) {
  return [walked = QPointer<QWidget>(window), command] {
    if (!walked) return;
    switch (command.kind) {
      case WalkCommand::Kind::Button:
        if (QAbstractButton* button = findButton(walked, command)) button->click();
        break;
      case WalkCommand::Kind::Key:
        pressKey(walked, QKeySequence(command.label));
        break;
      case WalkCommand::Kind::Menu: {
        const QList<QWidget*> owners = menuOwners(walked);
        if (command.menuOwner < owners.size()) requestMenu(owners[command.menuOwner]);
        break;
      }
    }
  };
}

}  // namespace

void ScreenWalk::Walker::runCommand(QWidget* window, const WalkCommand& command) {
  activate(window);
  showPage(window, command.page);
  const QPointer<QWidget> alive = window;
  CommandRun run(*this, window, command, false);
  run.run(commandTrigger(window, command));
  if (!run.screensOpened().isEmpty() && alive && window->isVisible()) askAgain(window, command);
}

// The command opened screens: opened again with those screens left open
// behind window, each must come to the front with the keyboard.
void ScreenWalk::Walker::askAgain(QWidget* window, const WalkCommand& command) {
  const std::function<void()> trigger = commandTrigger(window, command);
  const QPointer<QWidget> alive = window;
  activate(window);
  showPage(window, command.page);
  CommandRun first(*this, window, command, true);
  const QList<QPointer<QWidget>> kept = first.run(trigger);
  if (!alive || !window->isVisible()) return;
  activate(window);
  CommandRun again(*this, window, command, true);
  again.run(trigger);
  if (!alive) return;
  for (const QPointer<QWidget>& screen : kept) {
    if (!screen || !screen->isVisible()) continue;
    if (!waitUntil([&] { return hasKeyboard(screen) && window_manager::isAbove(screen->internalWinId(), window->internalWinId()); },
                   kWalkSettleMs))
      note(QStringLiteral("asked for again, %1 does not come to the front with the keyboard (the keyboard stays with %2)")
               .arg(walkWindowName(screen), keyboardHolder()));
  }
  for (qsizetype i = kept.size() - 1; i >= 0; --i)
    if (kept[i] && kept[i]->isVisible()) closeAndCheck(kept[i], window);
}

void ScreenWalk::Walker::closeAndCheck(QWidget* window, QWidget* opener) {
  activate(window);
  CommandRun closing(*this, window, {WalkCommand::Kind::Key, {}, QStringLiteral("Esc")}, false);
  const QPointer<QWidget> target = window;
  closing.run([target] {
    if (target) pressKey(target, QKeySequence(Qt::Key_Escape));
  });
  // A screen Esc does not close is closed by its own close button, as a
  // user would by Tab and Space.
  if (!waitUntil([&] { return !target || !target->isVisible(); }, kWalkCloseMs))
    if (QAbstractButton* cancel = cancelButton(window)) {
      CommandRun cancelling(*this, window, {WalkCommand::Kind::Button, {}, buttonLabel(cancel)}, false);
      cancelling.run([target, cancel = QPointer<QAbstractButton>(cancel)] {
        if (target && cancel) cancel->click();
      });
    }
  if (!waitUntil([&] { return !target || !target->isVisible(); }, kWalkCloseMs)) {
    note(QStringLiteral("neither Esc nor its close button closes %1").arg(walkWindowName(window)));
    window->close();
    if (window->isVisible()) window->hide();
  }
  if (opener && opener->isVisible() && !waitUntil([opener] { return hasKeyboard(opener); }, kWalkSettleMs))
    note(QStringLiteral("after %1 closed, the keyboard went to %2, not back to %3")
             .arg(walkWindowName(window), keyboardHolder(), walkWindowName(opener)));
}

void ScreenWalk::Walker::closeBoxOnOpening(QWidget* window, QSet<QWidget*>& closed) {
  QWidget* box = QApplication::activeModalWidget();
  if (!box || box == window || !isMapped(box) || closed.contains(box)) return;
  closed.insert(box);
  checkOpened(box, window);
  QPointer<QWidget> closing = box;
  QTimer::singleShot(0, box, [closing] {
    if (closing && closing->isVisible()) pressKey(closing, QKeySequence(Qt::Key_Escape));
  });
}

// Brings a window whose state a command changed (a record being entered)
// back to how it opened: it is closed, any question answered No, and opened
// again by the walk.
void ScreenWalk::Walker::reset(const WalkTarget& target, QWidget* window) {
  const QPointer<QWidget> alive = window;
  {
    ScriptedMessageBoxes quiet(false);
    window->close();
    if (alive && window->isVisible()) window->hide();
  }
  if (alive && !window->isModal()) {
    target.open();
    if (alive) activate(window);
  }
}

int ScreenWalk::Walker::walkCommands(const WalkTarget& target, QWidget* window, const QList<WalkCommand>& commands,
                                     int next) {
  // A command may close its screen, and a screen closed may be deleted by
  // any wait that follows: the walk then finds the screen again.
  const QPointer<QWidget> alive = window;
  for (; next < commands.size(); ++next) {
    const WalkCommand& command = commands[next];
    m_command = command.describe();
    const QString entry = m_screen + QStringLiteral(": ") + m_command;
    if (const WalkSkip* skip = skipOf(window, m_command)) {
      m_skipped.append(entry + QStringLiteral(" (") + skip->reason + u')');
      continue;
    }
    m_run.append(entry);
    m_sinceProgress.restart();
    if (m_trace) std::cerr << "walk: " << traceClock() << ' ' << entry.toStdString() << std::endl;
    const QString before = buttonState(window);
    runCommand(window, command);
    if (!alive || !window->isVisible()) return next + 1;
    if (buttonState(window) != before) {
      reset(target, window);
      if (!alive || !window->isVisible()) return next + 1;
    }
  }
  return next;
}

void ScreenWalk::Walker::unstick() {
  if (m_sinceProgress.elapsed() < kWalkStuckMs) return;
  m_sinceProgress.restart();
  note(QStringLiteral("stuck for %1 s; every window over the main window closed").arg(kWalkStuckMs / 1000));
  for (QWidget* window : shownWindows()) {
    if (window == m_home) continue;
    if (auto* dialog = qobject_cast<QDialog*>(window))
      dialog->reject();
    else
      window->close();
  }
}

void ScreenWalk::Walker::walk(const WalkTarget& target) {
  m_screen = target.name;
  m_sinceProgress.start();
  QTimer watchdog;
  QObject::connect(&watchdog, &QTimer::timeout, [this] { unstick(); });
  watchdog.start(1000);
  QList<WalkCommand> commands;
  bool enumerated = false;
  int next = 0;
  for (int opening = 0; !enumerated || next < commands.size(); ++opening) {
    if (opening > commands.size() + 1) break;
    m_command = opening == 0 ? QStringLiteral("open") : QStringLiteral("open again");
    bool returned = false;
    bool found = false;
    QTimer finder;
    QSet<QWidget*> boxesOnOpening;
    QObject::connect(&finder, &QTimer::timeout, [&] {
      QWidget* window = target.window();
      if (window && window->isVisible() && !isMapped(window)) closeBoxOnOpening(window, boxesOnOpening);
      if (!window || !isMapped(window)) return;
      finder.stop();
      found = true;
      checkOpened(window, m_home);
      if (!enumerated) {
        commands = enumerate(window);
        enumerated = true;
      }
      const QPointer<QWidget> alive = window;
      next = walkCommands(target, window, commands, next);
      if (!alive || !window->isVisible()) return;
      if (next >= commands.size() && !isDialogWindow(window)) {
        // Asked for again from the main window, the screen comes to the front.
        m_command = QStringLiteral("open again");
        activate(m_home);
        target.open();
        if (!waitUntil([window] { return hasKeyboard(window); }, kWalkSettleMs))
          note(QStringLiteral("asked for again, it does not come to the front with the keyboard (it stays with %1)")
                   .arg(keyboardHolder()));
      }
      m_command = QStringLiteral("close");
      closeAndCheck(window, m_home);
    });
    finder.start(kWalkTickMs);
    activate(m_home);
    QElapsedTimer sinceReturned;
    QTimer::singleShot(0, m_home, [&] {
      target.open();
      returned = true;
      sinceReturned.start();
    });
    // A screen shows before its opening returns; one that has not shown
    // soon after (refused, or wanting a record to open on) does not open.
    if (!waitUntil([&] { return returned && (found || sinceReturned.elapsed() > kWalkSettleMs); }, kWalkCommandMs * 4) ||
        !found) {
      finder.stop();
      if (opening == 0) {
        note(QStringLiteral("does not open"));
        return;
      }
      // An editor its own command closed (saved) opens again only from its
      // list, with a record to edit: the commands after that one are not
      // walked.
      for (; next < commands.size(); ++next)
        m_skipped.append(m_screen + QStringLiteral(": ") + commands[next].describe() +
                         QStringLiteral(" (the screen opens again only from its list)"));
      return;
    }
    // A window closed by its own command, or a dialog run again.
    waitUntil([&] { return returned; }, kWalkCommandMs);
    if (!enumerated) break;
  }
  closeLeftOpen();
}

void ScreenWalk::Walker::closeLeftOpen() {
  ScriptedMessageBoxes quiet(false);
  for (QWidget* window : shownWindows()) {
    if (window == m_home) continue;
    window->close();
    if (window->isVisible()) window->hide();
  }
  activate(m_home);
}

ScreenWalk::ScreenWalk(QWidget* home, QList<WalkSkip> skips)
    : m_walker(std::make_unique<Walker>(home, std::move(skips))) {}

ScreenWalk::~ScreenWalk() = default;

void ScreenWalk::walk(const WalkTarget& target) { m_walker->walk(target); }

void ScreenWalk::setScreenshotFolder(const QString& folder) {
  m_walker->m_shotFolder = folder;
  if (!folder.isEmpty()) QDir().mkpath(folder);
}

void ScreenWalk::setTrace(bool trace) { m_walker->m_trace = trace; }

void ScreenWalk::setDialogCheck(std::function<QString(QWidget*)> check) {
  m_walker->m_dialogCheck = std::move(check);
}

void ScreenWalk::setKnownFaults(QList<WalkSkip> known) { m_walker->m_known = std::move(known); }
QStringList ScreenWalk::knownFaults() const { return m_walker->m_knownMet; }

const QList<WalkFinding>& ScreenWalk::findings() const { return m_walker->m_findings; }
QStringList ScreenWalk::commandsRun() const { return m_walker->m_run; }
QStringList ScreenWalk::commandsSkipped() const { return m_walker->m_skipped; }
QStringList ScreenWalk::windowsLargerThanTheScreen() const { return m_walker->m_tooLarge; }

QString describeFindings(const QList<WalkFinding>& findings) {
  QStringList lines;
  for (const WalkFinding& finding : findings)
    lines.append(QStringLiteral("%1 | %2 | %3").arg(finding.screen, finding.command, finding.fault));
  return lines.join(u'\n');
}

bool inWalkPart(int index) {
  const QStringList part = qEnvironmentVariable("PLACEON_WALK_PART").split(u'/');
  if (part.size() != 2) return true;
  const int count = std::max(part[1].toInt(), 1);
  return index % count == part[0].toInt();
}
