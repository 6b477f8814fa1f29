/*
 * Offers the fitter a limit for the header amount fields, matched in either letter case, and 0 for
 * others.
 */
#include "tax/invoices/tax_grid_widths.h"

#include "foundation/grids/amount_columns.h"
#include "tax/invoices/tax_amounts.h"
#include "tax/invoices/tax_document.h"

void fitTaxAmountColumns(QTableView* grid) {
  fitAmountColumns(grid, [](const QString& field) {
    return taxHeaderAmountFields().contains(field, Qt::CaseInsensitive) ? taxAmountLimit(field.toUpper()) : 0;
  });
}
