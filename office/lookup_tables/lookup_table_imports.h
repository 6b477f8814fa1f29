#pragma once

#include "foundation/excel/export_rows.h"
#include "foundation/excel/import_registry.h"

#include <optional>
#include <utility>

struct LookupTableMember;

// The editors' spreadsheet export: SEQ and DATA under their captions.
QList<ExportField> lookupTableExportFields();

// A lookup table's import as every run takes it (sheet_import.h): a sheet
// whose first row is the editors' caption row is read by its captions
// without that row, any other sheet as it stands (column 1 the order,
// column 2 the value, its first row an entry like any other); each row is
// stored as importLookupRows() stores it (lookup_tables.h: a value the
// table holds is updated, another added) whatever the mode, and a row with
// a blank value is left out. Mode "init" is not offered. table (open,
// shared) and member outlive the import.
class LookupTableRows {
 public:
  LookupTableRows(dbf::Table& table, const LookupTableMember& member) : m_table(table), m_member(member) {}
  SheetImport sheetImport();

 private:
  QString importRow(const QStringList& cells);

  dbf::Table& m_table;
  const LookupTableMember& m_member;
  std::optional<std::pair<qsizetype, qsizetype>> m_columns;
};

// The import of every lookup table, as registered (import_registry.h).
QList<RegisteredImport> lookupTableImports();
