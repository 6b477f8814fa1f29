#pragma once

#include "foundation/excel/export_rows.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dbf {
class Table;
}

// The spreadsheet exchange of a cash-book month: the columns the export
// writes (field and caption) and the import reads in the same order: day,
// item, remark, expense, income, balance, VAT, other, note.
const QList<ExportField>& coinExchangeColumns();

// Writes one sheet row into the month's table (open shared, in the order
// of tag SLB02), answering as the import screen expects (import_rows.h):
// - "E" when the day and item cells are both blank;
// - "X" and the reason when an amount is not a number of its field's width;
// - "D" in mode "skip" when an entry of that item, remark and day exists;
// - "N" otherwise, after overwriting that entry (mode "over") or appending
//   one (mode "init", or no such entry): the day padded with "0" to two,
//   the item trimmed, the note with CR LF line ends, the amounts and the
//   balance as the sheet has them. Balances are not recomputed.
// The duplicate key is the item and the remark padded to their widths and
// the day, as tag SLB02 holds them. Each row is written under its own lock
// and committed; engine failures throw Failure.
QString importCoinRow(dbf::Table& table, const QString& mode, const QStringList& cells);
