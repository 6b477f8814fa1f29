#pragma once

#include <QString>

struct TSGSet;
struct TaxDocument;

// The cells of the pre-printed forms are fixed: on this PC's tax-invoice
// form (SGS_SFORM) "1" and "2" a unit price takes nine digits, on "3" and
// "4" eight; on its statement form (SGS_GFORM) "1" a unit price takes nine
// and so do the previous and remaining balances it prints (SGS_GMISMODE
// "1": both, "2": the previous one), on form "2" a unit price takes six.
// The official layout and the template forms hold every amount a document
// keeps (tax_document.h).

// Why document cannot be printed whole on the forms settings choose, or
// empty: amountLimitProblem of the first amount past its cell, named
// with its form. Unit prices are taken as those forms print them: a line's
// by the printing rules of the line reader (tax_line_reader.h), the summary
// row of a tax invoice (SGS_DETOK other than "Y") its supply total, and
// only where the form prints one (SGS_NODANS).
QString taxPrintCellProblem(const TaxDocument& document, const TSGSet& settings);
