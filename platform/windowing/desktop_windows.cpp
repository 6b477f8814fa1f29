/*
 * Reads window state from the X properties that the window manager keeps on the root and on each
 * window, and asks it to move the keyboard. Queries read afresh each time; the only state kept is
 * the follower's record of which window had the keyboard before another, which starts with
 * followKeyboard. Without an X connection, the functions that need one return 0 or false, or do
 * nothing.
 */
#include "platform/windowing/desktop_windows.h"

#include "platform/windowing/x_properties.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>

namespace windowing {

namespace {

QList<quint32> stateOf(xcb_connection_t* x, WId window) {
  return x::values(x, xcb_window_t(window), x::atom(x, "_NET_WM_STATE"), XCB_ATOM_ATOM);
}

WId activeWindowOf(xcb_connection_t* x) {
  const QList<quint32> active = x::values(x, x::root(x), x::atom(x, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
  return active.isEmpty() ? 0 : WId(active.first());
}

// Follows the root window's _NET_ACTIVE_WINDOW as it changes (the
// application selects the root's property changes already), each window
// that takes the keyboard remembering the one that had it.
class KeyboardFollower : public QAbstractNativeEventFilter {
 public:
  // Starts from the window active now, so the first change already has a predecessor to record.
  explicit KeyboardFollower(xcb_connection_t* x)
      : m_x(x), m_root(x::root(x)), m_activeAtom(x::atom(x, "_NET_ACTIVE_WINDOW")), m_active(activeWindowOf(x)) {}

  // Returns false on every path, so the event still reaches Qt and the other filters.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client; it is masked off before the type is
    // compared.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    if (change->window != m_root || change->atom != m_activeAtom) return false;
    // The event says that the property changed, not its new value, so the value is read here.
    const WId now = activeWindowOf(m_x);
    // With A active, a change to B records A before B. A change to 0 (no active window) keeps B as
    // the last holder, so a following C records B. A window that returns later overwrites its
    // earlier entry.
    if (now != 0 && now != m_active && m_active != 0) m_before.insert(now, m_active);
    if (now != 0) m_active = now;
    return false;
  }

  // 0 for a window that has not taken the keyboard from another since following began.
  WId before(WId window) const { return m_before.value(window); }

 private:
  xcb_connection_t* m_x;
  xcb_window_t m_root;
  xcb_atom_t m_activeAtom;
  WId m_active;
  QHash<WId, WId> m_before;
};

KeyboardFollower* g_follower = nullptr;

}  // namespace

WId keyboardWindow() {
  xcb_connection_t* x = x::connection();
  return x ? activeWindowOf(x) : 0;
}

void followKeyboard() {
  xcb_connection_t* x = x::connection();
  // A second call would install a second filter, so it does nothing. Without a connection the
  // follower stays null and a later call can still succeed.
  if (!x || g_follower) return;
  // Lives as long as the application, which holds it among its filters.
  g_follower = new KeyboardFollower(x);
  QCoreApplication::instance()->installNativeEventFilter(g_follower);
}

WId keyboardBefore(WId window) { return g_follower ? g_follower->before(window) : 0; }

void giveKeyboardTo(WId window) {
  xcb_connection_t* x = x::connection();
  if (!x || window == 0) return;
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = xcb_window_t(window);
  request.type = x::atom(x, "_NET_ACTIVE_WINDOW");
  // Source 2: the user's own pick, which the window manager does not
  // refuse as a program's attempt to take the keyboard.
  request.data.data32[0] = 2;
  request.data.data32[1] = XCB_CURRENT_TIME;
  // The message goes to the root, with the target named in its window field; the substructure
  // masks are what deliver it to the window manager.
  xcb_send_event(x, 0, x::root(x), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  // Without the flush the request could wait in the connection's output buffer.
  xcb_flush(x);
}

bool staysAbove(WId window) {
  xcb_connection_t* x = x::connection();
  return x && window != 0 && stateOf(x, window).contains(x::atom(x, "_NET_WM_STATE_ABOVE"));
}

bool isOwnWindow(WId window) {
  const QWindowList windows = QGuiApplication::allWindows();
  return std::any_of(windows.cbegin(), windows.cend(), [window](const QWindow* own) {
    // The handle is tested first because winId() would create a native window for a QWindow that
    // has none yet.
    return own->handle() && own->winId() == window;
  });
}

// Any one of three signs is enough: a transient-for owner, the modal state or the dialog window
// type.
bool isDialog(WId window) {
  xcb_connection_t* x = x::connection();
  if (!x || window == 0) return false;
  const auto id = xcb_window_t(window);
  if (!x::values(x, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).isEmpty()) return true;
  if (stateOf(x, window).contains(x::atom(x, "_NET_WM_STATE_MODAL"))) return true;
  return x::values(x, id, x::atom(x, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM)
      .contains(x::atom(x, "_NET_WM_WINDOW_TYPE_DIALOG"));
}

bool isShown(WId window) {
  xcb_connection_t* x = x::connection();
  // A minimized window stays in the client list, so being listed is not enough and the hidden
  // state is checked too.
  return x && window != 0 &&
         x::values(x, x::root(x), x::atom(x, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW).contains(quint32(window)) &&
         !stateOf(x, window).contains(x::atom(x, "_NET_WM_STATE_HIDDEN"));
}

bool anotherProgramStaysAbove() {
  xcb_connection_t* x = x::connection();
  if (!x) return false;
  const QList<quint32> clients = x::values(x, x::root(x), x::atom(x, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
  return std::any_of(clients.cbegin(), clients.cend(), [](const quint32 client) {
    // Own windows are ruled out first, through Qt's own list, before the property reads that the
    // other two tests need.
    return !isOwnWindow(WId(client)) && staysAbove(WId(client)) && isShown(WId(client));
  });
}

}  // namespace windowing
