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

// The spreadsheet exchange of a cash-book month: the columns the export
// writes (field and caption) and the import reads in the same order: day,
// item, remark, expense, income, balance, VAT, other, note, VAT mark.
const QList<ExportField>& coinExchangeColumns();

// TSLCoinImport: writes the rows of one import into the month's table
// (open shared, in the order of tag SLB02), answering as the import screen
// expects (import_rows.h):
// - "E" when the day and item cells are both blank;
// - "X" and the reason when an amount is not a whole number of its
//   field's width, or an expense or income is below 0;
// - "D" in mode "skip" when the entry exists: one that was in the month
//   before the import began and holds every column the sheet brings
//   (texts without their blanks), each such entry standing for one row;
// - "N" otherwise, after overwriting that entry (mode "over") or appending
//   one (mode "init", or no such entry): the day padded with "0" to two
//   (a date cell gives its day of the month), the item with its leading
//   blanks (the export keeps them), the note as sheetMemo reads it, the amounts and the
//   balance as the sheet has them, the VAT mark "VAT" or blank. Balances
//   are not recomputed.
// Each row is written under its own lock and committed; engine failures
// throw Failure.
class TSLCoinImport {
 public:
  explicit TSLCoinImport(dbf::Table& table) : Table(table) {}

  dbf::Table& Table;

  // The sheet's first row: the export's caption row maps the columns by
  // their captions, any other sheet is read in the columns' order.
  void setCaptionRow(const QStringList& captions) { m_columns.setCaptionRow(coinExchangeColumns(), captions); }
  QString ImportRow(const QString& mode, const QStringList& sheetCells);
  // A batch begins (SheetImport::begin).
  void beginBatch(const QString& journalFile, bool goingOn) { m_existing.beginBatch(Table, journalFile, goingOn); }

 private:
  ExistingRows m_existing;
  SheetColumns m_columns;
};
