#pragma once

#include "tax/invoices/tax_amounts.h"

#include <QList>
#include <QString>

namespace dbf {
class Table;
}

// A document's item lines as the e-tax link and the prints use them, with
// the printing rules applied once here:
//  - a gross line (SLTAXB09 "Y") shows its supply, the amount less its VAT;
//    with SGS_ORGDAN "Y" its unit price becomes supply / quantity, halves
//    to even;
//  - then, for every line, with SGS_NEWDAN "Y" the unit price becomes
//    (supply + VAT) / quantity with the fraction dropped (this wins over
//    SGS_ORGDAN);
//  - a line whose quantity is 0 keeps its stored unit price.
struct TaxLine {
  QString code;      // SLTAXB02
  QString date;      // SLTAXB03 "YYYY.MM.DD" (blank date "    .  .  ")
  QString item;      // SLTAXB04 as stored
  QString standard;  // SLTAXB05 as stored (the item's size or grade)
  QString unit;      // SLTAXB11 as stored
  qint64 quantity = 0;
  qint64 unitPrice = 0;
  qint64 supply = 0;
  qint64 vat = 0;
  bool gross = false;
};

// The rules above applied to one line as stored (supply = SLTAXB08).
TaxLine printedTaxLine(TaxLine stored, bool orgdan, bool newdan);

struct TaxDocumentLines {
  QList<TaxLine> lines;  // packed, in code order; missing codes are skipped
  TaxTotals totals;      // over the lines read: supply, VAT, their sum
};

class TaxLineReader {
 public:
  // lines: SLTAXB.DBF open through xOpenSLTAXB (not owned; must outlive the
  // reader). orgdan and newdan: SGS_ORGDAN and SGS_NEWDAN are "Y".
  TaxLineReader(dbf::Table& lines, bool orgdan, bool newdan);

  // The lines of document number (as stored or trimmed): the twenty keys
  // number + code looked up in turn in the tag SLTAXB01. The table's order
  // becomes SLTAXB01. Engine failures throw Failure.
  TaxDocumentLines read(const QString& number) const;

 private:
  dbf::Table& m_lines;
  bool m_orgdan;
  bool m_newdan;
};
