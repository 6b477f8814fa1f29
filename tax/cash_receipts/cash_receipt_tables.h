#pragma once

#include "foundation/tables/table_layouts.h"

#include <QList>

// The cash-receipt book SLECASH.DBF (opened through xOpenSLECASH), created
// with a new data folder: one row per cash receipt issued to a customer.
// The four amounts (SLEC06 supply, SLEC07 VAT, SLEC08 service charge,
// SLEC09 total) hold whole won in 10 digits with room for a sign; the rest
// are character fields.

// Its layout, for the layout registry.
QList<TableLayout> cashReceiptTableLayouts();

// Registers that layout. Harmless when called again. User-interface thread
// only.
void registerCashReceiptTables();
