/*
 * Prints invoices onto preprinted paper, placing only the values at the rows and columns where the
 * paper has its boxes. Print picks the paper by the settings' form number and runs the report
 * engine over Headers; for each card the engine calls PrintInvoice, which reads the invoice and
 * sends one or two copies through the method for that paper. Those methods share m_prtOn, which is
 * set only while a card prints, and m_invoiceSettings, the supplier of the current invoice. Each
 * collects its values on a CellSheet and sends it last.
 */
#include "tax/prints/preprinted_invoice_print.h"

#include "foundation/print/line_printer.h"
#include "foundation/print/report_engine_card.h"
#include "foundation/routines/text_routines.h"
#include "platform/dbf/table.h"
#include "tax/prints/cell_sheet.h"
#include "tax/prints/invoice_page.h"
#include "tax/prints/statement_data.h"

#include <QScopedValueRollback>

namespace {

// The supply's digit cells on forms 1 to 3. Forms 1 and 2 have one cell fewer for the VAT, form 4
// one more for the supply.
constexpr int kDigitCells = 10;
constexpr int kPreprintedInvoicePrintSplitBytes = 16;  // the small-type business lines of form 1
constexpr int kNameBytes = 14;   // the first line of a company name on form 3

// Positions count from 1. One past the end gives an empty text, so a short number leaves its last
// cells blank.
QString at(const QString& text, int position) { return text.mid(position - 1, 1); }

// The month stands for the whole row: a row without one is not printed, whatever else it holds.
// Markers carry no date and count as lines.
bool hasLine(const InvoiceRow& row) { return row.isMarker() || !row.month.isEmpty(); }

}  // namespace

// An unknown or empty form number gives an empty key. The engine still runs then, but PrintInvoice
// prints nothing.
QString TSLPrt3S::formKey(const QString& form) {
  if (form == u"1") return QStringLiteral("SLPRT#S2.TXT");
  if (form == u"2") return QStringLiteral("SLPRT#S3.TXT");
  if (form == u"3") return QStringLiteral("SLPRT#S4.TXT");
  if (form == u"4") return QStringLiteral("SLPRT#S5.TXT");
  return {};
}

void TSLPrt3S::Print(const QString& title) {
  takeOfficeSupplier(Settings);
  // The stored form number may carry blanks, which would match none of the forms.
  m_key = formKey(Settings.SGS_SFORM.trimmed());
  TxDBReport2 engine;
  engine.Title = title;
  engine.ReportKey = m_key;
  engine.Table = Headers;
  engine.ScopeChoosable = RecordFlag;
  engine.FromStartOnly = Marked;
  // Forms 1 to 3 set the pitch here; form 4 leaves the engine's own values, as does a missing
  // form.
  if (!m_key.isEmpty() && m_key != u"SLPRT#S5.TXT") {
    engine.CPI = QStringLiteral("12");
    engine.LPI = 6;
  }
  engine.OnCard = [this, &engine] {
    // Lends the engine's printer to the methods below for one card and puts the former pointer
    // back even when printing throws. PrintInvoice must not be called from outside this callback.
    const QScopedValueRollback printing(m_prtOn, engine.PrtOn);
    PrintInvoice();
  };
  // The callback refers to the local engine, so the run has to finish before this method returns.
  engine.Run();
}

void TSLPrt3S::PrintInvoice() {
  if (m_key.isEmpty()) return;
  // Comes before readInvoicePage and the form methods, which take the supplier and the display
  // rules from it.
  m_invoiceSettings = supplierAsSent(*Headers, Settings);
  const InvoicePage page = readInvoicePage(*Headers, *Lines, m_invoiceSettings);
  if (m_key == u"SLPRT#S2.TXT") {
    // Each copy adds its offset to the row the printer stands on when the call begins. The second
    // offset therefore counts from where the first copy ended, and the two calls cannot be
    // swapped.
    PrintFormA4(page, 2, 0.9, 0.5);
    PrintFormA4(page, 6, 0.9, 0.4);
  } else if (m_key == u"SLPRT#S3.TXT") {
    PrintFormContinuous(page, 1, 0.9, 0.5);
  } else if (m_key == u"SLPRT#S4.TXT") {
    PrintForm183(page, 2);
    PrintForm183(page, 8);
  } else {
    PrintForm182(page, 0, 0.0, 0.3);
    PrintForm182(page, 6, 0.0, 0.2);
  }
}

// The two layouts differ only in the last argument, which splits the business lines.
void TSLPrt3S::PrintFormA4(const InvoicePage& page, int offset, double x, double y) {
  printOwnForm(page, offset, x, y, true);
}

