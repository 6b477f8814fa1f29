#pragma once

class QWindow;

// Whether window, not yet shown, opens in the layer above every window that
// does not stay on top, as a window given Qt::WindowStaysOnTopHint does.
// Unlike changing that flag, this keeps the window's native handle: Qt makes
// a window whose flag changed afresh as it shows it, under a new id.
//
// Only an X11 window manager keeps such a layer; elsewhere nothing happens.
// Qt keeps the states written here when it shows the window.
// REQUIRES: window is created and not yet on the display.
void setOpensAboveOthers(QWindow* window, bool above);
