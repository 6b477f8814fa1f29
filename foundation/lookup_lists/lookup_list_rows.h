#pragma once

#include "foundation/excel/import_registry.h"
#include "foundation/lookup_lists/lookup_lists.h"

// A lookup list's import as every run takes it (sheet_import.h): the sheet
// replaces the list by position (importLookupEntries), its first row an
// entry unless it is the caption row of the list's own export. Its rows only
// gather the sheet; the list is written whole, under the table's lock, once
// every row has been read and none was refused (SheetImport::writeWhole), so
// a sheet with a row that cannot be stored changes nothing. Every mode
// imports alike; mode "init" is not offered. table (open over SLWITH.DBF)
// outlives the import.
class LookupListRows {
 public:
  LookupListRows(dbf::Table& table, const QStringList& fields) : m_table(table), m_fields(fields) {}
  SheetImport sheetImport();
  // What the list's writing wrote, and left out past the cap.
  const LookupImport& written() const { return m_written; }
  // Called with the count written after each entry.
  std::function<void(qint64)> progress;

 private:
  void gather(int sheetRow, const QStringList& cells);

  dbf::Table& m_table;
  QStringList m_fields;
  int m_firstDataRow = 1;  // the sheet row number of entry 0: the row after the caption row, if any
  QList<QStringList> m_entries;
  LookupImport m_written;
};

// The batch log's name of every list's import; the list's fields are its
// scope.
inline const QString kLookupListImportName = QStringLiteral("목록");

// The lookup-list import as registered (import_registry.h): the list is
// the one of the code given in place of a month ("SLM04", "SLB021").
RegisteredImport lookupListImport();