void TSLPrt3S::PrintFormContinuous(const InvoicePage& page, int offset, double x, double y) {
  printOwnForm(page, offset, x, y, false);
}

// Forms 1 and 2: form 1 prints the business lines in small type in two
// parts of 16 bytes, form 2 whole on one line.
void TSLPrt3S::printOwnForm(const InvoicePage& page, int offset, double x, double y, bool split) {
  // The settings of this invoice, not Settings, so that a document sent under an earlier supplier
  // prints with that one.
  const TSGSet& set = m_invoiceSettings;
  const InvoiceShowRules rules(set);
  CellSheet c(*m_prtOn);
  // Read once at the start; the rows below are counted from it, so moving the form takes a new
  // offset and nothing else.
  const int r = m_prtOn->CurrentRow() + offset;
  c.place(r, 79, QString(), y, x + 0.5);
  // place takes the y shift before the x shift, the reverse of this method's own parameters.
  c.place(r + 1, 68, rules.serial(page), y + 0.3, x);
  c.place(r + 3, 18, spacedNumber(set.SGS_FRNO), y, x);
  c.place(r + 3, 54, spacedNumber(page.businessNo), y, x);
  c.place(r + 5, 15, set.SGS_FRCOMP, y, x);
  c.place(r + 5, 35, set.SGS_FRNAME, y, x);
  c.place(r + 5, 51, page.company, y, x);
  c.place(r + 5, 74, page.ceo, y, x);
  // A single address line sits on the row itself. Two share the row, one shifted up and one down:
  // with y 0.5 they go to 0.2 and 1.0.
  const auto address = [&](int column, const QString& first, const QString& second) {
    if (xIsBlank(second)) {
      c.place(r + 7, column, first, y, x);
    } else {
      c.placePair(r + 7, column, first, second, y - 0.3, y + 0.5, x);
    }
  };
  address(15, set.SGS_FRADDR1, set.SGS_FRADDR2);
  address(51, page.address1, page.address2);
  const std::pair<int, QString> business[] = {
      {15, set.SGS_FRUP}, {31, set.SGS_FRJONG}, {51, page.businessKind}, {67, page.businessItem}};
  for (const auto& [column, text] : business) {
    if (!split) {
      c.place(r + 9, column, text, y, x);
      continue;
    }
    // The second part goes on the next row, pulled up by 0.2 so that both parts stay in one box.
    QString head, tail;
    xSplitAt(text, 1, kPreprintedInvoicePrintSplitBytes, head, tail);
    c.place(r + 9, column, head, y, x, true);
    c.place(r + 10, column, tail, y - 0.2, x, true);
  }

  c.place(r + 13, 8, page.issueDate.mid(0, 4), y, x + 0.7);
  c.place(r + 13, 13, page.issueDate.mid(5, 2), y, x + 0.4);
  c.place(r + 13, 17, page.issueDate.mid(8, 2), y, x + 0.4);
  // Governs the digit cells here and the grand total further down, so the two appear or stay away
  // together.
  const bool totals = rules.showsTotals(page);
  if (totals) {
    const QString supply = supplyCells(page, kDigitCells);
    c.place(r + 13, 22, QString::number(leadingBlanks(supply)), y, x);
    // Supply cell n stands at column 23 + 2n, from 25 to 43.
    for (int n = 1; n <= kDigitCells; ++n) c.place(r + 13, 23 + 2 * n, at(supply, n), y, x);
    // The VAT has a cell fewer: none under the supply's first.
    if (rules.showsVatDigits()) {
      const QString vat = vatCells(page, kDigitCells - 1);
      // The VAT's cells go on from there, from column 45 for n = 2 to column 61 for n = 10. Its
      // text has nine characters, so cell n takes character n - 1.
      for (int n = 2; n <= kDigitCells; ++n) c.place(r + 13, 41 + 2 * n, at(vat, n - 1), y, x);
    }
  }
  c.place(r + 14, 0, QString(), y, x);

  for (int n = 1; n <= InvoicePage::kRows; ++n) {
    const InvoiceRow& row = page.rows[n - 1];
    // Item rows are two printer rows apart: the first prints at r + 16, the second at r + 18.
    const int line = r + 14 + 2 * n;
    // A marker starts in the month's column and takes the line alone.
    if (row.isMarker()) {
      c.place(line, 8, row.item, y, x);
      continue;
    }
    if (!hasLine(row)) continue;
    c.place(line, 8, row.month, y, x + 0.7);
    c.place(line, 11, row.day, y, x + 0.3);
    // The date is already placed here, so a row without item and standard prints its month and day
    // only.
    if (xIsBlank(row.item + row.standard)) continue;
    // The amounts first, the unit moving with them: a wide one moves its
    // neighbours left, and the item stops short of the first of them.
    QList<CellSheet::AmountCell> amounts{CellSheet::AmountCell::textCell(39, row.unit)};
    // Cells are added from left to right, and a hidden value adds none. An amount that is not
    // shown therefore takes no room from its neighbours.
    if (rules.showsUnitValue(row, row.quantity)) amounts.append({44, row.quantity, QStringLiteral("999,999")});
    if (rules.showsUnitValue(row, row.unitPrice)) amounts.append({51, row.unitPrice, QStringLiteral("999,999,999"), -0.4});
    if (rules.showsSupply(row)) amounts.append({61, row.supply, QStringLiteral("9,999,999,999")});
    if (rules.showsVat(row)) amounts.append({74, row.vat, QStringLiteral("999,999,999")});
    // placeAmountRow gives the column where the amounts begin, which is the limit for the item
    // text; the amounts have to be placed first.
    c.placeBefore(line, 14, rules.itemText(row), c.placeAmountRow(line, amounts, y, x), y, x);
  }

  if (totals) c.placeAmount(r + 25, 8, page.grandTotal, QStringLiteral("99,999,999,999"), y + 0.2, x);
  // Printed even when the totals are hidden, like the bottom line.
  c.place(r + 25, 77, page.receiptOrClaim, y - 0.4, x);
  c.place(r + 27, 9, rules.bottomLine(), y + 0.5, x);
  // Goes last, after the values of this copy have been placed.
  c.send();
}

