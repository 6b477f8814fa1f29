#pragma once

#include "foundation/excel/export_rows.h"
#include "foundation/excel/import_registry.h"

namespace dbf {
class Table;
}

// The releases' exchange with spreadsheets: the all-releases screen's
// export columns (the import's columns A to I in their order) and the
// import as every run takes it (sheet_import.h) over releases, open shared.
QList<ExportField> releaseExportFields();
SheetImport releaseSheetImport(dbf::Table& releases);

// The release import as registered (import_registry.h), key SLMODEL01.
QList<RegisteredImport> releaseImports();
