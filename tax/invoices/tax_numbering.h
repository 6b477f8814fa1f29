#pragma once

#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// Document numbers of the tax-invoice book (SLTAX01): a new document takes
// the greatest number in the book with its trailing digits counted up
// (xNextCode; an empty book starts at 1000-00001), stored padded to 10.
// Every number ever given is counted, deleted documents' included, so a
// document the system check recalls never shares its number with a newer
// one; a number that is taken already (text order puts "A-100" before
// "A-99") is passed over.
//
// A number that no longer fits the 10 characters of the field
// ("1000-99999" has no successor) is refused, never cut: a cut number would
// be one that is taken.

struct TaxNumberResult {
  QString number;   // padded to 10; empty when refused
  QString refusal;  // the message for the user when refused
  bool ok() const { return refusal.isEmpty(); }
};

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
