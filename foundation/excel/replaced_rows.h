#pragma once

namespace dbf {
class Table;
}

// Mode "init" builds a table anew beside the old one (import_rows.h). A row
// of the sheet whose record the old table held starts from that record, so
// that the fields the sheet has no column for keep what the record held:
// only the sheet's own columns are new.

// Copies every field of replaced's current row into table's current row
// (buffered, as setText); both tables have the same fields. Engine
// failures throw Failure.
void startFromReplacedRow(const dbf::Table& replaced, dbf::Table& table);
