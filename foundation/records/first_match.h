#pragma once

#include <QString>

namespace dbf {
class Table;
}

// Puts table on the first row, in its order and under its filter, that
// also meets condition: from the first row, or with fromNext from the row
// after the current one (from the first row when there is no current
// row). One pass of the engine under the filter and the condition, not a
// walk row by row; the table's filter is the same afterwards. True when a
// row was found; otherwise the table stays on the row it stood on. Engine
// failures pass on, the filter and the row put back first.
bool goToFirstMatch(dbf::Table& table, const QString& condition, bool fromNext);
