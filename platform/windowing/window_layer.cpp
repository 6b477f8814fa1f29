#include "platform/windowing/window_layer.h"

#include "platform/windowing/x_properties.h"

#include <QList>
#include <QWindow>

void setOpensAboveOthers(QWindow* window, bool above) {
  xcb_connection_t* x = windowing::x::connection();
  if (!x || !window) return;
  // The window manager reads a window's states from this property as it
  // takes the window on, when it is mapped: hence only before that.
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t stateAtom = windowing::x::atom(x, "_NET_WM_STATE");
  const xcb_atom_t layers[] = {windowing::x::atom(x, "_NET_WM_STATE_ABOVE"),
                               windowing::x::atom(x, "_NET_WM_STATE_STAYS_ON_TOP")};
  // Read before it is written, so that what others put there stays.
  QList<xcb_atom_t> states = windowing::x::values(x, id, stateAtom, XCB_ATOM_ATOM);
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
