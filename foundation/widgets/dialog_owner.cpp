#include "foundation/widgets/dialog_owner.h"

#include "platform/windowing/desktop_windows.h"
#include "platform/windowing/window_layer.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

bool isDialog(const QWidget* widget) {
  return widget->isWindow() &&
         (widget->windowType() == Qt::Dialog || qobject_cast<const QDialog*>(widget) || widget->isModal());
}

// A screen: a window of its own that is no dialog, a plain one or a tool
// window (the stay-on-top record screens), no tool tip, menu or splash.
bool isScreen(const QWidget* widget) {
  const Qt::WindowType type = widget->windowType();
  return widget->isWindow() && (type == Qt::Window || type == Qt::Tool) && !isDialog(widget);
}

// The window a screen was opened from, kept on the screen itself so that it
// goes with it. A screen stays above nothing, so its opener is only where
// the keyboard goes back to.
class ScreenOpener : public QObject {
 public:
  ScreenOpener(QWidget* screen, QWidget* opener) : QObject(screen), opener_(opener) {
    setObjectName(kName);
  }

  static void remember(QWidget* screen, QWidget* opener) {
    delete record(screen);
    if (opener) new ScreenOpener(screen, opener);
  }

  static QWidget* of(const QWidget* screen) {
    const ScreenOpener* found = record(screen);
    return found ? found->opener_.data() : nullptr;
  }

 private:
  static constexpr const char* kName = "screenOpener";

  // Found by its name: the class has no meta-object of its own, so a
  // search by type would take any child.
  static ScreenOpener* record(const QWidget* screen) {
    return static_cast<ScreenOpener*>(
        screen->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
  }

  QPointer<QWidget> opener_;
};

QWidget* widgetOfWindow(const QWindow* window) {
  if (!window) return nullptr;
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget* widget : windows)
    if (widget->windowHandle() == window) return widget;
  return nullptr;
}

// Windows are numbered, on the window itself, in the order they are shown
// and the order they take the keyboard; the newest shown is kept.
constexpr const char* kShownOrder = "dialogOwnershipShownOrder";
constexpr const char* kActivatedOrder = "dialogOwnershipActivatedOrder";
constexpr const char* kFrontOrder = "dialogOwnershipFrontOrder";
quint64 shownCount = 0;
QPointer<QWidget> lastShown;
QElapsedTimer lastShownClock;

quint64 shownOrder(const QWidget* window) { return window->property(kShownOrder).toULongLong(); }

// The order a window was last brought to the front by the program, as if
// shown then, counted apart from the order it was shown in.
void noteBroughtToFront(QWidget* window) { window->setProperty(kFrontOrder, ++shownCount); }
quint64 frontOrder(const QWidget* window) {
  return std::max(shownOrder(window), window->property(kFrontOrder).toULongLong());
}
quint64 activatedOrder(const QWidget* window) { return window->property(kActivatedOrder).toULongLong(); }

void noteShown(QWidget* window) {
  window->setProperty(kShownOrder, ++shownCount);
  lastShown = window;
  lastShownClock.start();
}

// Whether the window shown last, after the first shownBefore windows, is
// still open. (A widget shown as a window of its own for a moment, before
// its form took it in, is a window no longer.)
bool openSince(quint64 shownBefore) {
  return lastShown && lastShown->isWindow() && lastShown->isVisible() && shownOrder(lastShown) > shownBefore;
}

QPointer<QWidget> lastActivated;

void noteActivated(QWidget* window) {
  window->setProperty(kActivatedOrder, ++shownCount);
  lastActivated = window;
}

// Whether window has the keyboard as it hides: the active window, or the
// last to have been one when hiding it has already left none active.
bool hasKeyboard(const QWidget* window) {
  const QWidget* active = QApplication::activeWindow();
  return active == window || (!active && lastActivated == window);
}