// Form 3: the serial, the amount header and the grand total whatever the
// settings say; no bottom line.
void TSLPrt3S::PrintForm183(const InvoicePage& page, int offset) {
  // This form works in whole-number shifts through placeAt, given after the text with the vertical
  // one first. They do not share a scale with the fractions used for the other forms.
  const TSGSet& set = m_invoiceSettings;
  const InvoiceShowRules rules(set);
  CellSheet c(*m_prtOn);
  const int r = m_prtOn->CurrentRow() + offset;
  c.placeAt(r, 72, at(page.number, 1), 30);
  c.placeAt(r, 75, at(page.number, 2), 30);
  const std::pair<int, int> serial[] = {{82, 20}, {86, 0}, {90, 0}, {93, 20}};
  // Characters 4 to 7 of the number; the third is left out. The columns are uneven, so each cell
  // has its own column and fine shift.
  for (int k = 0; k < 4; ++k) c.placeAt(r, serial[k].first, at(page.number, 4 + k), 30, serial[k].second);

  c.placeAt(r + 2, 22, spacedNumber(set.SGS_FRNO));
  c.placeAt(r + 2, 66, spacedNumber(page.businessNo));
  const auto name = [&](int column, const QString& text) {
    const QString trimmed = text.trimmed();
    // Measured in bytes after trimming. A name of up to 14 bytes stays on row r + 4; a longer one
    // puts its first 14 on the row above and the rest on r + 4.
    if (xByteLen(trimmed) <= kNameBytes) {
      c.placeAt(r + 4, column, trimmed);
      return;
    }
    QString head, tail;
    xSplitAt(trimmed, 1, kNameBytes, head, tail);
    c.placeAt(r + 3, column, head, 50);
    c.placeAt(r + 4, column, tail, 40);
  };
  name(18, set.SGS_FRCOMP);
  name(62, page.company);
  c.placeAt(r + 4, 39, set.SGS_FRNAME);
  c.placeAt(r + 4, 83, page.ceo);
  const auto address = [&](int column, const QString& first, const QString& second) {
    if (xIsBlank(second)) {
      c.placeAt(r + 6, column, first);
    } else {
      // With two lines the first moves up a row and the second takes the place a single line would
      // have.
      c.placeAt(r + 5, column, first, 50);
      c.placeAt(r + 6, column, second, 50);
    }
  };
  address(18, set.SGS_FRADDR1, set.SGS_FRADDR2);
  address(62, page.address1, page.address2);
  c.placeAt(r + 8, 18, set.SGS_FRUP);
  c.placeAt(r + 8, 35, set.SGS_FRJONG);
  c.placeAt(r + 8, 62, page.businessKind);
  c.placeAt(r + 8, 79, page.businessItem);

  // Must stay above the table of columns, whose local name supplyCells hides the function from
  // there on. The VAT text is taken here too, before vatCells is hidden in the same way.
  const QString supply = supplyCells(page, kDigitCells);
  const QString vat = rules.showsVatDigits() ? vatCells(page, kDigitCells) : QString();
  c.placeAt(r + 12, 6, page.issueDate);
  c.placeAt(r + 12, 17, QString::number(leadingBlanks(supply)), 0, 40);
  const std::pair<int, int> supplyCells[] = {{22, 10}, {24, 0}, {27, 0},   {29, 20}, {32, 0},
                                             {34, 20}, {37, -10}, {39, 4}, {42, -10}, {44, 0}};
  // Each cell has a measured column and shift, since the paper's cells are not a whole number of
  // columns apart.
  for (int n = 1; n <= kDigitCells; ++n)
    c.placeAt(r + 12, supplyCells[n - 1].first, at(supply, n), 0, supplyCells[n - 1].second);
  if (rules.showsVatDigits()) {
    // Ten VAT cells on this paper, so the text is made for ten and character n goes to cell n with
    // no step between them.
    const std::pair<int, int> vatCells[] = {{52, 0}, {54, 0}, {55, 30}, {58, 0}, {60, 30},
                                            {63, 0}, {65, 10}, {68, 0}, {70, 10}, {72, 30}};
    for (int n = 1; n <= kDigitCells; ++n) c.placeAt(r + 12, vatCells[n - 1].first, at(vat, n), 0, vatCells[n - 1].second);
  }
  c.placeAt(r + 13, 0, QString());

  for (int n = 1; n <= InvoicePage::kRows; ++n) {
    const InvoiceRow& row = page.rows[n - 1];
    const int line = r + 13 + 2 * n;
    // The paper's rows are not exactly two printer rows apart, so the shift changes by 20 a row:
    // 20 for the first, 0 for the second, -20 for the third.
    const int dy = 40 - 20 * n;
    if (row.isMarker()) {
      c.placeAt(line, 12, row.item, dy);
      continue;
    }
    if (!hasLine(row)) continue;
    // A row with a month goes on to its amounts even without an item; here only the display rules
    // hold them back.
    c.placeAt(line, 6, row.month, dy);
    c.placeAt(line, 8, QStringLiteral("."), dy);
    c.placeAt(line, 9, row.day, dy);
    // The quantity's three cells end at column 46.
    QList<CellSheet::AmountCell> amounts;
    if (rules.showsUnitValue(row, row.quantity, true)) amounts.append({42, row.quantity, QStringLiteral("9,999")});
    if (rules.showsUnitValue(row, row.unitPrice, true)) amounts.append({48, row.unitPrice, QStringLiteral("99,999,999")});
    if (rules.showsSupply(row)) amounts.append({59, row.supply, QStringLiteral("99,999,999,999")});
    if (rules.showsVat(row)) amounts.append({74, row.vat, QStringLiteral("9,999,999,999")});
    // The leftmost amount limits both the item and the standard, so a wide amount shortens the
    // texts and is not printed over.
    const int first = c.placeAmountRowAt(line, amounts, dy);
    c.placeBeforeAt(line, 12, row.item, first, dy);
    c.placeBeforeAt(line, 33, row.standard, first, dy);
  }

  c.placeAt(r + 23, 87, page.receiptOrClaim);
  c.placeAmountAt(r + 23, 5, page.grandTotal, QStringLiteral("99,999,999,999"), 40);
  c.send();
}

