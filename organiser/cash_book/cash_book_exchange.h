#pragma once

#include "foundation/excel/export_rows.h"
#include "organiser/cash_book/cash_book_month.h"
#include "organiser/exchange/existing_rows.h"
#include "foundation/excel/sheet_columns.h"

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

struct CoinSheetRow;

// TSLCoinImport: writes the rows of one import into the month's table
// (open shared, in the order of tag SLB02), answering as the import screen
// expects (import_rows.h):
// - "E" when the day and item cells are both blank;
// - "X" and the refusal of the first cell the import door refuses
//   (import_door.h): a day the month lacks or a date of another month, an
//   expense, income or VAT that is no whole amount of 0 or more fitting its
//   field, a text longer than its field; a day the door refuses that the
//   month's own export let through ("32", "45") unless the entry the row
//   stands for held it (in mode "init", an equal entry of the month being
//   replaced); nothing is written;
// - "D" in mode "skip" when the entry exists: one that was in the month
//   before the import began and holds what a person typed into every
//   column the sheet brings (the balance, which the month computes, left
//   out; texts without their blanks), each such entry standing for one row;
// - "N" otherwise, after overwriting that entry, or in mode "over" the entry
//   of its item, remark and day (one edited in the sheet), or appending one
//   (in mode "init" starting from an equal entry of the month being
//   replaced): the day as two digits (a date cell of the month gives its
//   day), the item and remark with their leading blanks (the export keeps
//   them), the note as sheetMemo reads it, the VAT mark "VAT" or blank;
//   an entry that held something keeps each field whose column a sheet
//   read by its captions lacks.
// The sheet's balances are not stored: finish() computes the month's.
// Each row is written under its own lock and committed; engine failures
// throw Failure.
class TSLCoinImport {
 public:
  TSLCoinImport(dbf::Table& table, CoinMonth month) : Table(table), Month(month) {}

  dbf::Table& Table;
  CoinMonth Month;  // the month of Table

  // The sheet's first row: a caption row of the export maps the columns by
  // their captions, any other sheet is read in the columns' order
  // (SheetColumns; Failure when it lacks the day's column).
  void setCaptionRow(const QStringList& captions) { m_columns.setCaptionRow(coinExchangeColumns(), captions, {0}); }
  // The sheet's columns passed over.
  QStringList ignoredColumns() const { return m_columns.ignored(); }
  QString ImportRow(const QString& mode, const QStringList& sheetCells);
  // The key of the row a sheet row stands for, as the book's order holds
  // it, for mode "init" to name the old rows of a refused row as refused
  // (SheetImport::recordKey); empty when its key cells do not pass the door.
  QString recordKey(const QStringList& sheetCells) const;
  // A batch begins (SheetImport::begin).
  void beginBatch(const QString& journalFile, bool goingOn) { m_rows.beginBatch(Table, journalFile, goingOn); }
  // SheetImport::replacing and SheetImport::finish.
  void setReplaced(dbf::Table* replaced) { m_rows.setReplaced(replaced); }
  void finish();

 private:
  // Reads the cells through the import door; the refusal, or empty.
  QString read(const QStringList& cells, CoinSheetRow& row) const;

  BookRows m_rows;
  SheetColumns m_columns;
};
