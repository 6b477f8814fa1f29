#pragma once

#include "platform/dbf/table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct ExportField;

// The lookup lists of SLWITH.DBF (lookup_list_layout.h): each list is one
// column of the table, the k-th row holds entry k of every list, and a list
// runs over all rows of the table. The routines below work on a dataset the
// caller has attached to SLWITH.DBF (xAttachTable) in natural order; they
// never remove a row, and the other lists keep their entries in their rows.
//
// Failures of the engine throw Failure and end the caller's command: Busy
// when a row or the table cannot be locked within the lock time-out,
// InvalidArgument for a text CP949 cannot hold, IoError. Expected outcomes
// (a shift refused by its size, an import cut at its cap) are results.
// User-interface thread only.

// The list a screen asks for by its field code.
struct LookupList {
  QString code;       // as asked: "SLM04", "SLB021"
  QString field;      // the entry's field: the code, or "SLB0211" for "SLB021"
  QString kindField;  // "SLB0212" for "SLB021"; empty for every other list
  QString caption;    // the picker's caption

  bool twoColumn() const { return !kindField.isEmpty(); }
  // field, and kindField when the list has two columns.
  QStringList fields() const;
};

// The list of code, with its picker caption (" 테이블" for a code without
// one of its own). The code is not checked against the table.
LookupList lookupListOf(const QString& code);

// The calculated column SEQ: the record number right-aligned in 4
// characters.
QString lookupSeq(qint64 recNo);

// A chosen entry: the entry of the row, and for a two-column list its kind,
// both trimmed.
struct LookupChoice {
  QString value;
  QString kind;
};
LookupChoice lookupChoiceAt(const dbf::Table& table, const LookupList& list);

// --- Search -------------------------------------------------------------------

// The row the picker's search moves to, for the search text (trimmed here),
// starting at startRecNo (the first row for Enter, the row after the
// current one for "▷"):
// - "/" followed by more: the rest read as an entry number (blank or not a
//   number reads as 0), kept within 1 and the row count;
// - "/" alone: startRecNo itself;
// - otherwise the first row from startRecNo on whose entry in field,
//   untrimmed, contains the text exactly (case and blanks count), or, with
//   prefixOnly, begins with it.
// Returns the record number, or recordCount() + 1 (the end) when no row
// matches or the table is empty.
qint64 searchLookupList(dbf::Table& table, const QString& field, const QString& text, qint64 startRecNo,
                        bool prefixOnly);

// --- Maintenance ------------------------------------------------------------

// The shifts hold one column of at most this many entries.
constexpr qint64 kLookupColumnSlots = 1999;

enum class LookupShift {
  Done,
  TooLarge,  // the table has more rows than the shift can hold; nothing changed
};

// Inserts a blank entry below entry current (0 for before the first) into
// the list's fields: one blank row is appended to the table (every other
// list gets a blank entry there) and entries current+1 onwards move one row
// down. Needs at most kLookupColumnSlots - 1 rows before the insert.
// The whole shift runs while this dataset holds the table locked, so an edit
// another PC saves meanwhile waits and is not lost under the rewrite; when
// another holder keeps a row past the lock time-out, Failure(Busy) and
// nothing changed. The cursor stands on the new blank entry afterwards.
LookupShift insertLookupEntry(dbf::Table& table, const QStringList& fields, qint64 current);

// Deletes entry current (1-based) from the list's fields: the entries after
// it move one row up and the last row's entry becomes blank; no row is
// removed. Needs at most kLookupColumnSlots rows. Locks as insertLookupEntry.
// The cursor stands on row current afterwards (the end when the table is
// empty).
LookupShift deleteLookupEntry(dbf::Table& table, const QStringList& fields, qint64 current);

// Stores values (as typed) into fields of the current row, under its lock,
// commits, and moves to the next row.
void saveLookupEntry(dbf::Table& table, const QStringList& fields, const QStringList& values);

// --- Import -----------------------------------------------------------------

// The most sheet rows one import writes.
constexpr qint64 kLookupImportCap = 3000;

struct LookupImport {
  qint64 written = 0;  // sheet rows written, to entries 1 to written
  qint64 skipped = 0;  // sheet rows past the cap, not written
};

// Writes the first kLookupImportCap rows of sheet (its first row is an
// entry) into the list: cell 1 of row k into fields[0] of entry k, and cell
// 2 into fields[1] when two fields are given (a missing cell is blank). Rows
// missing from the table are appended; entries after the last written one
// keep their values. Every cell is checked before anything is written: a
// cell CP949 cannot hold throws Failure(InvalidArgument) naming its row, and
// the table stays as it was. The table is held locked while it is written.
// progress, when given, is called with the count written after each row.
LookupImport importLookupEntries(dbf::Table& table, const QStringList& fields, const QList<QStringList>& sheet,
                                 const std::function<void(qint64)>& progress = {});

// The export of a list's fields, each under its field name as caption: the
// caption row its import knows again (lookupListSheetRows).
QList<ExportField> lookupListExportFields(const QStringList& fields);
// Whether row is the list export's caption row for fields: its cells,
// trimmed, the field names in order, blanks after them aside.
bool isLookupListCaptionRow(const QStringList& row, const QStringList& fields);
// The rows of sheet importLookupEntries() takes for fields: the sheet
// without its first row when that row is the list export's caption row.
QList<QStringList> lookupListSheetRows(const QList<QStringList>& sheet, const QStringList& fields);
