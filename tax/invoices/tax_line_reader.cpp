/*
 * Looks up a document's rows in SLTAXB.DBF by number plus line code and turns each row found into
 * a TaxLine through printedTaxLine. The totals add up the converted lines, so they agree with the
 * supply shown and not with the stored gross amounts.
 */
#include "tax/invoices/tax_line_reader.h"

#include "foundation/routines/text_routines.h"
#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"

#include <cmath>

namespace {

constexpr int kTaxLineReaderNumberWidth = 10;

qint64 amountOf(const dbf::Table& table, QStringView field) { return std::llround(table.number(field)); }

}  // namespace

TaxLineReader::TaxLineReader(dbf::Table& lines, bool orgdan, bool newdan)
    : m_lines(lines), m_orgdan(orgdan), m_newdan(newdan) {}

TaxDocumentLines TaxLineReader::read(const QString& number) const {
  selectTag(m_lines, QStringLiteral("SLTAXB01"));
  // The padding puts the line code at the eleventh character of the key; a shorter number would
  // otherwise run into it.
  const QString key = xPadRight(number.trimmed(), kTaxLineReaderNumberWidth);
  TaxDocumentLines document;
  for (const QString& code : taxLineCodes()) {
    if (!m_lines.seek(key + code)) continue;
    TaxLine stored{code,
                   m_lines.text(u"SLTAXB03"),
                   m_lines.text(u"SLTAXB04"),
                   m_lines.text(u"SLTAXB05"),
                   m_lines.text(u"SLTAXB11"),
                   amountOf(m_lines, u"SLTAXB07"),
                   amountOf(m_lines, u"SLTAXB06"),
                   amountOf(m_lines, u"SLTAXB08"),
                   amountOf(m_lines, u"SLTAXB10"),
                   m_lines.text(u"SLTAXB09").trimmed() == u"Y"};
    const TaxLine line = printedTaxLine(stored, m_orgdan, m_newdan);
    document.totals.supply += line.supply;
    document.totals.vat += line.vat;
    document.lines.append(line);
  }
  document.totals.total = document.totals.supply + document.totals.vat;
  return document;
}

// Gross amount 11000, VAT 1000, quantity 4: supply becomes 10000 and, under orgdan, the unit price
// 2500; newdan then replaces it with (10000 + 1000) / 4 = 2750. The VAT must come off first, as
// both prices use the reduced supply.
TaxLine printedTaxLine(TaxLine line, bool orgdan, bool newdan) {
  if (line.gross) {
    line.supply -= line.vat;
    if (orgdan && line.quantity != 0) line.unitPrice = divideHalfEven(line.supply, line.quantity);
  }
  if (newdan && line.quantity != 0) line.unitPrice = (line.supply + line.vat) / line.quantity;
  return line;
}
