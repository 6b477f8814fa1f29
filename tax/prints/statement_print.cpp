/*
 * Prints transaction statements on one of four forms. Print settles the supplier, the form and the
 * page setup, then hands control to the card engine, whose OnCard leads to PrintStatement. That
 * method renews m_statementSettings, reads the Statement and splits its records into pages of 14,
 * 18 or 15 lines. Forms 1 and 2 place each value through a CellSheet; forms 3 and 4 fill the lines
 * of m_template, which Print loads once for the whole run. The page methods depend on m_prtOn,
 * which is set while a card prints, and on the settings PrintStatement has just prepared.
 */
#include "tax/prints/statement_print.h"

#include "foundation/print/line_printer.h"
#include "foundation/print/print_templates.h"
#include "foundation/print/report_engine_card.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/routines/text_routines.h"
#include "tax/etax/statement_tokens.h"
#include "tax/invoices/tax_amounts.h"
#include "tax/prints/cell_sheet.h"
#include "tax/prints/invoice_page.h"
#include "tax/prints/statement_data.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <limits>

namespace {

constexpr int kCopyLines = 14;      // form 1: lines of one copy
constexpr int kFormLines = 18;      // form 2: lines of one form
constexpr int kTemplateSlots = 15;  // forms 3 and 4: lines of one page
// Caps forms 1, 3 and 4: 6 x 14 = 84 records on form 1 and 6 x 15 = 90 on the templates. Form 2
// runs on for as many forms as it needs.
constexpr int kMaxPages = 6;
constexpr int kStatementPrintTemplateHighest = 78;  // loaded lines 0 to 78
constexpr int kTemplatePrinted = 60;

const QString kStatementPrintTotalMask = QStringLiteral("99,999,999,999");
// Arrears and balance share their row with two captions.
const QString kArrearsMask = QStringLiteral("999,999,999");

// A previous or remaining balance of form 1 as it prints: whole, however
// wide.
QString balanceText(qint64 balance) { return taxAmountText(balance, kArrearsMask).trimmed(); }

// A text of form 1's balance line: a caption or a balance, and the column
// its last byte has on the form.
struct BalanceCell {
  QString text;
  int lastColumn;
  double fraction;  // of a column, on the printer
};

// The first column of each cell, left to right: each ends where the form
// has it, unless the cell to its right reaches into it, when it moves left,
// a blank between them; a line that would start before the first column
// moves right instead. So a wide balance takes its caption and the pair to
// its left along, and every digit prints.
QList<int> laidOutBalances(const QList<BalanceCell>& cells) {
  QList<int> first(cells.size());
  int room = std::numeric_limits<int>::max();
  // Runs from right to left because each cell's place depends on the one to its right. A balance
  // "1,234,567,890" ending at column 41 starts at 29, which leaves room up to 27, so its caption
  // ends there instead of at 31.
  for (qsizetype i = cells.size(); i-- > 0;) {
    first[i] = std::min(cells[i].lastColumn, room) - xByteLen(cells[i].text) + 1;
    room = first[i] - 2;
  }
  // The whole line shifts by one amount, which keeps the gaps: a first column of -2 moves
  // everything three to the right. The last cell then ends past its own column, so the caller has
  // to measure where the line really ends.
  if (!first.isEmpty() && first.first() < 1) {
    const int shift = 1 - first.first();
    for (int& column : first) column += shift;
  }
  return first;
}

// Drops what is past the limit, unlike the business kind and item of form 1, whose remainder goes
// on a second row.
QString cut(const QString& text, int bytes) {
  QString head, tail;
  xSplitAt(text, 1, bytes, head, tail);
  return head;
}

// Leading blanks stay, so an indented item keeps its indent, which trimmed() would remove.
QString rightTrimmed(QString text) {
  while (text.endsWith(u' ')) text.chop(1);
  return text;
}

}  // namespace

QString TSLPrt3T::templateName(const QString& form) {
  if (form == u"1") return QStringLiteral("SLPRT#T2.TXT");
  if (form == u"2") return QStringLiteral("SLPRT#T3.TXT");
  if (form == u"3") return QStringLiteral("SLPRT#T4.TXT");
  if (form == u"4") return QStringLiteral("SLPRT#T5.TXT");
  return {};
}