// Form 4: its own supply text of 11 cells; the serial whatever SGS_SEQOK
// says; no bottom line.
void TSLPrt3S::PrintForm182(const InvoicePage& page, int offset, double x, double y) {
  // The supplier this invoice went out with, as on the other forms.
  const TSGSet& set = m_invoiceSettings;
  const InvoiceShowRules rules(set);
  CellSheet c(*m_prtOn);
  const int r = m_prtOn->CurrentRow() + offset;
  // Pairs of column and character position. Position 3 is left out, as on form 3.
  const std::pair<int, int> serial[] = {{60, 1}, {63, 2}, {69, 4}, {72, 5}, {75, 6}, {78, 7}};
  for (const auto& [column, position] : serial) c.place(r, column, at(page.number, position), y + 0.2, x);

  c.place(r + 2, 18, spacedNumber(set.SGS_FRNO), y, x);
  // The number is cut into single cells. Positions 4 and 7 are left out, where "000-00-00000" has
  // its hyphens.
  const std::pair<int, int> buyer[] = {{51, 1}, {53, 2}, {55, 3}, {61, 5},  {63, 6},
                                       {70, 8}, {72, 9}, {74, 10}, {76, 11}, {78, 12}};
  for (const auto& [column, position] : buyer) c.place(r + 2, column, at(page.businessNo, position), y, x);
  c.place(r + 4, 16, set.SGS_FRCOMP, y, x);
  c.place(r + 4, 33, set.SGS_FRNAME, y, x);
  c.place(r + 4, 51, page.company, y, x);
  c.place(r + 4, 69, page.ceo, y, x);
  const auto address = [&](int column, const QString& first, const QString& second) {
    if (xIsBlank(second)) {
      c.place(r + 6, column, first, y, x);
    } else {
      // The pair is spread by -0.4 and 0.3 around the row, a little less than on forms 1 and 2.
      c.placePair(r + 6, column, first, second, y - 0.4, y + 0.3, x);
    }
  };
  address(16, set.SGS_FRADDR1, set.SGS_FRADDR2);
  address(51, page.address1, page.address2);
  c.place(r + 8, 16, set.SGS_FRUP, y, x);
  c.place(r + 8, 31, set.SGS_FRJONG, y, x);
  c.place(r + 8, 51, page.businessKind, y, x);
  c.place(r + 8, 67, page.businessItem, y, x);

  // Only the last two digits of the year are printed; forms 1 and 2 print four.
  c.place(r + 12, 8, page.issueDate.mid(2, 2), y, x);
  c.place(r + 12, 11, page.issueDate.mid(5, 2), y, x);
  c.place(r + 12, 14, page.issueDate.mid(8, 2), y, x);
  const bool totals = rules.showsTotals(page);
  if (totals) {
    // Eleven supply cells, from column 20 to 40, followed by ten VAT cells from 42 to 60. The
    // count of leading blanks is taken from this wider text, so it suits the eleven cells.
    const QString supply = supplyCells(page, kDigitCells + 1);
    const QString vat = rules.showsVatDigits() ? vatCells(page, kDigitCells) : QString();
    c.place(r + 12, 17, QString::number(leadingBlanks(supply)), y, x + 0.2);
    for (int n = 1; n <= kDigitCells + 1; ++n) c.place(r + 12, 18 + 2 * n, at(supply, n), y, x);
    if (rules.showsVatDigits())
      for (int n = 1; n <= kDigitCells; ++n) c.place(r + 12, 40 + 2 * n, at(vat, n), y, x);
  }
  c.place(r + 13, 0, QString(), y, x);

  for (int n = 1; n <= InvoicePage::kRows; ++n) {
    const InvoiceRow& row = page.rows[n - 1];
    // The first item row prints at r + 15, then one every two printer rows.
    const int line = r + 13 + 2 * n;
    if (row.isMarker()) {
      c.place(line, 14, row.item, y, x);
      continue;
    }
    if (!hasLine(row)) continue;
    c.place(line, 8, row.month, y, x);
    c.place(line, 11, row.day, y, x);
    // No unit is printed on this form, so the list starts with the quantity.
    QList<CellSheet::AmountCell> amounts;
    if (rules.showsUnitValue(row, row.quantity, true)) amounts.append({36, row.quantity, QStringLiteral("999,999"), -0.2});
    if (rules.showsUnitValue(row, row.unitPrice, true)) amounts.append({42, row.unitPrice, QStringLiteral("99,999,999"), -0.4});
    if (rules.showsSupply(row)) amounts.append({51, row.supply, QStringLiteral("99,999,999,999")});
    if (rules.showsVat(row)) amounts.append({64, row.vat, QStringLiteral("9,999,999,999")});
    const int first = c.placeAmountRow(line, amounts, y, x);
    c.placeBefore(line, 14, row.item, first, y, x);
    // The standard starts five columns further right when SGS_DANOK is "Y". It ends before the
    // first amount in either case.
    c.placeBefore(line, set.SGS_DANOK == u"Y" ? 31 : 26, row.standard, first, y, x);
  }

  if (totals) {
    // The circle goes on row r + 23 for "영수" and on r + 24 for anything else, an empty value
    // included. The other place gets two blanks. Neither is printed when the totals are hidden.
    const bool receipt = page.receiptOrClaim.trimmed() == u"영수";
    c.place(r + 23, 73, receipt ? QStringLiteral("○") : QStringLiteral("  "), y - 0.4, x);
    c.placeAmount(r + 24, 7, page.grandTotal, QStringLiteral("99,999,999,999"), y - 0.4, x);
    c.place(r + 24, 73, receipt ? QStringLiteral("  ") : QStringLiteral("○"), y, x);
  } else {
    c.place(r + 24, 0, QString(), y, x);
  }
  c.send();
}
