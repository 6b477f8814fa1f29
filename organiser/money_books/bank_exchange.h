#pragma once

#include "foundation/excel/export_rows.h"
#include "organiser/exchange/existing_rows.h"
#include "foundation/excel/sheet_columns.h"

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

struct BankSheetRow;

// TSLBankimport: writes the rows of one import into the bank book (Table:
// SLBANK.DBF open shared, in the order of tag SLB02, item and date),
// answering as the import screen expects (import_rows.h):
// - "E" when the date cell is blank, whatever the other cells hold;
// - "X" and the refusal of the first cell the import door refuses
//   (import_door.h): a date that is no day of the calendar, a withdrawal
//   or deposit that is no whole amount of 0 or more fitting its field, a
//   text longer than its field; a date the door refuses that the book's
//   own export let through ("2026.02.30", "R-1234") unless the row the
//   sheet row stands for held it (in mode "init", an equal row of the book
//   being replaced); nothing is written;
// - "D" in the modes "skip" and "init" when the row exists: one that was in
//   the book before the import began and holds what a person typed into
//   every column the sheet brings (the balance, which the book computes,
//   left out; texts without their blanks), each such row standing for one
//   sheet row;
// - "N" otherwise, after overwriting that row, or in mode "over" the row of
//   its item and date (a row edited in the sheet), or appending one: the
//   date "YYYY.MM.DD", the item as the cell has it, padded to its width,
//   the amounts as whole numbers (blank: 0), the memo as sheetMemo reads
//   it. In mode "init" a row equal to one of the book being replaced
//   starts from it. A row that held something keeps each field whose
//   column a sheet read by its captions lacks.
// The sheet's balances are not stored: finish() computes every balance of
// the book, per bank or overall as its settings say. Each row is written
// under its own lock and committed; engine failures throw Failure.
class TSLBankimport {
 public:
  explicit TSLBankimport(dbf::Table& table) : Table(table) {}

  dbf::Table& Table;

  // The sheet's first row: a caption row of the export maps the columns by
  // their captions, any other sheet is read in the columns' order
  // (SheetColumns; Failure when it lacks the day's column).
  void setCaptionRow(const QStringList& captions) { m_columns.setCaptionRow(bankExchangeColumns(), captions, {0}); }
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
  QString read(const QStringList& cells, BankSheetRow& row) const;

  BookRows m_rows;
  SheetColumns m_columns;
};
