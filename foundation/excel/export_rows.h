#pragma once

#include "platform/sheet/cell_kind.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;

namespace dbf {
class Table;
}

// The rows of a spreadsheet export: which source columns the user chose,
// and the cells of every source row, with the guards every exported cell
// gets. Plain logic, no windows; the export form shows and saves them.

// One source column of a table export: the field, its caption, and what
// its cells hold. An amount field (sheet::CellKind::Number) is written as
// number cells a sheet can sum; every other field (codes, phone numbers,
// postcodes, dates, names) as texts exactly as stored.
struct ExportField {
  QString name;
  QString caption;
  sheet::CellKind kind = sheet::CellKind::Text;
  // The value as stored, not trimmed: a character field without the blanks
  // that pad it, a memo whole. For a column an import compares as it stands.
  bool asStored = false;
};

// Fill a column whose field is "UDF-nn": (data folder, nn, dataset, value to
// set, tag) and (nn, dataset, value to set, tag). The value starts as "UDF".
using UdfFunctionType =
    std::function<void(const QString& dataFolder, int nn, dbf::Table& dataset, QString& value, int tag)>;
using UdfValueType = std::function<void(int nn, dbf::Table& dataset, QString& value, int tag)>;

constexpr int kMaxExportColumns = 40;       // columns A to AN
constexpr int kMaxSourceColumns = 90;       // source columns the form offers
constexpr int kMaxXlsExportRows = 65530;      // data rows an .xls sheet of an export holds
constexpr int kMaxTableExportRows = 1048575;  // data rows an .xlsx sheet holds below its captions

// Called before each source row with its 0-based number; false stops.
using RowProgress = std::function<bool(int row)>;

struct ExportRows {
  QList<QStringList> rows;  // rows[0] the captions, then one row per source row
  bool stopped = false;     // the progress asked to stop: the rows are incomplete
  int sourceRows = 0;       // data rows the source holds (before any cut)
};

// Takes each row of an export as soon as it is made, the captions first, so
// the rows can be written while the next are made. A Failure it throws ends
// the export and passes on.
using RowSink = std::function<void(QStringList row)>;

// An export whose rows went to a sink.
struct ExportRun {
  bool stopped = false;  // the progress asked to stop: the rows are incomplete
  int sourceRows = 0;    // data rows the source holds (before any cut)
  int rows = 0;          // rows given to the sink, the captions included
};

// The section of DBF2XLS.INI for an export name: the name cut at its first
// "." ("SLC.DBF" gives "SLC").
QString exportSection(const QString& exportName);

// The default file name of an export of source ("SLC", "ADV", "SDF") on
// day: "PELNOR-" + source + "-YY-MM-DD.xlsx".
QString defaultExportFileName(const QString& source, QDate day);

// A column of an export is named by its field, never by its caption alone:
// two fields may share a caption ("관계"), and each must reach the file.

// The names the column boxes list the source columns by: each caption, and a
// caption an earlier column has too with its count after it ("관계 (2)"), so
// every column has a name of its own.
QStringList columnEntries(const QStringList& captions);

// The source column each choice kept in DBF2XLS.INI names (-1: none), the
// boxes in order: a field name (fieldNames: a table's, empty for a grid or a
// report), else an entry name (columnEntries), else a caption (a choice kept
// by an earlier version). A column an earlier box took is not taken again,
// so two equal captions kept name the two columns of that caption in turn.
// A blank or "_" choice and a name not found are none.
QList<int> keptChoiceColumns(const QStringList& kept, const QStringList& fieldNames, const QStringList& captions);

// What DBF2XLS.INI keeps for source column: its field's name when the
// source is a table (fieldNames given) that lists the field once, else its
// entry name.
QString keptChoiceName(int column, const QStringList& fieldNames, const QStringList& captions);

