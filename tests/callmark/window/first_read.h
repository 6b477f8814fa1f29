#pragma once

#include "callmark/window/caller_window.h"
#include "tests/support/serial_line_pair.h"

// Waits until the call window's first read of the call log, on a thread of
// its own, has reached the grid (at once when none runs): the grid then
// holds the log's rows, as the tests that look at it after a start expect.
inline void waitForFirstRead(TFormSLCallerMain& calls) {
  waitUntil([&calls] { return !calls.isReadingLog(); }, 30'000);
}
