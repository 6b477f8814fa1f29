#pragma once

#include <QWindow>

// What the window manager of the display knows of its windows, every
// program's, and what the program may ask of it: on X11, through the
// properties and messages of the EWMH; on another platform nothing is
// known (0, false) and nothing is asked. User-interface thread only.
namespace windowing {

// The window that has the keyboard; 0 when none, or unknown.
WId keyboardWindow();

// From the first call on, the windows that take the keyboard are followed:
// keyboardBefore(window) then names the window that had it before window
// last took it (0 when unknown), this program's or another's.
void followKeyboard();
WId keyboardBefore(WId window);

// Asks the window manager to give window the keyboard, as the user's pick
// in a task bar does.
void giveKeyboardTo(WId window);

// Whether window stands in the layer above the windows that do not stay
// on top.
bool staysAbove(WId window);
// Whether a window of another process is shown (not as an icon) that
// stays on top.
bool anotherProgramStaysAbove();
// Whether window is one the window manager shows (not as an icon).
bool isShown(WId window);
// Whether window belongs to this process.
bool isOwnWindow(WId window);
// Whether window is a dialog: modal, a dialog by its type, or a window
// that belongs to another (transient for it).
bool isDialog(WId window);

}  // namespace windowing
