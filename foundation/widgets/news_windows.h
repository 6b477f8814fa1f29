#pragma once

class QWidget;

// Windows that show news (a call's pop-ups, a screen a background task
// fills) come up on top of their layer, but never take the keyboard from
// the window or program the user types in; only the user's click or key
// gives it to them. A call at a busy desk must not swallow what was typed
// elsewhere, nor turn an Enter meant for another program into a command.
//
// User-interface thread only.

// Shows window as news: restored when it was minimised, shown when hidden
// and raised, all without activating it. It never covers a dialog the user
// is in (of this program or another; nor another program's window that
// stays on top): where that dialog stays on top too, window goes under it;
// where it does not and window does (which would cover it), window is left
// as it is, and not shown when it was not: false then, and the caller tells
// of the news another way. True when window is up. The window keeps showing
// without activation from then on (Qt::WA_ShowWithoutActivating, which a
// window that is news only for the moment clears again); a command of the
// user's that shows it hands it the keyboard itself (activateWindow).
bool showWithoutKeyboard(QWidget* window);
