/*
 * Gathers what one tax invoice prints and decides which parts of it show. readInvoicePage copies
 * the header texts, then lets either loadItemRows or loadSummaryRow fill the rows and the two
 * totals, and adds the grand total last. The finished page goes to supplyCells and vatCells, which
 * lay a total into digit cells, and to InvoiceShowRules, which answers from the settings and
 * changes nothing. supplierAsSent works apart from the page, on a copy of the settings.
 */
#include "tax/prints/invoice_page.h"

#include "foundation/routines/text_routines.h"
#include "office/settings/identity_rules.h"
#include "platform/failure.h"
#include "platform/dbf/table.h"
#include "tax/etax/etax_requests.h"
#include "tax/etax/supplier_sent.h"
#include "tax/invoices/tax_amounts.h"
#include "tax/invoices/tax_line_reader.h"
#include "tax/invoices/tax_settings.h"

#include <cmath>

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to this source.
const QString kInvoiceEndMarker = QStringLiteral("       --- 이하여백 ---");

namespace {

// Halves round away from zero: 1234.5 becomes 1235 and -1234.5 becomes -1235.
qint64 invoicePageAmountOf(const dbf::Table& table, QStringView field) { return std::llround(table.number(field)); }

// The amounts keep their default 0, so isMarker() is what tells this row from an item row of zero
// amounts.
InvoiceRow marker() {
  InvoiceRow row;
  row.month = QStringLiteral("xx");
  row.item = kInvoiceEndMarker;
  return row;
}

void useDocumentTotals(InvoicePage& page, const dbf::Table& headers) {
  page.supplyTotal = invoicePageAmountOf(headers, u"SLTAX13");
  page.vatTotal = invoicePageAmountOf(headers, u"SLTAX14");
}

void loadItemRows(InvoicePage& page, const TaxDocumentLines& read, const dbf::Table& headers, bool endMarker) {
  int filled = 0;
  for (const TaxLine& line : read.lines) {
    // Lines past the fourth add nothing to the sums either, which is why the totals are replaced
    // below when there are more.
    if (filled == InvoicePage::kRows) break;
    // The values follow the field order of InvoiceRow, so reordering its fields breaks this list.
    // A date 2024.03.15 gives month "03" and day "15".
    page.rows[filled++] = {line.date.mid(5, 2), line.date.mid(8, 2), line.item,     line.standard,
                           xCenter(line.unit.trimmed(), 6), line.quantity, line.unitPrice, line.supply, line.vat};
    page.supplyTotal += line.supply;
    page.vatTotal += line.vat;
  }
  // The rows printed are not the whole invoice: its own totals hold.
  if (read.lines.size() > InvoicePage::kRows) useDocumentTotals(page, headers);
  // Four filled rows leave no room: index 4 would lie past the array.
  if (endMarker && filled >= 1 && filled < InvoicePage::kRows) page.rows[filled] = marker();
}

void loadSummaryRow(InvoicePage& page, const TaxDocumentLines& read, const dbf::Table& headers, bool endMarker) {
  InvoiceRow& row = page.rows[0];
  row.month = page.issueDate.mid(5, 2);
  row.day = page.issueDate.mid(8, 2);
  const qsizetype count = read.lines.size();
  // Without any line the item stays empty, yet the row still carries the document's amounts.
  if (count > 0) row.item = read.lines.first().item.trimmed();
  // Three lines give the first item with " 외2건"; the standard is filled only for a single line,
  // since it would not describe the others. showsUnitValue looks for this " 외".
  if (count >= 2)
    row.item += QStringLiteral(" 외%1건").arg(count - 1);
  else if (count == 1)
    row.standard = read.lines.first().standard;
  // Must come before the row's amounts, which are copied from the page totals.
  useDocumentTotals(page, headers);
  row.quantity = 1;
  row.unitPrice = page.supplyTotal;
  row.supply = page.supplyTotal;
  row.vat = page.vatTotal;
  if (endMarker) page.rows[1] = marker();
}

}  // namespace

InvoicePage readInvoicePage(const dbf::Table& headers, dbf::Table& lines, const TSGSet& settings) {
  InvoicePage page;
  page.number = headers.text(u"SLTAX01");
  page.company = headers.text(u"SLTAX05");
  page.ceo = headers.text(u"SLTAX06");
  page.address1 = headers.text(u"SLTAX07");
  page.address2 = headers.text(u"SLTAX08");
  page.businessKind = headers.text(u"SLTAX09");
  page.businessItem = headers.text(u"SLTAX10");
  page.businessNo = headers.text(u"SLTAX04");
  page.branchNo = headers.text(u"SLTAX34");
  page.receiptOrClaim = headers.text(u"SLTAX21");
  page.issueDate = headers.text(u"SLTAX02");

  // lines is not const because reading changes its order.
  const TaxLineReader reader(lines, settings.SGS_ORGDAN == u"Y", settings.SGS_NEWDAN == u"Y");
  const TaxDocumentLines read = reader.read(page.number);
  const bool endMarker = settings.SGS_SSPCOK == u"Y";
  if (settings.SGS_DETOK == u"Y")
    loadItemRows(page, read, headers, endMarker);
  else
    loadSummaryRow(page, read, headers, endMarker);
  // Both branches have settled the two totals by now, whether summed from rows or taken from the
  // document.
  page.grandTotal = page.supplyTotal + page.vatTotal;
  return page;
}

