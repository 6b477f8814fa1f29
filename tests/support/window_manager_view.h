#pragma once

#include <QList>
#include <QWindow>

// What the window manager of the display says about the program's windows,
// read from the root window's properties (_NET_ACTIVE_WINDOW and
// _NET_CLIENT_LIST_STACKING) over the application's own X connection. For
// tests run under with_window_manager.sh; on another platform every answer
// is empty. User-interface thread only.
namespace window_manager {

// Whether the application runs on X with a window manager that keeps the
// two properties.
bool available();

// The window that has the keyboard, as the window manager sees it; 0 when
// none has.
WId activeWindow();

// The managed windows from bottom to top.
QList<WId> stacking();

// Whether upper stands above lower in the stacking order; false when
// either is not listed (not mapped, or not yet managed).
bool isAbove(WId upper, WId lower);

}  // namespace window_manager
