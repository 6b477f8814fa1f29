#pragma once

#include "organiser/anniversaries/anniversary_filters.h"

#include <QString>

namespace dbf {
class Table;
}

// The quick search of the anniversary list over an open SLMS.DBF cursor.
//
// An empty (trimmed) text finds nothing (Outcome::Blank). A code search
// seeks the text right-aligned in ten characters in tag SLMS00 and finds
// one live row or none. The other items select their tag and filter the
// cursor to the list's rows (anniversaryBaseFilter) that hold the text
// (anniversarySeekFilter): the filter stays for the caller's grid, the
// cursor on the first row found. Failures of the engine pass on (a text
// that cannot be quoted: Failure(InvalidArgument)).
struct AnniversarySeekResult {
  enum class Outcome { Blank, None, One, Many };
  Outcome outcome = Outcome::Blank;
  qint64 count = 0;  // the rows found
};

AnniversarySeekResult seekAnniversary(dbf::Table& table, AnniversarySeekItem item, const QString& text);

// The result line the search dialog shows for result; empty for one row.
QString anniversarySeekMessage(const AnniversarySeekResult& result);
