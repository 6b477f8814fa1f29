#pragma once

#include "foundation/excel/import_registry.h"

class FrontRowImporter;
class TSLBankimport;
class TSLCoinImport;

// What the bank book's and the cash book's import screens are given: the
// importer's rows, the export's caption row read by the importer, and the
// book as the target of every mode.
SheetImport bankSheetImport(TSLBankimport& importer);
SheetImport coinSheetImport(TSLCoinImport& importer);
SheetImport frontSheetImport(FrontRowImporter& importer);

// The organiser's imports (import_registry.h): the bank book, the cash
// book's months and the consultation log.
QList<RegisteredImport> organiserImports();
