/*
 * Binds the shared book numbering routines to SLTAX01 and passes them the numbers known from the
 * e-tax requests in the table's folder, so proposing and appending heed the same set. Checking a
 * typed number consults those requests first and the table's own rows after.
 */
#include "tax/invoices/tax_numbering.h"

#include "foundation/routines/text_routines.h"
#include "placement/records/code_order.h"
#include "platform/dbf/table.h"
#include "tax/etax/etax_requests.h"

namespace {

constexpr int kTaxNumberingNumberWidth = 10;
const QString kTaxNumberingNumberField = QStringLiteral("SLTAX01");

// Whether a live row other than exceptRecNo holds padded; the table is in
// number order without filter.
bool liveNumberTaken(dbf::Table& headers, const QString& padded, qint64 exceptRecNo) {
  // Equal numbers stand together in number order, so the first different one ends the search. The
  // excepted record is passed over, not stopped at, because a duplicate may follow it.
  for (bool found = headers.seek(padded); found && !headers.eof(); headers.skip(1)) {
    if (headers.text(kTaxNumberingNumberField) != padded) break;
    if (headers.recNo() != exceptRecNo) return true;
  }
  return false;
}

}  // namespace

TaxNumberResult proposeTaxDocumentNumber(dbf::Table& headers) {
  return proposeBookNumber(headers, kTaxNumberingNumberField, etaxNumbersKnown(headers.folder()));
}

TaxNumberResult appendTaxDocument(dbf::Table& headers, const std::function<void(dbf::Table& row)>& fill) {
  return appendNumberedRow(headers, kTaxNumberingNumberField, QString(), fill, etaxNumbersKnown(headers.folder()));
}

bool taxNumberTaken(dbf::Table& headers, const QString& number, qint64 exceptRecNo) {
  // Decided before exceptRecNo is looked at: a handed-out number counts as taken even for the
  // record that holds it.
  if (etaxNumbersHandedOut(headers.folder()).contains(number.trimmed())) return true;
  CodeOrder byNumber(headers, kTaxNumberingNumberField);
  return liveNumberTaken(headers, xPadRight(number.trimmed(), kTaxNumberingNumberWidth), exceptRecNo);
}

bool appendTaxDocumentAs(dbf::Table& headers, const QString& number,
                         const std::function<void(dbf::Table& row)>& fill) {
  return appendNumberedRow(headers, kTaxNumberingNumberField, number.trimmed(), fill,
                           etaxNumbersHandedOut(headers.folder()))
      .ok();
}