namespace {

// A minus sign takes a cell too: -1234567 needs 8 cells, while 1234567 in 10 cells gets three
// blanks in front.
QString invoiceCells(const InvoicePage& page, qint64 value, int cells, const QString& caption) {
  const QString text = QString::number(value);
  if (text.size() <= cells) return xPadLeft(text, cells);
  // The first arg call fills %1 to %3 together; the next two each fill the lowest marker left, so
  // the length becomes %4 and the cells %5.
  throw Failure(Failure::Kind::InvalidArgument,
                QStringLiteral("세금계산서 %1의 %2 %3원은 부호와 숫자가 %4자리여서 양식의 %2 칸(%5칸)에 다 적을 수 "
                               "없습니다.\n이 양식으로는 인쇄하지 않습니다. 칸이 더 많은 양식을 고르십시오.")
                    .arg(page.number.trimmed(), caption, taxAmountText(value, QStringLiteral("9,999,999,999")).trimmed())
                    .arg(text.size())
                    .arg(cells));
}

}  // namespace

QString supplyCells(const InvoicePage& page, int cells) {
  return invoiceCells(page, page.supplyTotal, cells, QStringLiteral("공급가액"));
}

QString vatCells(const InvoicePage& page, int cells) {
  return invoiceCells(page, page.vatTotal, cells, QStringLiteral("세액"));
}

// For a text from supplyCells this is the number of unused cells, 3 for 1234567 in 10 cells. A
// text of blanks alone gives its whole length.
int leadingBlanks(const QString& text) {
  int n = 0;
  while (n < text.size() && text[n] == u' ') ++n;
  return n;
}

// Keeps a reference to settings, which must outlive this object. SGS_BUGAOK is read once here, so
// a later change to it has no effect, unlike the other settings.
InvoiceShowRules::InvoiceShowRules(const TSGSet& settings)
    : m_settings(settings), m_bugaOk(settings.SGS_BUGAOK == u"Y") {}

QString InvoiceShowRules::serial(const InvoicePage& page) const {
  return m_settings.SGS_SEQOK == u"Y" ? QString() : page.number;
}

QString InvoiceShowRules::itemText(const InvoiceRow& row) const {
  QString text = row.item.trimmed();
  if (m_settings.SGS_DANOK == u"Y" && !xIsBlank(row.standard)) text += u' ' + row.standard.trimmed();
  return text;
}

// All three conditions must hold. Under SGS_DETOK "N" an item with " 외" stands for several lines,
// so its quantity 1 and its combined price are held back.
bool InvoiceShowRules::showsUnitValue(const InvoiceRow& row, qint64 value, bool ignoreNoDans) const {
  return (m_settings.SGS_ZEROHIDE != u"Y" || value != 0) &&
         (m_settings.SGS_DETOK != u"N" || !row.item.contains(QStringLiteral(" 외"))) &&
         (ignoreNoDans || m_settings.SGS_NODANS != u"Y");
}

// One zero is enough: a supply of 50000 with VAT 0 is hidden as well, and so is the marker row.
bool InvoiceShowRules::showsSupply(const InvoiceRow& row) const {
  return !(m_settings.SGS_ZEROBUGA == u"Y" && (row.supply == 0 || row.vat == 0));
}

bool InvoiceShowRules::showsVat(const InvoiceRow& row) const { return m_bugaOk && showsSupply(row); }

bool InvoiceShowRules::showsTotals(const InvoicePage& page) const {
  return !(m_settings.SGS_ZEROBUGA == u"Y" && page.grandTotal == 0);
}

QString InvoiceShowRules::bottomLine() const {
  return m_settings.SGS_SLINEOK == u"Y" ? m_settings.SGS_SLINE : QString();
}

TSGSet supplierAsSent(const dbf::Table& headers, TSGSet settings) {
  if (const QString number = etaxSupplierNoOf(headers); !number.isEmpty()) settings.SGS_FRNO = number;
  // Unlike the number above, a branch that is present but empty still replaces the office's own.
  if (const std::optional<QString> branch = etaxSupplierBranchOf(headers)) settings.SGS_FRNOJONG = *branch;
  // The six texts are replaced together, so one supplier's name never stands beside another's
  // address.
  if (const std::optional<EtaxSupplier> supplier = etaxSupplierOf(headers)) {
    // As the office's own are read: a field left at its placeholder is blank.
    settings.SGS_FRCOMP = withoutPlaceholder("COMP", supplier->COMP);
    settings.SGS_FRNAME = withoutPlaceholder("NAME", supplier->NAME);
    settings.SGS_FRADDR1 = withoutPlaceholder("ADDR1", supplier->ADDR1);
    settings.SGS_FRADDR2 = withoutPlaceholder("ADDR2", supplier->ADDR2);
    settings.SGS_FRUP = withoutPlaceholder("UP", supplier->UP);
    settings.SGS_FRJONG = withoutPlaceholder("JONG", supplier->JONG);
  }
  return settings;
}
