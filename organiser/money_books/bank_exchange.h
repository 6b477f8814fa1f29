#pragma once

#include "foundation/excel/export_rows.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dbf {
class Table;
}

// The bank book's spreadsheet exchange: the columns the export writes
// (field and caption) and the import reads in the same order: date, item,
// bank, withdrawal, deposit, balance, remark, second remark, memo.
const QList<ExportField>& bankExchangeColumns();

// TSLBankimport: writes sheet rows into the bank book (Table: SLBANK.DBF
// open shared, in the order of tag SLB02, item and date), answering as the
// import screen expects (import_rows.h):
// - "E" when the date cell is blank, whatever the other cells hold;
// - "X" and the reason when an amount does not fit its field;
// - "D" in the modes "skip" and "init" when the row exists;
// - "N" otherwise, after overwriting the row (mode "over") or appending
//   one: the date as xNormalizeDate spells it, the item padded (or cut) to
//   its width, the amounts as whole numbers (blank or not a number: 0),
//   the memo with CR LF line ends.
// A row exists when one has the same item, date, bank and both amounts: a
// bank book has several transactions of one item on one day, and none of
// them may stand for another. Balances are taken from the sheet, not
// recomputed. Each row is written under its own lock and committed;
// engine failures throw Failure.
class TSLBankimport {
 public:
  explicit TSLBankimport(dbf::Table& table) : Table(table) {}

  dbf::Table& Table;

  QString ImportRow(const QString& mode, const QStringList& cells);
};
