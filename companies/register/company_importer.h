#pragma once

#include "placement/imports/ledger_importers.h"
#include "placement/imports/placement_imports.h"

// TSLCimport: the register's import screen over its SLC.DBF cursor
// (LedgerImporter: the number order without filter while it runs). The
// register sets InitAllowed from the delete right, as mode "init" empties
// the table.
class TSLCimport : public LedgerImporter {
 public:
  TSLCimport();
};

// The company register's import, as registered (import_registry.h).
QList<RegisteredImport> companyImports();
