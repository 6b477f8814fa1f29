#pragma once

#include <functional>

// "고객정보 재확인" of the call window and of the call-log browser: the calls
// of a grid from firstRow to its last row that came from unregistered
// numbers are looked up again (caller_recheck.h). Each row may cost five
// scans of the customer tables, so the run shows a progress window whose
// stop button (or F12) ends it after the row in hand.
//
// Asks first; on yes runs recheckRow on each row in turn (it selects the
// row, rechecks its call and answers whether the row changed), then tells
// how many rows changed. An engine failure ends the run with its message,
// and the rows changed before it are still told. Returns how many rows
// changed, or -1 when the user said no. User-interface thread only.
int RunCustomerRecheck(int firstRow, int rowCount, const std::function<bool(int row)>& recheckRow);
