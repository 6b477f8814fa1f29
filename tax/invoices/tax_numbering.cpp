#include "tax/invoices/tax_numbering.h"

namespace {

const QString kNumberField = QStringLiteral("SLTAX01");

}  // namespace

TaxNumberResult proposeTaxDocumentNumber(dbf::Table& headers) { return proposeBookNumber(headers, kNumberField); }

TaxNumberResult appendTaxDocument(dbf::Table& headers, const std::function<void(dbf::Table& row)>& fill) {
  return appendNumberedRow(headers, kNumberField, QString(), fill);
}
