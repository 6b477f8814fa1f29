#pragma once

#include <QString>

namespace dbf {
class Table;
}

// Deletes the consultation log's entries of the consultation days from
// "from" to "to" ("YYYY.MM.DD", compared as text, both included) among
// the rows table shows (its filter holds): in the date order, from the
// first row at or after "from" until a row lies outside the days. Each
// row is locked, flagged deleted and unlocked. The table's order is put
// back and its cursor stands where the walk ended. An end left as the
// empty mask deletes nothing. Returns the rows deleted; engine failures
// throw Failure (the rows deleted before stay deleted).
int deleteFrontDays(dbf::Table& table, const QString& from, const QString& to);
