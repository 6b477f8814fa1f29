#pragma once

#include "foundation/tables/table_layouts.h"

#include <QList>

// The tables of the tax-invoice book, created with a new data folder: one
// header row per document (SLTAX.DBF, opened through xOpenSLTAX) and its
// item lines, at most twenty (SLTAXB.DBF, xOpenSLTAXB). Amount fields hold
// whole won: the six header amounts (SLTAX13 to SLTAX18) and the line
// amount SLTAXB08 take 10 digits and a sign, the unit price SLTAXB06 and
// the line VAT SLTAXB10 9 digits and a sign, the quantity SLTAXB07 7.

// Their layouts, for the layout registry.
QList<TableLayout> taxTableLayouts();

// Registers those layouts. Harmless when called again. User-interface
// thread only.
void registerTaxTables();
