#pragma once

#include "tax/numbering/book_numbers.h"

#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// Document numbers of the tax-invoice book (SLTAX01), by the books' rule
// (book_numbers.h): the greatest number ever given counted up, an empty
// book starting at 1000-00001, a number past 10 characters refused. A
// number an invoice went out to the e-tax service under, which the book
// may not hold yet (etaxNumbersHandedOut), is never given again.

using TaxNumberResult = BookNumberResult;

// The number the next document would get now, for a screen to propose
// (another PC may take it first; appendTaxDocument checks again).
// headers: SLTAX.DBF open through xOpenSLTAX; its order, filter and row are
// kept. Engine failures throw Failure.
TaxNumberResult proposeTaxDocumentNumber(dbf::Table& headers);

// Appends a new document: under the table lock of SLTAX.DBF it takes the
// next free number, appends the header row with it in SLTAX01 and lets fill
// write the other fields of that row (the cursor stands on it, locked);
// then it commits and releases both locks, so two PCs never store one
// number. On a refusal nothing is appended. A failure of the engine or of
// fill throws Failure after marking the half-written row deleted again;
// the locks are released whatever way it ends. The cursor ends on the new
// row; the table's order and filter are kept.
TaxNumberResult appendTaxDocument(dbf::Table& headers, const std::function<void(dbf::Table& row)>& fill);

// Whether a live row other than record exceptRecNo (0: none) holds number
// (as typed; compared padded to 10). headers as above; its order, filter
// and row are kept. Engine failures throw Failure.
bool taxNumberTaken(dbf::Table& headers, const QString& number, qint64 exceptRecNo = 0);

// appendTaxDocument under a number the user chose: under the table lock it
// appends the row only when no live row holds number (padded to 10) at that
// moment, and is false, appending nothing, when one does (another PC took
// it since the screen checked). Otherwise as appendTaxDocument.
bool appendTaxDocumentAs(dbf::Table& headers, const QString& number,
                         const std::function<void(dbf::Table& row)>& fill);
