#pragma once

#include <QString>

namespace dbf {
class Table;
}

// The duplicate check of a job seeker being entered: the name or a
// telephone typed may already belong to a seeker, found through the search
// key SLM55 (names and telephones without blanks and "-", upper-cased).

// The text searched for: typed without blanks and "-", ASCII letters
// upper-cased as the key holds them.
QString duplicateSearchText(const QString& typed);

// The filter of the seekers whose SLM55 holds text (a duplicateSearchText):
// the text reaches the engine only as a quoted literal. Empty text: no
// filter, every seeker. Failure(InvalidArgument) for a text no literal can
// hold.
QString duplicateFilter(const QString& text);

// The live seekers whose SLM55 holds text, counted over seekers (open on
// ILM.DBF), which keeps its order, filter and row.
int countDuplicates(dbf::Table& seekers, const QString& text);

// Whether a live seeker's name (ILM03, tag ILM03) begins with name trimmed (the
// seek of the tag). The
// table keeps its order, filter and row.
bool nameTaken(dbf::Table& seekers, const QString& name);

// Whether the text of a telephone edit is long enough to be checked: more
// than 6 characters as the masked edit returns it.
bool phoneWorthChecking(const QString& typed);