// A window just shown to take the keyboard, which the window system has
// not given it yet: shown after the active window took the keyboard, a
// moment ago, and not one shown without taking it (a call's pop-up).
QWidget* windowAboutToWork(const QWidget* active, const QWidget* opening) {
  constexpr qint64 kMomentMs = 1000;
  QWidget* shown = lastShown;
  // (A widget shown as a window of its own for a moment is one no longer.)
  if (!shown || shown == opening || !shown->isWindow() || !shown->isVisible() ||
      shown->testAttribute(Qt::WA_ShowWithoutActivating))
    return nullptr;
  if (lastShownClock.elapsed() > kMomentMs) return nullptr;
  return !active || shownOrder(shown) > activatedOrder(active) ? shown : nullptr;
}

// The window the keyboard is being given back to, from the moment a window
// of its closes until the window system has done so (or a short while has
// passed, or the user has clicked elsewhere): a box opened meanwhile
// belongs to it, not to the window the system moved the keyboard to first.
constexpr int kKeyboardReturnMs = 2000;
QPointer<QWidget> keyboardOwedTo;
QElapsedTimer keyboardOwedClock;
quint64 keyboardOwedSince = 0;  // the windows shown until then
quint64 userClicks = 0;

void oweKeyboard(QWidget* window) {
  keyboardOwedTo = window;
  keyboardOwedClock.start();
  keyboardOwedSince = shownCount;
}

// A window shown or brought to the front since takes the keyboard by
// right, and a click is the user's own choice: either settles what was
// owed.
void noteKeyboardMoved(QWindow* window) {
  const QWidget* target = widgetOfWindow(window);
  if (target && frontOrder(target) > keyboardOwedSince) keyboardOwedTo = nullptr;
}

void noteUserClick() {
  ++userClicks;
  keyboardOwedTo = nullptr;
}

QWidget* windowOwedKeyboard() {
  if (!keyboardOwedTo || !keyboardOwedTo->isVisible() || keyboardOwedClock.elapsed() > kKeyboardReturnMs)
    return nullptr;
  return keyboardOwedTo;
}

// The window that window was opened from: a dialog's owner or a screen's
// opener.
QWidget* openerOf(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  if (QWidget* owner = widgetOfWindow(handle ? handle->transientParent() : nullptr)) return owner;
  return ScreenOpener::of(window);
}

// The window the user works in as opening opens: the active window, or,
// while the window system has not yet moved the keyboard on from a box that
// has just closed, the window that box was opened from; but a window shown
// a moment ago to take the keyboard (the SMS window whose notice opens as
// it opens) comes first.
QWidget* workingWindow(const QWidget* opening) {
  QWidget* window = QApplication::activeWindow();
  for (int hop = 0; window && !window->isVisible() && hop < 8; ++hop) window = openerOf(window);
  if (window && !window->isVisible()) window = nullptr;
  if (QWidget* starting = windowAboutToWork(window, opening)) return starting;
  if (QWidget* owed = windowOwedKeyboard(); owed && owed != opening) return owed;
  return window != opening ? window : nullptr;
}

// Gives the keyboard back to owner once a dialog of its has closed. The
// window manager picks a window of its own choosing when the dialog goes
// (openbox the main window, not a stay-on-top screen) and may do so after
// our request, or refuse a request that arrives while the dialog is still
// being unmapped; so for a short while the first move of the keyboard to
// another window of ours is taken as that fallback and answered.
class KeyboardReturn : public QObject {
 public:
  explicit KeyboardReturn(QWidget* owner)
      : QObject(owner), owner_(owner), shownBefore_(shownCount), clicksBefore_(userClicks) {
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeyboardReturn::keyboardMoved);
    oweKeyboard(owner);
    QTimer::singleShot(kKeyboardReturnMs, this, &QObject::deleteLater);
    owner_->activateWindow();
  }

 private:
  // The fallback is answered once; a later move, or one after a click, is
  // the user's own, and a dialog opened meanwhile (the next box of a chain)
  // or a window shown since keeps the keyboard.
  void keyboardMoved(QWindow* window) {
    // The closing dialog itself may still be reported as it goes.
    if (!window || window == owner_->windowHandle() || !window->isVisible()) return;
    const QWidget* target = widgetOfWindow(window);
    const bool shownSince = (target && frontOrder(target) > shownBefore_) || openSince(shownBefore_);
    const bool clicked = userClicks != clicksBefore_;
    if (!shownSince && !clicked && owner_->isVisible() && !QApplication::activeModalWidget()) owner_->activateWindow();
    deleteLater();
  }

  QWidget* owner_;
  quint64 shownBefore_;
  quint64 clicksBefore_;
};

