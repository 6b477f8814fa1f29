/*
 * Answers questions about focus and stacking from window ids that the X root window's properties
 * list. Each public function goes through rootWindows, which borrows Qt's X connection, turns the
 * property name into an atom and waits for the reply. Only atoms are kept between calls, so window
 * lists are read afresh. Without a connection the list is empty, giving false, 0 or no windows.
 */
#include "tests/support/window_manager_view.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace window_manager {
namespace {

// Qt owns this connection, so it must not be disconnected here.
xcb_connection_t* connection() {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* x) { return xcb_setup_roots_iterator(xcb_get_setup(x)).data->root; }

// Atoms are asked for once per name: each question is a round trip.
xcb_atom_t atom(xcb_connection_t* x, const char* name) {
  static QHash<QByteArray, xcb_atom_t> known;
  if (const auto found = known.constFind(name); found != known.constEnd()) return *found;
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(strlen(name)), name), nullptr),
      &std::free);
  const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  known.insert(name, value);
  return value;
}

// The window ids a property of the root window lists, in its order.
QList<WId> rootWindows(const char* property) {
  xcb_connection_t* x = connection();
  if (!x) return {};
  // The length 4096 counts 32-bit units, so at most 4096 ids come back.
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(x, xcb_get_property(x, 0, rootWindow(x), atom(x, property), XCB_ATOM_WINDOW, 0, 4096), nullptr),
      &std::free);
  QList<WId> ids;
  // An absent property replies with format 0.
  if (!reply || reply->format != 32) return ids;
  const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 12 bytes hold 3 ids.
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < count; ++i) ids.append(values[i]);
  return ids;
}

}  // namespace

// The window manager names its own window on the root once it runs.
bool available() { return !rootWindows("_NET_SUPPORTING_WM_CHECK").isEmpty(); }

WId activeWindow() {
  const QList<WId> active = rootWindows("_NET_ACTIVE_WINDOW");
  return active.isEmpty() ? 0 : active.first();
}

QList<WId> stacking() { return rootWindows("_NET_CLIENT_LIST_STACKING"); }

bool isAbove(WId upper, WId lower) {
  const QList<WId> order = stacking();
  const qsizetype up = order.indexOf(upper);
  const qsizetype low = order.indexOf(lower);
  // A missing window has index -1, so without the checks any listed upper would stand above an
  // unlisted lower.
  return up >= 0 && low >= 0 && up > low;
}

}  // namespace window_manager
