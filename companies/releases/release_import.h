#pragma once

#include <QString>
#include <QStringList>

class SheetColumns;

namespace dbf {
class Table;
}

// One spreadsheet row of the release import (TSLModelimport): columns A to I
// hold serial from, serial to, date, model, product specs, importer, map
// serial, dealer code and dealer name.
//
// The row is matched to the table by its serial from, exactly: the trimmed
// serial as SLMODEL01 stores it, never a longer serial that begins with it
// ("ABC1" is not "ABC12"). Rows whose serial from is blank are answered "E".
// In the modes "skip" and "init" a row whose serial is in the table is
// answered "D" and left out; otherwise the row found is written over (the
// first in the serial order when several share the serial), or a new row is
// appended, and the answer is "N". Of a sheet read by its captions
// (sheetColumns), a column the sheet lacks keeps what the row written over
// holds. In mode "init" an appended row whose serial the table being
// replaced (replaced, read only) holds live starts from that row. A row a
// cell of which the import door
// refuses (import_door.h: a date that is no day of the calendar, a text
// longer than its field) is answered "X" with the refusal, nothing written.
// Written values are trimmed; the date is normalised, the dealer code
// right-aligned in 10
// characters; SLMODEL66 is built as every writer builds it
// (release_records.h).
//
// releases must be open, in any order and without a filter; the row handler
// selects the serial order (tag SLMODEL01) for its search. Failures of the
// engine throw Failure. User-interface thread only.
QString importReleaseRow(dbf::Table& releases, const QString& mode, const QStringList& cells,
                         const SheetColumns* sheetColumns = nullptr, dbf::Table* replaced = nullptr);