// The frame the window manager puts around window: its own once it has
// been framed, else the widest of the frames around our other windows (the
// same window manager frames them alike; a maximised window or a strip
// without a title bar has less).
QMargins frameOf(const QWidget* window) {
  if (const QWindow* handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
    return handle->frameMargins();
  QMargins widest;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == window || !other->isVisible() || !other->windowHandle()) continue;
    const QMargins frame = other->windowHandle()->frameMargins();
    widest = QMargins(std::max(widest.left(), frame.left()), std::max(widest.top(), frame.top()),
                      std::max(widest.right(), frame.right()), std::max(widest.bottom(), frame.bottom()));
  }
  return widest;
}

// Set on a window whose content stands in a scroll area of its own.
constexpr const char* kContentScrolls = "dialogOwnershipContentScrolls";
// Set on a window that sizes itself to the screen (fitsItselfToTheScreen).
constexpr const char* kFitsItself = "dialogOwnershipFitsItself";


// Along one scroll bar, the value that shows length (at most the view's)
// of a box of a window's content from start, its place in the content: the
// least that does (the content stays at its own start as long as it can),
// or, unless fromStart, the bar's own value when it shows that already (the
// view does not jump while the keyboard moves within it).
int valueShowing(const QScrollBar* bar, int start, int length, int view, bool fromStart) {
  const int least = std::max(0, start + length - view);
  const int most = std::max(least, start);
  return fromStart ? least : std::clamp(bar->value(), least, most);
}

// The part across of a box at `at` that a view `width` wide shows, as its
// start and length in the content. A box at most half the view wide is
// shown whole (shown from the content's start as far as may be, it shows
// the caption left of it too when both fit), and so is a wider one that
// fits the view when the content's start shows none of it. A wider box
// whose first letters the content's start shows (a window's memo, opening
// with the keyboard) leaves the content at its start; one wider than the
// view shows the view's width of it from its start.
std::pair<int, int> spanAcross(const QRect& at, int width) {
  constexpr int kStartShown = 40;  // a few letters of a box
  const bool startShown = at.left() + kStartShown <= width;
  if (at.width() <= width && (at.width() <= width / 2 || !startShown)) return {at.left(), at.width()};
  return {at.left(), startShown ? std::min(at.width(), width - at.left()) : width};
}

// The scroll area a window's content stands in when the screen cannot hold
// it: it asks for the room the content needs, not a scroll area's usual few
// hundred pixels, so that a window sized to its layout again (its parts
// shown or hidden) asks for all the screen has, not less.
//
// It keeps the box with the keyboard in view: scrolled to when it takes
// the keyboard, and again, from the content's start, whenever the view
// changes size until the user scrolls or the keyboard moves on. Across, it
// shows the box whole (spanAcross), scrolled from the content's start no
// further than that takes: a box's caption stands to its left, and a box
// the keyboard comes back to leaves the content cut no more than it must. A
// box is brought into view as the window opens, before the window manager
// has given the window its final size; scrolled for a smaller view then,
// the content would open scrolled off its start for nothing.
class ContentScrollArea : public QScrollArea {
 public:
  explicit ContentScrollArea(QWidget* parent) : QScrollArea(parent) {
    // A bar dragged, the wheel turned: the user's own scroll, kept.
    for (const QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
      connect(bar, &QAbstractSlider::actionTriggered, this, [this] { m_shown = nullptr; });
  }

  QSize sizeHint() const override {
    const QWidget* content = widget();
    if (!content) return QScrollArea::sizeHint();
    // With room for the bars, which a screen too small for the content shows.
    return content->sizeHint().expandedTo(content->minimumSizeHint()) +
           QSize(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
  }

  // Brings box, which has the keyboard, into view: from its start, the
  // whole of it down (of a box taller than half the view, that half), and
  // across as spanAcross says.
  void showKeyboardBox(QWidget* box) {
    if (!widget() || !widget()->isAncestorOf(box)) return;
    m_shown = box;
    scrollTo(box, false);
  }

 protected:
  // A window opened again opens at its content's start, not where it was
  // scrolled to when it closed; one restored from an icon keeps its view.
  void showEvent(QShowEvent* event) override {
    QScrollArea::showEvent(event);
    if (event->spontaneous()) return;
    m_shown = nullptr;
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) bar->setValue(bar->minimum());
  }
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    showAgainFromStart();
  }
  // The view changes size on its own too, as a bar comes or goes.
  bool viewportEvent(QEvent* event) override {
    const bool handled = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize) showAgainFromStart();
    return handled;
  }

 private:
  void showAgainFromStart() {
    if (m_shown && m_shown == window()->focusWidget()) scrollTo(m_shown, true);
  }

  void scrollTo(const QWidget* box, bool fromStart) {
    const QRect at(box->mapTo(widget(), QPoint(0, 0)), box->size());
    QScrollBar* across = horizontalScrollBar();
    QScrollBar* down = verticalScrollBar();
    const int width = viewport()->width();
    const auto [start, length] = spanAcross(at, width);
    across->setValue(valueShowing(across, start, length, width, true));
    const int view = viewport()->height();
    down->setValue(valueShowing(down, at.top(), std::min(at.height(), view / 2), view, fromStart));
  }

  QPointer<QWidget> m_shown;  // the box last brought into view, till the user scrolls
};

