#pragma once

class QApplication;

// The Menu key opens a window's pop-up from wherever the keyboard is in it.
// Pressed on a control with a pop-up of its own (a grid, an edit), that
// control's pop-up opens, as ever. Pressed on one without (a navigation or
// a command button, a tab), the request would reach the window and open
// nothing; instead the pop-up of the next control the keyboard would reach
// with Tab that has one (a window's grid) opens, at its current row, and
// that control takes the keyboard. A window that answers pop-up requests
// itself (a policy of its own) keeps them.
//
// Installed once for the whole program; installing it again changes
// nothing. User-interface thread only. REQUIRES: application is not null.
void installMenuKeyRule(QApplication* application);
