#pragma once

#include <QList>
#include <QtGlobal>

#include <xcb/xcb.h>

// The application's connection to an X11 display and the 32-bit properties
// of its windows, where the window manager keeps what it knows of them
// (the EWMH): for the files of this folder. Off X11 there is no connection.
namespace windowing::x {

// The application's connection; null off X11 (or before the application).
xcb_connection_t* connection();
// The root window of the display's first screen.
xcb_window_t root(xcb_connection_t* x);
// The atom of name, asked of the display once per name.
xcb_atom_t atom(xcb_connection_t* x, const char* name);
// The 32-bit values of property on window (of type, such as XCB_ATOM_ATOM
// or XCB_ATOM_WINDOW); empty when it is not set.
QList<quint32> values(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property, xcb_atom_t type);

}  // namespace windowing::x
