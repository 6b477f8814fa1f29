#pragma once

// The user's open work as the call pop-up and the auto-close question see
// it: the program's windows (dialogs included), by their object names
// (call_announcement.h).

// How many created windows of normal style (not staying on top), shown or
// hidden, count as work: the pop-up offers to close them when at least one.
int countWorkWindows();

// Ends every modal window as cancelled, then closes every other shown
// window that the question does not spare, in the screen's order. A close
// that fails ends the closing; the failure is not passed on.
void closeWorkWindows();
