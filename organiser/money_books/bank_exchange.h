#pragma once

#include "foundation/excel/export_rows.h"
#include "organiser/exchange/existing_rows.h"
#include "organiser/exchange/sheet_columns.h"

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

// TSLBankimport: writes the rows of one import into the bank book (Table:
// SLBANK.DBF open shared, in the order of tag SLB02, item and date),
// answering as the import screen expects (import_rows.h):
// - "E" when the date cell is blank, whatever the other cells hold;
// - "X" and the reason when the date is not a day of the calendar
//   (sheetDate: a date cell is its date) or an amount is not a whole
//   number that fits its field; nothing is written;
// - "D" in the modes "skip" and "init" when the row exists: one that was in
//   the book before the import began and holds every column the sheet
//   brings (texts without their blanks), each such row standing for one
//   sheet row;
// - "N" otherwise, after overwriting that row (mode "over") or appending
//   one: the date "YYYY.MM.DD", the item as the cell has it, padded (or
//   cut) to its width, the amounts as whole numbers (blank: 0), the memo
//   as sheetMemo reads it.
// Balances are taken from the sheet, not recomputed. Each row is written
// under its own lock and committed; engine failures throw Failure.
class TSLBankimport {
 public:
  explicit TSLBankimport(dbf::Table& table) : Table(table) {}

  dbf::Table& Table;

  // The sheet's first row: the export's caption row maps the columns by
  // their captions, any other sheet is read in the columns' order.
  void setCaptionRow(const QStringList& captions) { m_columns.setCaptionRow(bankExchangeColumns(), captions); }
  QString ImportRow(const QString& mode, const QStringList& sheetCells);
  // A batch begins (SheetImport::begin).
  void beginBatch(const QString& journalFile, bool goingOn) { m_existing.beginBatch(Table, journalFile, goingOn); }

 private:
  ExistingRows m_existing;
  SheetColumns m_columns;
};
