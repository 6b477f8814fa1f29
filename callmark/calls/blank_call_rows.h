#pragma once

namespace dbf {
class Table;
}

// Rows of the call log that hold no call: appended, then left blank when
// their writer was stopped before it wrote the call's values (a program
// killed, a power cut). They hold no call to show, and go once found.

// Whether the current row of log is such a row: no date, time, number or
// key.
bool isBlankCallRow(const dbf::Table& log);

// Marks every blank row of log deleted, each under its lock: they sort
// first by date and time (tag CIDDATE, selected after). A row whose writer
// is still at it has not joined the tags, and is left to it. How many went.
// Engine failures throw Failure.
int removeBlankCallRows(dbf::Table& log);
