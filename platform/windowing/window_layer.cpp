#include "platform/windowing/window_layer.h"

#include <QGuiApplication>
#include <QList>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template <typename Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atomNamed(xcb_connection_t* x, const char* name) {
  const XReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window's _NET_WM_STATE as it stands, read before it is written so
// that what others put there stays.
QList<xcb_atom_t> windowStates(xcb_connection_t* x, xcb_window_t window, xcb_atom_t stateAtom) {
  const XReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(x, xcb_get_property(x, 0, window, stateAtom, XCB_ATOM_ATOM, 0, 1024), nullptr),
      &std::free);
  if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM) return {};
  const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  return QList<xcb_atom_t>(values, values + reply->value_len);
}

}  // namespace

void setOpensAboveOthers(QWindow* window, bool above) {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* x = x11 ? x11->connection() : nullptr;
  if (!x || !window) return;
  // The window manager reads a window's states from this property as it
  // takes the window on, when it is mapped: hence only before that.
  const auto id = static_cast<xcb_window_t>(window->winId());
  // The application has one X connection: its atoms are asked for once.
  static const xcb_atom_t stateAtom = atomNamed(x, "_NET_WM_STATE");
  static const xcb_atom_t layers[] = {atomNamed(x, "_NET_WM_STATE_ABOVE"), atomNamed(x, "_NET_WM_STATE_STAYS_ON_TOP")};
  QList<xcb_atom_t> states = windowStates(x, id, stateAtom);
  for (const xcb_atom_t layer : layers) {
    states.removeAll(layer);
    if (above) states.append(layer);
  }
  if (states.isEmpty())
    xcb_delete_property(x, id, stateAtom);
  else
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.constData());
  xcb_flush(x);
}
