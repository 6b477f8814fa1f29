#pragma once

#include <QString>

struct TSGSet;
struct TaxDocument;

// The cells of the pre-printed forms are fixed. An amount of a line (its
// quantity, unit price, supply and VAT) prints whole however wide, pushing
// the cells to its left further left (CellSheet::placeAmountRow), so a line
// keeps the limits of its fields (tax_amounts.h) on every form. The
// previous and remaining balances of this PC's statement form (SGS_GFORM)
// "1" stand beside their captions and take nine digits (SGS_GMISMODE "1":
// both, "2": the previous one). The official layout and the template forms
// hold every amount a document keeps (tax_document.h).

// Why document cannot be printed whole on the forms settings choose, or
// empty: amountLimitProblem of the first balance past its cell, named with
// its form.
QString taxPrintCellProblem(const TaxDocument& document, const TSGSet& settings);