// Puts the content of window, whose layout needs more room than the screen
// has (a small display), into a scroll area that fills the window: the
// window then fits the screen and its content scrolls. Once per window;
// a window without a layout, or one of Qt's, stays as it is.
void scrollContent(QWidget* window) {
  QLayout* content = window->layout();
  if (!content || window->property(kContentScrolls).toBool() || window->property(kFitsItself).toBool() ||
      isQtOwnDialog(window))
    return;
  window->setProperty(kContentScrolls, true);
  // Moving a box to another parent takes the keyboard from it: the box the
  // window's opening gave it to (a screen's list) gets it back, or the
  // window would give it, once active, to its first box in the Tab order
  // instead, wherever that stands.
  const QPointer<QWidget> keyboard = window->focusWidget();
  auto* inner = new QWidget;
  inner->setLayout(content);  // takes the layout and its widgets from window
  auto* scroll = new ContentScrollArea(window);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidget(inner);
  auto* frame = new QVBoxLayout(window);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(scroll);
  window->setMinimumSize(0, 0);
  scroll->show();
  if (keyboard && keyboard != window) keyboard->setFocus(Qt::OtherFocusReason);
}

// The size of window, from size, grown by a scroll bar's thickness where
// its content, which scrolls, would fit but for the other way's bar. The
// window manager may give a window the size it asked for before its
// content moved into the scroll area, a bar's thickness short: the content
// would open scrolled by a few pixels.
QSize withRoomForTheBars(const QWidget* window, QSize size) {
  const auto* scroll = window->findChild<const ContentScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
  if (!scroll || !scroll->widget()) return size;
  const QSize content = scroll->widget()->minimumSizeHint();
  const int across = scroll->horizontalScrollBar()->sizeHint().height();
  const int down = scroll->verticalScrollBar()->sizeHint().width();
  if (size.height() >= content.height()) size.setHeight(std::max(size.height(), content.height() + across));
  if (size.width() >= content.width()) size.setWidth(std::max(size.width(), content.width() + down));
  return size;
}

// Set on a window shown and not yet on the display.
constexpr const char* kFitWhenExposed = "dialogOwnershipFitWhenExposed";

