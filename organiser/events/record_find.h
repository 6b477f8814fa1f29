#pragma once

#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// The search of the organiser's find dialogs: rows of a table, in its
// order and under its filter, whose text (the haystack a screen builds from
// its fields) holds, or equals, what the user typed. Plain logic, no
// windows; engine failures throw Failure.

struct RecordFindOptions {
  bool caseMatters = false;  // off: letter case is ignored
  bool substring = false;    // on: the needle anywhere; off: the whole haystack
  bool fromStart = true;     // on: from the first row; off: from the row after the cursor's
};

// The haystack of the cursor's row, as stored (it is trimmed here).
using RecordHaystack = std::function<QString(const dbf::Table& table)>;

// Moves the cursor to the next row that matches text (trimmed) and returns
// true; false with the cursor at the end when no row does. An empty text
// matches no row in the substring mode.
bool findNextRecord(dbf::Table& table, const QString& text, const RecordFindOptions& options,
                    const RecordHaystack& haystack);
