#pragma once

#include "foundation/excel/import_registry.h"

class TSLCashBILLimport;
class TSLCashBillNapImport;

// What the result and due imports' screen is given: the rows with their
// sheet row numbers, the caption rule of these sheets, the month's bills as
// the target (never emptied: no mode "init"), the layout as the batch's name.
SheetImport resultSheetImport(TSLCashBILLimport& importer);
SheetImport dueSheetImport(TSLCashBillNapImport& importer);

// The billing's imports (import_registry.h): results of layouts 1 to 5 and
// due amounts, each into a month's bills.
QList<RegisteredImport> billingImports();