// Keeps a window that has just been shown inside the work area of its
// screen, frame and all: a size the screen cannot hold (a small display, a
// size stored on a larger one) shrinks to it, as far as the window's
// minimum allows, and a corner that leaves part of it beyond an edge moves
// in.
//
// As it opens, a window whose content scrolls is given the room its
// scroll bars take (withRoomForTheBars).
void keepInsideWorkArea(QWidget* window, bool opening = false) {
  const QScreen* screen = window->screen();
  if (!screen || window->isMaximized() || window->isFullScreen()) return;
  const QRect room = screen->availableGeometry().marginsRemoved(frameOf(window));
  QRect client = window->geometry();
  if (client.isEmpty()) return;  // not laid out yet
  const QSize needs = window->minimumSize().expandedTo(window->minimumSizeHint());
  if (needs.width() > room.width() || needs.height() > room.height()) scrollContent(window);
  const QSize size = opening ? withRoomForTheBars(window, client.size()) : client.size();
  client.setSize(size.boundedTo(room.size()).expandedTo(window->minimumSize()));
  client.moveLeft(std::max(room.left(), std::min(client.left(), room.right() + 1 - client.width())));
  client.moveTop(std::max(room.top(), std::min(client.top(), room.bottom() + 1 - client.height())));
  if (client != window->geometry()) window->setGeometry(client);
}

// Whether window, framed by the window manager, stands past the work area
// of its screen. (Before its frame is known its place is not yet its own.)
bool grewPastWorkArea(const QWidget* window) {
  const QScreen* screen = window->screen();
  const QWindow* handle = window->windowHandle();
  if (!screen || !handle || handle->frameMargins().isNull() || window->isMaximized() || window->isFullScreen())
    return false;
  return !screen->availableGeometry().contains(window->frameGeometry());
}

// Keeps window inside its work area for a second after it was framed: the
// window manager may still apply the size the window asked for before it
// was fitted, too large, or, for a window whose content scrolls, short of
// the room its bars take.
void keepInsideWhileSettling(QWidget* window, int checksLeft = 20) {
  if (!window->isVisible() || checksLeft == 0) return;
  if (grewPastWorkArea(window) || window->property(kContentScrolls).toBool()) keepInsideWorkArea(window, true);
  QTimer::singleShot(50, window, [window, checksLeft] { keepInsideWhileSettling(window, checksLeft - 1); });
}

// keepInsideWorkArea once the window manager has framed window: a window
// exposed before its frame is known (no other window of ours framed to
// go by) would otherwise stand a title bar's height past the screen's edge.
// Checked every 50 ms for ten seconds at most: a busy window manager may
// frame a window seconds after it was shown.
void keepInsideOnceFramed(QWidget* window, int checksLeft = 200) {
  const bool framed = window->windowHandle() && !window->windowHandle()->frameMargins().isNull();
  if (framed || checksLeft == 0) {
    if (!window->isVisible()) return;
    keepInsideWorkArea(window, true);
    keepInsideWhileSettling(window);
    return;
  }
  QTimer::singleShot(50, window, [window, checksLeft] { keepInsideOnceFramed(window, checksLeft - 1); });
}

// Whether the keyboard is on a box of window a user can see: a widget of
// it that is shown and enabled, or the window itself when it answers the
// keys itself (takes the focus).
bool keyboardOnABox(const QWidget* window) {
  const QWidget* focus = window->focusWidget();
  if (!focus) return false;
  if (focus == window) return window->focusPolicy() != Qt::NoFocus;
  return focus->isVisible() && focus->isEnabled();
}

// A window that takes the keyboard with it on no box (the box it was on
// hidden or disabled meanwhile, or none ever given it) gets it on its
// first box, once its own activation has set the focus.
void putKeyboardOnABox(QWidget* window) {
  QTimer::singleShot(0, window, [window] {
    if (QApplication::activeWindow() != window || keyboardOnABox(window)) return;
    for (QWidget* next = window->nextInFocusChain(); next && next != window; next = next->nextInFocusChain())
      if ((next->focusPolicy() & Qt::TabFocus) && next->window() == window && next->isVisible() && next->isEnabled()) {
        next->setFocus(Qt::OtherFocusReason);
        return;
      }
  });
}

