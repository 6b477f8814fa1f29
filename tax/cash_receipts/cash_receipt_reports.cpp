/*
 * Prints two lists of cash receipts through the list engine: one plain list with closing totals,
 * and one grouped by customer with subtotals. Each Print gives run a page layout and a set of
 * callbacks; run opens the book, sets its order and filter, and hands both to the engine. The
 * callbacks read the row the book stands on and add it to sums held as locals of Print, so these
 * last just as long as the run. Subtotals and footers are then made from those sums.
 */
#include "tax/cash_receipts/cash_receipt_reports.h"

#include "foundation/routines/text_routines.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "placement/prints/template_list_report.h"
#include "platform/dbf/table.h"
#include "tax/cash_receipts/receipt_printer_bytes.h"
#include "tax/invoices/tax_amounts.h"

#include <functional>

namespace {

// Grouping compares a row only with the one before it, so the rows must come in this order; in
// another, one customer would get several subtotals.
constexpr int kIdOrder = 3;  // the tag SLEC04

struct Sums {
  qint64 supply = 0, vat = 0, total = 0;
  int rows = 0;

  void add(const dbf::Table& row) {
    supply += qint64(row.number(u"SLEC06"));
    vat += qint64(row.number(u"SLEC07"));
    total += qint64(row.number(u"SLEC09"));
    ++rows;
  }
};

// A sum of many receipts may outgrow its picture: it widens, never cut.
QString money(qint64 value, const char16_t* picture) { return taxAmountText(value, QString::fromUtf16(picture)); }

// The tokens of sums under prefix (".Tot", ".Sum").
TemplateEntries sumTokens(const QString& prefix, const Sums& sums) {
  return {{prefix + QStringLiteral("06"), money(sums.supply, u"999,999,999"), {}},
          {prefix + QStringLiteral("07"), money(sums.vat, u"99,999,999"), {}},
          {prefix + QStringLiteral("09"), money(sums.total, u"999,999,999"), {}},
          {prefix + QStringLiteral("Seq"), xPadLeft(QString::number(sums.rows), 4), {}}};
}

// .SEQ and .EC01 to .EC18 of the row, the number as stored unless
// blankId.
TemplateEntries listRow(const dbf::Table& row, const QString& seq, bool blankId) {
  TemplateEntries entries{{QStringLiteral(".SEQ"), seq, QStringLiteral("순번")}};
  for (ExcelRowEntry entry : receiptTokens(row, true).mid(0, 18)) {
    if (blankId && entry.Token == u".EC04") entry.Value.clear();
    entries.append(entry);
  }
  return entries;
}

ListTemplateLayout layout(const QString& key, int lines, QList<int> closing, QList<int> footer) {
  return {.reportKey = key,
          .loadedLines = lines,
          .headerLines = 6,
          .titleToken = QStringLiteral(".TITLE"),
          .titleLine = 4,
          .separatorLine = 7,
          .rowFrom = 8,
          .rowTo = 8,
          .closingLines = std::move(closing),
          .footerLines = std::move(footer),
          .footerReserve = 8};
}

// Prints the rows of condition in order, with the tokens tokensOf makes
// for the report's own dataset.
bool run(const ListTemplateLayout& form, const std::function<ListTemplateTokens(const dbf::Table&)>& tokensOf,
         int order, const QString& condition, QDate today, const QString& title) {
  dbf::Table book;
  xOpenSLECASH(xDataPath(), book, false, false);
  book.setOrder(order);
  book.setFilter(condition);
  book.goTop();
  // The book must be open, ordered, filtered and at its top before this line. The callbacks keep a
  // reference to it, so it is declared before report and outlives it.
  TemplateListReport report(form, tokensOf(book));
  report.Today = today;
  report.FromStartOnly = true;
  return report.Print(book, title, false);
}

}  // namespace

bool TSLPrt54::Print(const QString& title) {
  Sums totals;
  return run(
      layout(QStringLiteral("SLPRT#54"), 15, {9, 10}, {11, 12}),
      [&](const dbf::Table& row) {
        ListTemplateTokens tokens;
        tokens.row = [&](int number) {
          // Row 1 starts the sums over, so a pass that begins again at row 1 does not add to the
          // totals of an earlier one.
          if (number == 1) totals = {};
          totals.add(row);
          return listRow(row, xPadLeft(QString::number(number), 3), false);
        };
        tokens.footer = [&](bool) { return sumTokens(QStringLiteral(".Tot"), totals); };
        return tokens;
      },
      Order, Condition, Today, title);
}

bool TSLPrt55::Print(const QString& title) {
  const QString none = QStringLiteral("xxxxxx");
  QString previous;
  Sums customer, totals;
  bool sameCustomer = false;
  return run(
      layout(QStringLiteral("SLPRT#55"), 22, {9, 10, 11, 12}, {13, 14}),
      [&](const dbf::Table& row) {
        ListTemplateTokens tokens;
        // The subtotal of the customer before, when this row starts another.
        tokens.rowBefore = [&](int number, TemplateEntries& sums) {
          // The marker differs from an empty number, so a first row without identification number
          // still counts as a new customer, yet no subtotal is printed before it.
          if (number == 1) previous = none, customer = {}, totals = {};
          QList<int> lines;
          const QString idNo = row.text(u"SLEC04");
          sameCustomer = idNo == previous;
          if (!sameCustomer && previous != none) {
            sums = sumTokens(QStringLiteral(".Sum"), customer);
            lines = {9, 10, 11};
            customer = {};
          }
          previous = idNo;
          customer.add(row);
          totals.add(row);
          return lines;
        };
        // Relies on rowBefore having run for the same row: customer.rows already includes it, so
        // numbering restarts at 1 with each customer.
        tokens.row = [&](int) { return listRow(row, xPadLeft(QString::number(customer.rows), 4), sameCustomer); };
        // No later row follows the last customer to bring out its subtotal, so the footer carries
        // it beside the totals.
        tokens.footer = [&](bool) {
          return sumTokens(QStringLiteral(".Sum"), customer) + sumTokens(QStringLiteral(".Tot"), totals);
        };
        return tokens;
      },
      kIdOrder, Condition, Today, title);
}