void TSLPrt3T::Print(const QString& title) {
  // Comes first so that Settings already names the office's supplier when supplierAsSent starts
  // from it for each card.
  takeOfficeSupplier(Settings);
  const QString form = Settings.SGS_GFORM.trimmed();
  const QString name = templateName(form);
  // A template that fails to load ends the print before the engine is set up. Forms 1 and 2 use
  // the name as the report key alone and load no file.
  if ((form == u"3" || form == u"4") && !xLoadPrintForm(xPrintFormFile(name), m_template, kStatementPrintTemplateHighest)) return;

  TxDBReport2 engine;
  engine.Title = title;
  engine.ReportKey = name;
  engine.Table = Headers;
  engine.ScopeChoosable = ScopeFlag;
  engine.FromStartOnly = FromStart;
  if (form == u"1") {
    engine.CPI = QStringLiteral("12");
    engine.LPI = 8;
  } else if (form == u"3") {
    engine.Landscape = true;
    engine.FontSize = 8;
    engine.LPI = 8;
    engine.CPI = QStringLiteral("12");
  }
  engine.OnCard = [this, &engine] {
    // Puts the former pointer back when the card ends, also when PrintStatement throws, so m_prtOn
    // does not outlive the engine's printer.
    const QScopedValueRollback printing(m_prtOn, engine.PrtOn);
    PrintStatement();
  };
  engine.Run();
}

void TSLPrt3T::PrintStatement() {
  const QString form = Settings.SGS_GFORM.trimmed();
  // A form without a template name still lets the engine run; each card then ends here with
  // nothing printed.
  if (templateName(form).isEmpty()) return;
  // Renewed for each card, since one header row may have gone out under another supplier than the
  // next.
  m_statementSettings = supplierAsSent(*Headers, Settings);
  const Statement s = readStatement(*Headers, *Lines, m_statementSettings);
  const int records = int(s.records.size());
  if (form == u"1") {
    // The marker counts as a record here. No records give no pages, so nothing prints, whereas
    // form 2 still prints one form with its header.
    const int pages = qMin(statementPages(records, kCopyLines), kMaxPages);
    for (int page = 1; page <= pages; ++page) {
      if (page > 1) m_prtOn->NewPage();
      const int first = 1 + (page - 1) * kCopyLines;
      // Both copies show the same records. Each takes its top row from the printer's current row,
      // so the first has to be sent before the second begins.
      PrintCopyT2(s, page, pages, -0.3, 2, first);
      PrintCopyT2(s, page, pages, 0.44, 5, first);
    }
  } else if (form == u"2") {
    // A form holds 18 lines; more go on a further form with the header.
    const int pages = qMax(1, statementPages(records, kFormLines));
    for (int page = 1; page <= pages; ++page) {
      if (page > 1) m_prtOn->NewPage();
      PrintFormT3(s, page, pages, 1 + (page - 1) * kFormLines);
    }
  } else {
    const int pages = qMin(statementPages(records, kTemplateSlots), kMaxPages);
    for (int page = 1; page <= pages; ++page) {
      if (page > 1) m_prtOn->NewPage();
      PrintPageTemplate(s, page, pages, 1 + (page - 1) * kTemplateSlots);
    }
  }
}