// The box that has the keyboard in a window whose content scrolls is
// brought into view, once the window has laid its content out: a user
// types where they can see.
void bringKeyboardBoxIntoView(QWidget* window) {
  QTimer::singleShot(0, window, [window] {
    QWidget* box = window->focusWidget();
    if (!box || !window->property(kContentScrolls).toBool()) return;
    if (auto* scroll = window->findChild<ContentScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
      scroll->showKeyboardBox(box);
  });
}

class DialogOwnership : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A click is the user choosing a window: no keyboard is owed any more.
    if (event->type() == QEvent::MouseButtonPress && event->spontaneous()) {
      noteUserClick();
      return false;
    }
    if (event->type() == QEvent::WindowActivate) {
      if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow()) {
        noteActivated(window);
        putKeyboardOnABox(window);
        bringKeyboardBoxIntoView(window);
      }
      return false;
    }
    // After the window's own showing has placed it (a stored place, a
    // dialog centred on its parent), and again once it is on the display,
    // framed: the window manager's frame is known only then, and the
    // window's own opening may have moved it meanwhile.
    if (event->type() == QEvent::ShowToParent) {
      if (auto* window = qobject_cast<QWidget*>(watched); window && (isDialog(window) || isScreen(window))) {
        keepInsideWorkArea(window, true);
        window->setProperty(kFitWhenExposed, true);
      }
      return false;
    }
    // A window whose content scrolls is one that the screen cannot hold:
    // whatever resizes it (its layout settling) keeps it inside.
    if (event->type() == QEvent::Resize) {
      if (auto* window = qobject_cast<QWidget*>(watched);
          window && window->isWindow() && window->isVisible() && window->property(kContentScrolls).toBool())
        keepInsideWorkArea(window);
      return false;
    }
    if (event->type() == QEvent::Expose) {
      QWidget* window = widgetOfWindow(qobject_cast<QWindow*>(watched));
      if (window && window->property(kFitWhenExposed).toBool() && window->windowHandle()->isExposed()) {
        window->setProperty(kFitWhenExposed, false);
        keepInsideOnceFramed(window);
      }
      return false;
    }
    // Show arrives before the window is mapped, so the window manager sees
    // the owner from the start; Hide arrives once it is unmapped.
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    const bool shown = event->type() == QEvent::Show;
    if (isDialog(widget)) {
      if (shown) {
        keepAboveStayOnTopWindows(widget);
        takeOwner(widget);
        noteShown(widget);
      } else if (!openedSince(widget)) {
        giveBackKeyboard(widget);
      }
    } else if (isScreen(widget)) {
      // A screen the window system shows again (restored from an icon)
      // keeps the opener it had.
      if (shown && !event->spontaneous()) {
        ScreenOpener::remember(widget, workingWindow(widget));
        noteShown(widget);
      } else if (!shown && !openedSince(widget)) {
        giveBackKeyboard(widget, ScreenOpener::of(widget));
      }
    }
    return false;
  }

 private:

  // Whether window opened another window that is still open (a question
  // whose answer opens a record): the keyboard stays with that one.
  static bool openedSince(const QWidget* window) { return lastShown != window && openSince(shownOrder(window)); }

  // A window that stays on top (the SMS sender, a record) would cover a
  // box opened after it from a window that does not: while one is open,
  // every box opens in its layer too. Decided at each showing, before the
  // window system sees the window.
  static void keepAboveStayOnTopWindows(QWidget* dialog) {
    if (dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool stayOnTopOpen = std::any_of(windows.begin(), windows.end(), [dialog](const QWidget* other) {
      return other != dialog && other->isVisible() && (isScreen(other) || isDialog(other)) &&
             other->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
    // Another program's window that stays on top (callmark's call window
    // beside placeon) covers a box opened under it as much.
    setOpensAboveOthers(dialog->windowHandle(), stayOnTopOpen || windowing::anotherProgramStaysAbove());
  }

  static void takeOwner(QWidget* dialog) {
    QWidget* opener = dialogOpener(dialog);
    QWindow* window = dialog->windowHandle();
    if (!opener && isFirstWindow(dialog)) takeKeyboardOnceShown(dialog);
    if (!opener || !window) return;
    opener->winId();  // the owner needs a native window to be one
    // The window system keeps only dialogs above their owner: a modal
    // window of another type (a data screen run modally) is made one.
    if (dialog->windowType() != Qt::Dialog && dialog->windowType() != Qt::Tool)
      window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    window->setTransientParent(opener->windowHandle());
  }

  // Whether no other window of the program is open (a box at start-up).
  static bool isFirstWindow(const QWidget* dialog) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::none_of(windows.begin(), windows.end(),
                        [dialog](const QWidget* window) { return window != dialog && window->isVisible(); });
  }

  // The window manager gives a new tool window no keyboard of its own
  // accord; a box the program opens before any other window asks for it,
  // or its keys would do nothing until a click.
  static void takeKeyboardOnceShown(QWidget* dialog) {
    QTimer::singleShot(0, dialog, [dialog] {
      if (dialog->isVisible()) dialog->activateWindow();
    });
  }

  static void giveBackKeyboard(QWidget* dialog) {
    const QWindow* window = dialog->windowHandle();
    QWidget* owner = widgetOfWindow(window ? window->transientParent() : nullptr);
    // Only a dialog that had the keyboard hands it back: a box closing
    // while the user works elsewhere takes nothing from there. (Qt may not
    // have heard yet that the dialog took the keyboard from its owner.)
    // (A hidden window Qt still calls active is no window the user works in.)
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && active != dialog && active != owner) return;
    giveKeyboardTo(owner);
  }

  // A screen hands the keyboard back only when it has it: one closing on
  // its own (a call's pop-up) takes it from no one, this program or another.
  // It goes back to another program's window the user came from to the
  // screen, while that is still shown (callmark's call window, clicked from
  // placeon, closed with Esc); otherwise to its opener.
  static void giveBackKeyboard(QWidget* screen, QWidget* opener) {
    if (!hasKeyboard(screen)) return;
    const WId cameFrom = windowing::keyboardBefore(screen->internalWinId());
    if (cameFrom != 0 && !windowing::isOwnWindow(cameFrom) && windowing::isShown(cameFrom))
      return windowing::giveKeyboardTo(cameFrom);
    giveKeyboardTo(opener);
  }

  static void giveKeyboardTo(QWidget* owner) {
    if (owner && owner->isVisible()) new KeyboardReturn(owner);
  }
};

}  // namespace

