#pragma once

#include "foundation/tables/table_layouts.h"

#include <QList>

// The tables of the tax-invoice book, created with a new data folder: one
// header row per document (SLTAX.DBF, opened through xOpenSLTAX) and its
// item lines, at most twenty (SLTAXB.DBF, xOpenSLTAXB). Amount fields hold
// whole won: the six header amounts (SLTAX13 to SLTAX18), the unit price
// SLTAXB06 and the line amount SLTAXB08 take 10 digits and a sign, the line
// VAT SLTAXB10 9 digits and a sign, the quantity SLTAXB07 7 (a book made
// before the unit price took ten keeps nine and a sign, and the engine
// refuses a price it cannot hold).

// Their layouts, for the layout registry.
QList<TableLayout> taxTableLayouts();

// Registers those layouts. Harmless when called again. User-interface
// thread only.
void registerTaxTables();
