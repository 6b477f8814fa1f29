#pragma once

#include "foundation/excel/import_registry.h"

class LedgerImporter;
struct LedgerImport;

// What a ledger's import screen is given (sheet_import.h): the rows, the
// sheet's caption row read by the importer, the ledger's table as the target.
SheetImport ledgerSheetImport(const QString& name, LedgerImporter& importer);

// A ledger's import as registered (import_registry.h): name, the opener of
// its table, its import, the table's file name and the importer it runs.
using LedgerOpener = void (*)(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
RegisteredImport registeredLedgerImport(const QString& name, LedgerOpener open, const LedgerImport& (*import)(),
                                        const QString& table,
                                        const std::function<std::unique_ptr<LedgerImporter>()>& makeImporter);

// The ledgers' imports: job seekers, job offers and placements, each with
// its own export.
QList<RegisteredImport> placementImports();
