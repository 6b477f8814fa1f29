#pragma once

#include "callmark/window/call_grid_model.h"
#include "callmark/window/caller_window.h"
#include "tests/support/serial_line_pair.h"

// Waits until the call window has done what it handed to its threads (the
// data folder opened, the log's rows read into the grid, the calls written,
// the poll's rows placed, every call popped up): the window then shows
// what the tests that look at it after a step expect.
inline void settle(TFormSLCallerMain& calls) {
  waitUntil([&calls] { return calls.isSettled(); }, 30'000);
}

// The memo of grid row row once the grid has read it: asked for by the
// showing of the row, and read on the window's thread for the log.
inline QString shownMemo(TFormSLCallerMain& calls, int row) {
  const QModelIndex memo = calls.callGrid()->index(row, CallGridModel::kMemo);
  memo.data();
  settle(calls);
  return memo.data().toString();
}
