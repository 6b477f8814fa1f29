#pragma once

namespace dbf {
class Table;
}

#include <QSet>
#include <QString>

// Mode "init" builds a table anew beside the old one (import_rows.h). A row
// of the sheet whose record the old table held starts from that record, so
// that the fields its import never writes (those the screens alone keep)
// keep what the record held; the import writes the rest from the sheet.

// Copies every field of replaced's current row but those named in
// importsWrite into table's current row (buffered, as setText); both tables
// have the same fields. Engine failures throw Failure.
void startFromReplacedRow(const dbf::Table& replaced, dbf::Table& table, const QSet<QString>& importsWrite = {});
