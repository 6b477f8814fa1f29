#pragma once

#include "foundation/excel/import_registry.h"

// What the member imports' screen is given (sheet_import.h): the batch name,
// the rows, the table mode "init" empties (none: the import only updates
// members, and "init" is not offered), whether the import keeps the batch
// error list itself. A sheet the member register saved is
// refused at its first row, before anything is written: its columns are in
// the register's order, and account and birth numbers are masked.
SheetImport memberSheetImport(const QString& name, dbf::Table* target, bool listsRefusals,
                              const ImportRowFunction& importRow);

// The member imports (import_registry.h): members of layout 1, past
// withdrawals, contract data and members put on hold.
QList<RegisteredImport> memberImports();

class TSLCashGuestimport;
class TSLCashPriImport;
// The member and past-withdrawal imports as their screens and their
// registrations run them.
SheetImport memberSheetImport(TSLCashGuestimport& import);
SheetImport pastWithdrawalSheetImport(TSLCashPriImport& import);