void TSLPrt3T::PrintCopyT2(const Statement& s, int page, int pages, double y, int rowOffset, int firstLine) {
  const TSGSet& set = m_statementSettings;
  CellSheet c(*m_prtOn);
  const int r = m_prtOn->CurrentRow() + rowOffset;
  const double x = 0;
  if (pages >= 2) c.place(r, 74, QStringLiteral("%1 / %2").arg(page).arg(pages), y + 0.5, x);
  c.place(r + 2, 6, s.issueDate.mid(0, 4), y - 0.1, x);
  c.place(r + 2, 14, s.issueDate.mid(5, 2), y - 0.1, x);
  c.place(r + 2, 21, s.issueDate.mid(8, 2), y - 0.1, x);
  c.place(r + 4, 18, spacedNumber(set.SGS_FRNO), y - 0.1, x);
  c.place(r + 4, 58, s.businessNo, y - 0.1, x);
  c.place(r + 6, 16, set.SGS_FRCOMP, y - 0.1, x);
  c.place(r + 6, 34, set.SGS_FRNAME, y - 0.1, x);
  c.place(r + 6, 55, s.company, y - 0.1, x);
  c.place(r + 6, 73, s.ceo, y - 0.1, x);

  const bool supplierTwo = !set.SGS_FRADDR2.trimmed().isEmpty();
  const bool receiverTwo = !s.address2.isEmpty();
  // With one address line on both sides, each stands on row 8. As soon as either side has two,
  // rows 7 and 8 are both used: a single supplier line then takes row 7, a single receiver line
  // row 8.
  if (!supplierTwo && !receiverTwo) {
    c.place(r + 8, 16, set.SGS_FRADDR1, y, x);
    c.place(r + 8, 55, s.address1, y, x);
  } else {
    c.place(r + 7, 16, set.SGS_FRADDR1, y + 0.7, x);
    if (supplierTwo) c.place(r + 8, 16, set.SGS_FRADDR2, y + 0.7, x);
    c.place(receiverTwo ? r + 7 : r + 8, 55, s.address1, y + 0.7, x);
    if (receiverTwo) c.place(r + 8, 55, s.address2, y + 0.7, x);
  }

  const std::pair<int, std::pair<QString, int>> business[] = {
      {16, {set.SGS_FRUP, 14}}, {31, {set.SGS_FRJONG, 16}}, {55, {s.businessKind, 14}}, {70, {s.businessItem, 16}}};
  for (const auto& [column, textWidth] : business) {
    QString head, tail;
    xSplitAt(textWidth.first, 1, textWidth.second, head, tail);
    c.place(r + 10, column, head, y, x, true);
    c.place(r + 11, column, tail, y, x, true);
  }

  for (int k = 1; k <= kCopyLines; ++k) {
    // firstLine and k both count from 1 and records from 0, hence the 2: page 2 has firstLine 15,
    // so its first line is index 14.
    const int index = firstLine + k - 2;
    if (index >= s.records.size()) break;
    const StatementRecord& line = s.records[index];
    const int row = r + 13 + k;
    const double dy = y + 0.3 + 0.46 * k;
    if (line.isMarker()) {
      c.place(row, 6, line.item, dy, x);
      continue;
    }
    // A line without an item leaves its row empty; the lines after it do not move up.
    if (line.item.trimmed().isEmpty()) continue;
    // The amounts first: a wide one moves its neighbours left, and the
    // texts stop short of the first of them, so every digit prints clear.
    QList<CellSheet::AmountCell> cells;
    if (set.SGS_NODANS == u"N")
      cells << CellSheet::AmountCell{38, line.quantity, QStringLiteral("9,999,999")}
            << CellSheet::AmountCell{46, line.unitPrice, QStringLiteral("999,999,999")};
    cells << CellSheet::AmountCell::textCell(56, line.unit)
          << CellSheet::AmountCell{61, line.supply, kStatementPrintTotalMask, 0.2};
    if (set.SGS_BUGAOK == u"Y") cells << CellSheet::AmountCell{72, line.vat, QStringLiteral("9,999,999,999"), 0.4};
    const int amounts = c.placeAmountRow(row, cells, dy, x);
    // The first two choices run item and standard together from column 6, with "03.15 " in front
    // when the date is wanted; the last gives the standard its own column at 28.
    if (set.SGS_GDATE == u"Y") {
      c.placeBefore(row, 6,
                    (line.month + u'.' + line.day + u' ' + line.item.trimmed() + u' ' + line.standard.trimmed()).trimmed(),
                    amounts, dy, x);
    } else if (set.SGS_GTrmOK == u"Y") {
      c.placeBefore(row, 6, rightTrimmed(line.item) + u' ' + line.standard.trimmed(), amounts, dy, x);
    } else {
      c.placeBefore(row, 6, line.item.trimmed(), amounts, dy, x);
      c.placeBefore(row, 28, line.standard.trimmed(), amounts, dy, x);
    }
  }

  // In these modes the third total cell shows the remaining balance instead of the sum of supply
  // and VAT lines.
  const bool balanceMode = set.SGS_GMISMODE == u"2" || set.SGS_GMISMODE == u"4";
  c.placeAmount(r + 36, 12, s.totals.supply, kStatementPrintTotalMask, y - 0.4, x);
  if (set.SGS_BUGAOK == u"Y") c.placeAmount(r + 36, 31, s.totals.vat, kStatementPrintTotalMask, y - 0.4, x);
  c.placeAmount(r + 36, 52, balanceMode ? s.balance : s.totals.total, kStatementPrintTotalMask, y - 0.4, x);
  if (page == pages) {
    QList<BalanceCell> cells;
    if (set.SGS_GMISMODE == u"1" || set.SGS_GMISMODE == u"2")
      cells << BalanceCell{QStringLiteral("이전미수"), 12, 0.4} << BalanceCell{balanceText(s.arrears), 22, 0};
    if (set.SGS_GMISMODE == u"1")
      cells << BalanceCell{QStringLiteral("결제잔액"), 31, 0.2} << BalanceCell{balanceText(s.balance), 41, 0};
    const QList<int> first = laidOutBalances(cells);
    for (qsizetype i = 0; i < cells.size(); ++i) c.place(r + 38, first[i], cells[i].text, y - 0.4, x + cells[i].fraction);
    // The closing text starts at column 45, or two past the last balance when that reaches
    // further: an end of 41 keeps 45, an end of 46 gives 48.
    const int end = cells.isEmpty() ? 0 : first.last() + xByteLen(cells.last().text) - 1;
    if (set.SGS_GLINEOK == u"Y") c.place(r + 38, std::max(45, end + 2), set.SGS_GLINE, y - 0.4, x);
  }
  c.place(r + 39, 0, QString(), y, x);
  c.send();
}

