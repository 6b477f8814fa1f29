#pragma once

#include "foundation/excel/export_rows.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace dbf {
class Table;
}

// The spreadsheet imports of the three ledgers: which sheet column fills
// which field and how, and the writing of one sheet row as one table row.
// Plain logic, no windows; the import screen (excel/excel_import.h) loads
// the sheet and hands the rows over, the importers (ledger_importers.h)
// join the two.
//
// Imports write neither audit rows nor memo files. Engine failures (a row
// lock not had within the time-out) throw Failure and end the import; the
// rows written before stay, and the row being written is not left half
// written: an appended row is marked deleted again, a changed row keeps its
// old values.

// How a cell becomes the value of its field.
enum class ImportTreatment {
  AsIs,     // as the cell holds it, line breaks made blanks
  RightAligned,  // as AsIs, trimmed and right-aligned with blanks to the field's width
  Code,     // trimmed, right-aligned with blanks to 10 (a record code as stored); digits only
  Date,     // "YYYY.MM.DD" from the spellings the import door reads; a day of the calendar;
            // a cell of blanks and dots only is no date: blank, or the empty mask "    .  .  ";
            // a cell that is what the record's row already holds in the field comes back as
            // it was, whatever the door says of it ("2025.02.30", "R-1234", "2025.03.  "):
            // the door judges what a person typed, not what the ledger had
  Time,     // "HH:MM" from a time of day ("9:30", "09:30:00", as a sheet's time cell reads);
            // any other cell as AsIs (the empty mask "  :  "); what the row holds as it was
  Phone,    // xFormatPhone
  Age,      // the digits only, right-aligned with "0" to 2; a blank cell stays blank
  Ignored,  // a column for a field the table does not have
};

struct ImportColumn {
  QString field;
  ImportTreatment treatment = ImportTreatment::AsIs;

  bool operator==(const ImportColumn&) const = default;
};

// One ledger's import.
struct LedgerImport {
  // The key field, a Code (the first column's in the usual order); its tag
  // (of the same name) orders the table while rows are imported.
  QString codeField;
  // Column A of the sheet is columns[0]; later columns are not read.
  QList<ImportColumn> columns;
  // Sets the derived search keys of the current row from the fields as it
  // now holds them.
  void (*writeKeys)(dbf::Table& table);
  // The columns of the ledger's own spreadsheet export, when it has one:
  // a sheet captioned with them is read by caption (importForCaptions).
  QList<ExportField> exportFields = {};
  // writeKeys for a row of the ledger's own export, when that one would
  // change fields the export brought back as stored; null: writeKeys.
  void (*writeOwnExportKeys)(dbf::Table& table) = nullptr;
  // Fields only the ledger's own export carries (no column of a sheet read
  // in column order fills them), with their treatment.
  QList<ImportColumn> exportOnlyColumns = {};
  // Fields of telephone numbers besides those treated Phone (a number
  // cell in their columns is read as the number typed: ledgerPhoneColumns).
  QStringList phoneFields = {};
  // The sheet is the ledger's own export, read by caption: its cells are
  // the fields as stored, so a text keeps its line breaks and leading
  // blanks and loses the blank the export put before "=" (unguardedCells,
  // before a date or time is compared with the one the row holds), and a
  // blank number stays blank.
  bool ownExport = false;
  // The fields the ledger's import writes: in mode "init" a record the
  // replaced table held keeps every other field. Empty: those of columns
  // and exportOnlyColumns (a sheet from elsewhere, whichever of them it
  // brings); for the own export, the columns it brings.
  QSet<QString> writtenFields = {};
  // Of the own export read by caption: the sheet's columns it passes over
  // ("F열 '메모'"), and the captions of the columns it must have and lacks
  // (the code's), which refuse the sheet.
  QStringList ignoredColumns = {};
  QStringList missingColumns = {};
};

// The fields import writes (LedgerImport::writtenFields).
QSet<QString> fieldsImportWrites(const LedgerImport& import);

// Job offers (ILY.DBF, 20 columns); SLM55 joins the name to the telephones
// without a comma, unlike the record screen's save.
const LedgerImport& offerImport();
// The import that reads a sheet whose first row is captions. A sheet of the
// ledger's own export, whatever columns the user added (at least one
// caption is one of import.exportFields', caption_columns.h), is read by
// caption (ownExport): each sheet column fills the field its caption names
// (a caption the export gives to two fields: the first, then the second),
// treated as import treats that field (its columns, then its
// exportOnlyColumns); a caption the export does not know, or one of a
// field import does not name (an export column added without its
// treatment), fills nothing and is named in ignoredColumns, a blank caption is left out, and the code's
// column missing is named in missingColumns. A sheet none of whose captions
// is the export's is read in import's column order.
LedgerImport importForCaptions(const LedgerImport& import, const QStringList& captions);

// Placements (ILS.DBF, 47 columns); the five columns of fields the
// placement table lacks (ILS05, ILS14, ILS15, ILS16, ILS63) are read and
// left out, the row is written whole all the same. The offer code and the
// five candidates' seeker codes are aligned as codes are stored, so that
// the offer's and the seekers' placement lists find the row.
const LedgerImport& placementImport();
// Job seekers (ILM.DBF, 38 columns).
const LedgerImport& seekerImport();

// The value cell gives under treatment.
QString importedValue(ImportTreatment treatment, const QString& cell);

// The sheet columns (0 for A) of import's telephone numbers: those treated
// Phone and those of its phoneFields (SheetImport::phoneColumns).
QList<int> ledgerPhoneColumns(const LedgerImport& import);

// The code of the record the sheet row cells stands for, as the table and
// its code tag hold it ("       123"); empty when its code cell is blank or
// is no code importLedgerRow takes.
QString ledgerRecordKey(const LedgerImport& import, const QStringList& cells);

// Writes the sheet row cells (column A first; missing cells count as
// empty) into table in mode ("skip", "over" or "init") and answers as the
// import screen expects: "E" when the code cell (the column of codeField)
// is blank (nothing written); "X" and the cell's column, text and reason
// when a cell cannot be stored (nothing written): a code that is not a
// number of at most 10 digits, a date that is no day of the calendar, a
// text (as its treatment makes it) longer than its field (the import door,
// import_door.h), or the code of a deleted row (it stays taken, as
// numbering keeps it); "D" when a live row
// holds the code and the mode is "skip" or "init" (nothing written);
// otherwise "N": the row is written over the live row of its code ("over")
// or appended, under its row lock, with its search keys, and committed.
// Line breaks in a cell become blanks, unless the sheet is the ledger's own
// export (ownExport). Fields without a column keep their values (blank in
// an appended row; in mode "init" an appended row whose code replaced, the
// table being replaced, holds live starts from that record, so its fields
// without a column are kept: replaced_rows.h).
// REQUIRES: table is open on the import's ledger table, in the order of the
// tag named codeField and without a filter (CodeOrder in code_order.h), so
// that every row of a code is seen.
QString importLedgerRow(const LedgerImport& import, dbf::Table& table, const QString& mode,
                        const QStringList& cells, dbf::Table* replaced = nullptr);
