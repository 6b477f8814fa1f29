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
// and raised, all without activating it. The window keeps showing without
// activation from then on (Qt::WA_ShowWithoutActivating, which a window
// that is news only for the moment clears again); a command of the user's
// that shows it hands it the keyboard itself (activateWindow).
void showWithoutKeyboard(QWidget* window);
