#pragma once

class QApplication;
class QWidget;

// Every dialog, message box and print preview belongs to the window that
// opened it: it opens above that window (above a stay-on-top screen too, as
// its transient), and when it closes the keyboard goes back to that window.
//
// The rule is kept in one place for the whole program: an event filter on
// the application that, when a dialog is about to be shown, makes the
// window the user is working in (the active window, else the dialog's
// parent's window) its owner. Code that makes dialogs needs to do nothing.
// A dialog is a window of type Qt::Dialog, any QDialog (the program's own
// boxes are QDialogs of type Qt::Tool) or any modal window (a data screen
// run modally).
//
// Every window opens inside the work area of its screen, frame and all,
// shrunk to it as far as its minimum size allows (a window of the
// program's whose layout needs more room than the screen has gets its
// content in a scroll area, which keeps the box with the keyboard in view),
// and takes the keyboard
// on a box of its own: one that has the keyboard on a hidden or disabled
// widget, or on none, gets it on its first box.
//
// While a window that stays on top is open, of the program's (the SMS
// sender, a record) or of another program on the display (callmark's call
// window beside placeon), every dialog opens in the window manager's layer
// above the others too, so that the stay-on-top window covers no box opened
// after it from a window that does not. (A window of the other program that
// shows news goes under the dialog the user is in: news_windows.h.)
//
// A screen (a window of its own that is no dialog) opened from another
// window stays independent of it, but when it closes with the keyboard,
// the keyboard goes back to the window it was opened from too.
//
// User-interface thread only.

// Installs the rule on application. Installing it again changes nothing.
// REQUIRES: application is not null.
void installDialogOwnership(QApplication* application);

// The window that opens dialog now: the active window when it is another
// window (when it is a box that has just closed, the window that box was
// opened from), else the window of dialog's parent, else null. A parent
// that stays on top wins over an active window that does not. dialog may
// be null: the window that would open a dialog now.
QWidget* dialogOpener(const QWidget* dialog);

// Shows screen, restored when it lies as an icon, and brings it to the
// front with the keyboard, whether it was hidden or already open behind
// other windows: the way to open a screen from another window (the window
// manager gives a new window no keyboard while another of ours has it).
// REQUIRES: screen is a window.
void showInFront(QWidget* screen);

// showInFront, opening screen afresh: one already showing runs its opening
// (its show event) again in place, so it reads what its opener has just
// handed it. It is not hidden and shown again for that: the window manager
// drops a window's stay-on-top state as it lets a hidden window go, and
// can do so after the new showing set it, leaving the screen under its
// opener. REQUIRES: screen is a window.
void showAfresh(QWidget* screen);

// Marks window as one that sizes itself to the screen at hand (its layout
// squeezed to the room there is): a small screen does not put its content
// in a scroll area, it is only kept inside the work area.
void fitsItselfToTheScreen(QWidget* window);

// Whether window is one of Qt's own dialogs (file, print, print preview,
// message boxes and the like), which lay themselves out; every other
// window is the program's own.
bool isQtOwnDialog(const QWidget* window);