// The source columns the boxes A to AN choose, in box order (boxColumns: the
// source column of each box, -1 for none). No box chosen: every one of the
// columnCount source columns in order.
QList<int> chosenColumns(const QList<int>& boxColumns, int columnCount);

// A value beginning with "=" or "@", after any leading blanks, gets one
// leading blank more, so the sheet never takes it for a formula.
QString guardFormula(const QString& value);
// The value guardFormula guarded as cell: a cell whose first character
// after its leading blanks is "=" or "@" loses one leading blank.
QString unguardFormula(const QString& cell);
// Every cell of a row of an own export with unguardFormula's guard taken
// off: the values as the table held them, before any is compared with a
// field.
QStringList unguardedCells(const QStringList& cells);
// guardFormula, and a five-character time such as "09:30" put in double
// quotes so the sheet keeps it as written.
QString guardReportCell(const QString& cell);

// The trimmed captions of fields up to the first blank name, at most
// kMaxSourceColumns.
QStringList fieldCaptions(const QList<ExportField>& fields);
// Their trimmed field names, as many.
QStringList fieldNames(const QList<ExportField>& fields);

// Context of a table export's "UDF-nn" columns.
struct UdfContext {
  QString dataFolder;
  int tag = 0;
  UdfFunctionType function;
  UdfValueType onValue;
};

// The rows of table in its current order and filter, from its first row,
// at most rowLimit: the chosen fields' values, guarded and trimmed (a field
// marked asStored keeps its leading blanks, a memo its every line). The
// table's row is put back afterwards. Engine failures throw. The rows are
// read in runs (dbf::Table::walk()): the UDF functions read the row they
// are given and do not move the table.
// Each of the export functions below comes in two forms: one gives the
// rows to a sink, the other collects them.
ExportRun tableExportRows(dbf::Table& table, const QList<ExportField>& fields, const QList<int>& chosen,
                          const UdfContext& udf, const RowProgress& progress, const RowSink& sink,
                          int rowLimit = kMaxTableExportRows);
ExportRows tableExportRows(dbf::Table& table, const QList<ExportField>& fields, const QList<int>& chosen,
                           const UdfContext& udf, const RowProgress& progress,
                           int rowLimit = kMaxTableExportRows);

// The kinds of the chosen columns of a table export, as its fields declare
// them.
sheet::ColumnKinds fieldKinds(const QList<ExportField>& fields, const QList<int>& chosen);

// The rows of a grid model: captions from its horizontal header, trimmed
// cells of the chosen columns.
QStringList gridCaptions(const QAbstractItemModel& grid);
ExportRun gridExportRows(const QAbstractItemModel& grid, const QList<int>& chosen, const RowProgress& progress,
                         const RowSink& sink);
ExportRows gridExportRows(const QAbstractItemModel& grid, const QList<int>& chosen,
                          const RowProgress& progress);
// The kinds of the chosen columns of a grid or a report, which show their
// amounts with thousands separators: a column is Number when each of its
// cells is blank or a plain number (sheet::isPlainNumber()) and at least
// one is written with separators; any other column is Text.
sheet::ColumnKinds gridColumnKinds(const QAbstractItemModel& grid, const QList<int>& chosen);

// The cells of every record of a report work file in its Excel form,
// split at "||" (at most kMaxSourceColumns each). Failure(IoError) when the
// file cannot be read; Failure(Corruption) when it is not a work file.
QList<QStringList> workFileCells(const QString& workFileName);
// The captions (trimmed cells of the first record) of those cells; empty
// when there is none.
QStringList workFileCaptions(const QList<QStringList>& cells);
ExportRun workFileExportRows(const QList<QStringList>& cells, const QList<int>& chosen,
                             const RowProgress& progress, const RowSink& sink);
ExportRows workFileExportRows(const QList<QStringList>& cells, const QList<int>& chosen,
                              const RowProgress& progress);
sheet::ColumnKinds workFileColumnKinds(const QList<QStringList>& cells, const QList<int>& chosen);
