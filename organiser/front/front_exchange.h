#pragma once

#include "foundation/excel/export_rows.h"
#include "organiser/exchange/existing_rows.h"
#include "foundation/excel/sheet_columns.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dbf {
class Table;
}

// The spreadsheet exchange of the consultation log: the 18 columns the
// export writes (field and caption) and the import reads, and the row
// importer.

// The column map, in order: consultation date, time, counsellor, customer
// number, customer, phone, mobile, subject, the five further texts,
// handling date, time and person, done mark, memo.
const QList<ExportField>& frontExchangeColumns();

// Writes the rows of a sheet into SLFRONT.DBF. Table (not owned) is open
// shared and in the order of tag SLFRONT01 while rows are imported.
//
// A sheet whose caption row is the export's (every caption one of the
// map's) is read by caption, so the export's columns, whichever of them
// the user kept, come back into their fields; any other sheet is read in
// the map's order.
//
// ImportRow answers as the import screen expects (import_rows.h):
// - "E" when the date and time cells are both blank;
// - "X" and the reason when the date or the handling date is not a day of
//   the calendar, a time no time of a day, or a text is longer than its
//   field (import_door.h); the log's own export brings its dates and times
//   back as the log held them (DoorField::held);
// - "D" in modes "skip" and "init" when the row exists: a row that was in
//   the log before the import began and holds every column the sheet
//   brings (dates and times compared as their cells come back, texts
//   without their blanks), each such row standing for one sheet row;
// - "N" otherwise, after overwriting that row, or in mode "over" the row of
//   its date, time and counsellor (one edited in the sheet), or appending
//   one (in mode "init" starting from an equal entry of the log being
//   replaced): the dates and times as the import door reads them (an
//   empty one stays empty), the customer number right-aligned in 10, phone and mobile
//   with dashes (xFormatPhone) and the texts trimmed from a sheet from
//   elsewhere, the texts as stored from the log's own export (which writes
//   them whole: leading blanks, line breaks), the memo as sheetMemo reads
//   it, and the search key SLFRONT65 as a save on the log writes it; an
//   entry that held something keeps each field whose column a sheet read
//   by its captions lacks.
// Each row is written under its own lock and committed; engine failures
// throw Failure.
class FrontRowImporter {
 public:
  dbf::Table* Table = nullptr;

  // The sheet's caption row (SheetColumns; Failure when a sheet read by its
  // captions lacks the consultation date's column).
  void setCaptionRow(const QStringList& captions);
  // The sheet's columns passed over.
  QStringList ignoredColumns() const { return m_columns.ignored(); }
  // The sheet's columns of the phone and the mobile (SheetImport::phoneColumns).
  QList<int> phoneColumns() const;
  QString ImportRow(const QString& mode, const QStringList& cells);
  // A batch begins (SheetImport::begin).
  void beginBatch(const QString& journalFile, bool goingOn) { m_existing.beginBatch(*Table, journalFile, goingOn); }
  // SheetImport::replacing.
  void setReplaced(dbf::Table* replaced);

 private:
  // heldOver: the refusal of a date or time let through only as one the
  // log held (DoorField::held), empty when there is none.
  std::optional<QStringList> storedValues(const QStringList& cells, QString& refusal, QString& heldOver) const;
  // Whether the row table stands on holds values[column].
  bool holds(const dbf::Table& row, const QStringList& values, int column) const;

  ExistingRows m_existing;
  ExistingRows m_replacedRows;
  dbf::Table* m_replaced = nullptr;
  SheetColumns m_columns;
};
