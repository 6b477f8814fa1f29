#pragma once

#include <QString>

namespace dbf {
class Table;
}

// The quick find of the job-seeker register: the text typed beside the
// grid, looked for from the top (Enter) or after the current row ("▷").
//
// A text that begins with "/" names a code: the rest (at most 10
// characters) right-aligned with blanks to 10 is looked for in ILM01.
// Any other text is looked for in the search key SLM55, which holds names,
// telephones and the account upper-cased without blanks and "-": the text
// is taken the same way (ASCII capitals, no blanks, no "-"), so what the
// user types in lower case or with dashes is found.
//
// Typed text reaches the engine only as a quoted literal.

// The condition the typed text gives; empty when nothing is left to look
// for (a blank text, a lone "/").
QString seekerFindCondition(const QString& typed);

// Goes to the first row, in the table's order and under its filter, that
// meets the typed text: from the top when fromTop, else after the current
// row. One pass of the engine, not a walk row by row. Returns true on a
// match; otherwise the table stays on the row it stood on. The table's
// filter is the same afterwards. Engine failures throw Failure (the filter
// and the row put back first).
bool findSeeker(dbf::Table& seekers, const QString& typed, bool fromTop);