void installDialogOwnership(QApplication* application) {
  static const char* const kInstalled = "dialogOwnershipInstalled";
  if (application->property(kInstalled).toBool()) return;
  application->setProperty(kInstalled, true);
  application->installEventFilter(new DialogOwnership(application));
  // Where the keyboard comes from to each window, for the screens that give
  // it back when they close.
  windowing::followKeyboard();
  QObject::connect(application, &QGuiApplication::focusWindowChanged, application, noteKeyboardMoved);
  QObject::connect(application, &QApplication::focusChanged, application, [](QWidget*, QWidget* now) {
    if (now) bringKeyboardBoxIntoView(now->window());
  });
}

QWidget* dialogOpener(const QWidget* dialog) {
  const auto onTop = [](const QWidget* window) { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
  QWidget* parent = dialog && dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  QWidget* working = workingWindow(dialog);
  // A dialog given a stay-on-top window for its parent belongs to that
  // window even when the window system has moved the keyboard behind it
  // (to the main window once a print job's own windows went): owned by
  // another window it would open behind its parent.
  if (parent && parent->isVisible() && onTop(parent) && working && !onTop(working)) return parent;
  return working ? working : parent;
}

void showInFront(QWidget* screen) {
  screen->setWindowState(screen->windowState() & ~Qt::WindowMinimized);
  screen->show();
  // The keyboard it is given now is the program's choice, which no window
  // giving the keyboard back (a progress window that closed as the screen's
  // list was filled) takes from it.
  noteBroughtToFront(screen);
  screen->raise();
  screen->activateWindow();
}

void showAfresh(QWidget* screen) {
  if (screen->isVisible()) {
    QShowEvent reopening;
    QCoreApplication::sendEvent(screen, &reopening);
    // Its opening may have placed it anew (a stored place).
    keepInsideWorkArea(screen);
  }
  showInFront(screen);
}

bool isQtOwnDialog(const QWidget* window) {
  for (const char* qtOwn : {"QMessageBox", "QFileDialog", "QPrintPreviewDialog", "QAbstractPrintDialog",
                            "QPageSetupDialog", "QColorDialog", "QFontDialog", "QInputDialog", "QProgressDialog"})
    if (window->inherits(qtOwn)) return true;
  return false;
}

void fitsItselfToTheScreen(QWidget* window) { window->setProperty(kFitsItself, true); }
