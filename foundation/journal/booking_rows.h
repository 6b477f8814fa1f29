#pragma once

#include <QStringView>

namespace dbf {
class Table;
}

// Appends the row a booking writes (a history row, a book row), or takes
// over a blank row that a booking cut between its append and its first
// write left behind: such a row is found under the blank key of tag (a
// tag whose key no written row leaves blank) and taken when it can be
// locked and is still blank once locked. So a booking done again leaves no
// blank row in the book and adds no second row. The cursor stands on the
// row, locked; the caller writes it and commits. The point "<TABLE>.append.
// blank" (the table's name, "SLCMSP.append.blank") is reached with the
// cursor on the blank row (request_journal.h). Engine failures throw
// Failure.
void appendBookingRow(dbf::Table& table, QStringView tag);

// The blank row a cut append left behind under the blank key of tag, taken
// (locked, the cursor on it) when it is still blank once locked; false when
// there is none.
bool takeBlankRow(dbf::Table& table, QStringView tag);
// Reaches the point "<TABLE>.append.blank" for table.
void reachBlankRowPoint(const dbf::Table& table);
