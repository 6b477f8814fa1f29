#pragma once

#include "foundation/excel/import_rows.h"

// The rows of source read on a thread of their own, a bounded number of
// rows ahead of the visitor, so that the sheet is parsed while the rows
// before are being written. Rows reach the visitor in order, on the calling
// thread; when it returns false the reading stops. A failure of the reading
// passes on to the caller once the rows read before it were visited; a
// failure of the visitor stops the reading and passes on. source must be
// safe to call on another thread (it reads a file or rows held whole).
SheetRows readAhead(const SheetRows& source);
