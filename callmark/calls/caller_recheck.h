#pragma once

#include "callmark/calls/caller_data.h"

#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// The customer re-check of a logged call: a call that came from a number no
// customer had then is looked up again, and the customer found since is
// written into its row.

using CallerLookupFunction = std::function<TCallerData(const QString& number)>;

// On the current row of log (either call log): when its customer number
// CIDSERI is blank, looks up its received number CIDDATA; when that finds a
// customer, writes CIDSERI, CIDNAME, CIDADDR (the two address lines trimmed,
// joined by a blank), CIDMODE and CIDMEMO under the row's lock and commits.
// Returns whether the row was changed. A row at the end, or one that has a
// customer number, is left alone. Engine failures throw Failure.
bool RecheckCallCustomer(dbf::Table& log, const CallerLookupFunction& lookup);