// Places the receiver's data, the lines and the totals, but no supplier field, so the VAT switch
// is all it needs from Settings.
void TSLPrt3T::PrintFormT3(const Statement& s, int page, int pages, int firstLine) {
  const bool vat = Settings.SGS_BUGAOK == u"Y";
  CellSheet c(*m_prtOn);
  const int r = m_prtOn->CurrentRow();
  c.place(r + 3, 46, s.businessNo);
  // A text stops short of the column that follows it.
  c.place(r + 6, 46, cut(s.company, 15));
  c.place(r + 6, 62, s.ceo);
  c.place(r + 9, 46, s.address1);
  // The mark stands three columns further right for "영수"; any other value, a blank one included,
  // gets the left place.
  c.place(r + 9, 75, s.receiptOrClaim.trimmed() != u"영수" ? QStringLiteral("===") : QStringLiteral("   ==="));
  c.place(r + 10, 46, s.address2);
  c.place(r + 12, 46, cut(s.businessKind, 14));
  // The total is laid out first, as the argument, and the column it starts in is where the
  // business item has to stop.
  c.placeBefore(r + 12, 61, s.businessItem, c.placeAmountRow(r + 12, {{74, s.totals.total, kStatementPrintTotalMask}}));
  for (int i = 1; i <= kFormLines; ++i) {
    const int index = firstLine + i - 2;
    if (index >= s.records.size()) break;
    const StatementRecord& line = s.records[index];
    const int row = r + 16 + i;
    if (line.isMarker()) {
      c.place(row, 7, line.item);
      continue;
    }
    // Form 2 skips a line by its blank month, not by a blank item as form 1 does; the row stays
    // empty.
    if (line.month.trimmed().isEmpty()) continue;
    QList<CellSheet::AmountCell> amounts{{35, line.quantity, QStringLiteral("99,999,999")},
                                         {46, line.unitPrice, QStringLiteral("999,999")},
                                         {55, line.supply, QStringLiteral("9,999,999,999")}};
    if (vat) amounts.append({69, line.vat, QStringLiteral("999,999,999")});
    const int first = c.placeAmountRow(row, amounts);
    c.place(row, 1, line.month);
    c.place(row, 4, line.day);
    // The item stops before column 26, where the standard starts, or sooner when wide amounts
    // reach further left than that.
    c.placeBefore(row, 7, line.item, std::min(26, first));
    c.placeBefore(row, 26, line.standard, first);
  }
  if (page == pages) {
    QList<CellSheet::AmountCell> totals{{54, s.totals.supply, kStatementPrintTotalMask}};
    if (vat) totals.append({67, s.totals.vat, QStringLiteral("9,999,999,999")});
    c.placeAmountRow(r + 37, totals);
  }
  c.place(r + 44, 0, QString());
  c.send();
}

void TSLPrt3T::PrintPageTemplate(const Statement& s, int page, int pages, int firstLine) {
  StatementSheet sheet;
  sheet.issueDate = s.issueDate;
  sheet.company = s.company;
  sheet.ceo = s.ceo;
  sheet.supplierNo = spacedNumber(m_statementSettings.SGS_FRNO);
  sheet.grandTotal = s.totals.total;
  sheet.supplyTotal = s.totals.supply;
  sheet.vatTotal = s.totals.vat;
  sheet.showTotals = page == pages;
  sheet.pageLabel = pages > 1 ? QStringLiteral("%1 / %2").arg(page).arg(pages) : QString();
  // Pages start 15 lines apart: the slots after the fifteenth stay empty,
  // so no line prints twice.
  for (int slot = 0; slot < kTemplateSlots; ++slot) {
    const int index = firstLine - 1 + slot;
    if (index >= s.records.size()) break;
    const StatementRecord& line = s.records[index];
    // The marker's text is passed uncut, because 19 bytes would take off its closing dashes.
    // Supply comes before the unit price here, the reverse of StatementRecord; both are whole
    // numbers, so a swap would still compile.
    StatementSlot shown{line.month + line.day,
                        line.isMarker() ? line.item : cut(rightTrimmed(line.item), 19),
                        cut(rightTrimmed(line.standard), 16),
                        line.quantity,
                        line.supply,
                        line.unitPrice,
                        line.vat,
                        line.isMarker()};
    sheet.lines.append(shown);
  }
  // Built once a page, after all its slots are filled, and then applied to every template line.
  const TemplateEntries tokens = statementTokens(sheet, m_statementSettings);
  for (int i = 1; i <= kTemplatePrinted; ++i) {
    // Template line i prints on row i. Lines past the end of the template read as empty, and the
    // line holding ".EOF" ends the page without being printed itself.
    const QString line = m_template.value(i - 1);
    if (line.contains(QStringLiteral(".EOF"))) break;
    m_prtOn->PrintLine(i, 1, fillStatementLine(line, tokens));
  }
}
