/*
 * Prints four reports from the money books through text templates whose tokens are replaced by row
 * values. Three of them describe their layout and row tokens and leave the run to printList(),
 * which hands them to a general list report. The fourth, TSLPrt94, drives the report engine itself
 * through callbacks, because it gathers rows into groups and prints a line only when a group ends.
 * Both ways open a separate cursor with openDataset() and finish the run before the cursor goes
 * out of scope.
 */
#include "organiser/money_books/money_book_prints.h"

#include "organiser/cash_book/cash_print_lines.h"
#include "organiser/money_books/money_book_kinds.h"
#include "placement/prints/template_list_report.h"
#include "platform/dbf/table.h"
#include "foundation/print/line_printer.h"
#include "foundation/print/print_templates.h"
#include "foundation/print/report_engine.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/settings.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

// The books' amounts hold ten digits and the bank book's balance twelve:
// a print shows each as a whole.
const QString kMoneyBookPrintsAmount = QStringLiteral("9,999,999,999");
const QString kMoneyBookPrintsBalance = QStringLiteral("999,999,999,999");
const QString kMoneyBookPrintsCount = QStringLiteral("99,999");

// Lines 1 to 6 the page header, 7 the separator, 8 the row; then footer
// (every page) and closing lines (once at the end, before the footer).
ListTemplateLayout moneyLayout(const QString& reportKey, int loadedLines, int footerReserve, QList<int> closing,
                               QList<int> footer) {
  return {.reportKey = reportKey,
          .loadedLines = loadedLines,
          .headerLines = 6,
          .titleToken = QString(),  // ".HEAD" is filled as it comes, below
          .separatorLine = 7,
          .rowFrom = 8,
          .rowTo = 8,
          .closingLines = std::move(closing),
          .footerLines = std::move(footer),
          .footerReserve = footerReserve};
}

// The report's own cursor over the book's table: filter, order, first row.
void openDataset(const MoneyBook& book, dbf::Table& dataset, const QString& filter, int order) {
  // Both flags, commitFlag and rebuild, are off. The move to the top comes last because filter and
  // order decide which row is the first.
  book.open(xDataPath(), dataset, false, false);
  dataset.setFilter(filter);
  dataset.setOrder(order);
  dataset.goTop();
}

using RowTokens = std::function<TemplateEntries(const dbf::Table& rows, int number)>;

// Runs a list report over the book's rows; the cursor is opened once the
// template has loaded.
bool printList(const MoneyBook& book, const MoneyListPrint& inputs, const QString& title, ListTemplateLayout layout,
               const RowTokens& row, ListTemplateTokens tokens = {}) {
  // Declared before the report so that it is destroyed after it: the row and Confirm callbacks
  // hold references to this cursor.
  dbf::Table dataset;
  // Replaces any header tokens in the argument; a caller can usefully pass only the other parts,
  // as TSLPrt96 does with start and footer.
  tokens.header = {{QStringLiteral(".HEAD"), title, {}}};
  tokens.row = [&dataset, row](int number) { return row(dataset, number); };
  TemplateListReport report(std::move(layout), std::move(tokens));
  report.Today = inputs.Today;
  // Confirm serves here as the moment to open the table, not as a question, and returns true every
  // time.
  report.Confirm = [&] {
    openDataset(book, dataset, inputs.Filter, inputs.Order);
    return true;
  };
  return report.Print(dataset, title, inputs.ScopeChoosable);
}

// Field name and token are tied together: "SLB01" fills ".SLB01", so a template must use the
// table's own field names. The text is passed on untrimmed.
ExcelRowEntry text(const dbf::Table& t, const char* field, const char* caption) {
  const QString name = QString::fromLatin1(field);
  return {QStringLiteral(".") + name, t.text(name), QString::fromUtf8(caption)};
}

// An amount as its field holds it: ten digits and more do not fit the
// cash book's 32-bit reading.
qint64 moneyBookPrintsValue(const dbf::Table& t, QStringView field) { return static_cast<qint64>(t.number(field)); }

ExcelRowEntry amount(const dbf::Table& t, const char* field, const char* caption,
                     const QString& mask = kMoneyBookPrintsAmount) {
  const QString name = QString::fromLatin1(field);
  return {QStringLiteral(".") + name, cashAmount(moneyBookPrintsValue(t, name), mask), QString::fromUtf8(caption)};
}

ExcelRowEntry seq(int row) { return {QStringLiteral(".SEQ"), cashSeq(row), QStringLiteral("순번")}; }

}  // namespace

// --- TSLPrt93, TSLPrt95, TSLPrt96 ---------------------------------------------------

bool TSLPrt93::Print(const QString& title) {
  return printList(bankBook(), *this, title, moneyLayout(QStringLiteral("SLPRT#93"), 10, 8, {}, {9, 10}),
                   [](const dbf::Table& t, int number) -> TemplateEntries {
                     return {seq(number),
                             text(t, "SLB01", "적요일"),
                             text(t, "SLB02", "적요"),
                             text(t, "SLB03", "거래은행"),
                             amount(t, "SLB11", "입 금 액"),
                             amount(t, "SLB12", "출 금 액"),
                             amount(t, "SLB13", "잔    액", kMoneyBookPrintsBalance)};
                   });
}

bool TSLPrt95::Print(const QString& title) {
  return printList(loanBook(), *this, title, moneyLayout(QStringLiteral("SLPRT#95"), 10, 6, {}, {9, 10}),
                   [](const dbf::Table& t, int number) -> TemplateEntries {
                     return {seq(number),
                             text(t, "SLB01", "적요일"),
                             text(t, "SLB02", "적요"),
                             text(t, "SLB03", "거래은행"),
                             amount(t, "SLB11", "상환액"),
                             amount(t, "SLB12", "미상황액")};
                   });
}

bool TSLPrt96::Print(const QString& title) {
  // The callbacks below refer to these local arrays. That is valid because printList() owns the
  // report and returns only when printing is over.
  qint64 sums[4] = {};
  const char* const fields[4] = {"SLB11", "SLB12", "SLB13", "SLB14"};
  ListTemplateTokens totals;
  // Starting from zero here, and not just at the declaration, keeps amounts from an earlier pass
  // out of the totals.
  totals.start = [&sums] { std::fill(std::begin(sums), std::end(sums), 0); };
  totals.footer = [&sums, &fields](bool) {
    TemplateEntries entries;
    // mid(3) drops "SLB", so "SLB11" fills ".SUM11". The entries show the sums as they stand at
    // the moment of the call.
    for (int i = 0; i < 4; ++i)
      entries.append({QStringLiteral(".SUM") + QString::fromLatin1(fields[i]).mid(3), cashAmount(sums[i], kMoneyBookPrintsAmount), {}});
    return entries;
  };
  return printList(
      cardBook(), *this, title, moneyLayout(QStringLiteral("SLPRT#96"), 12, 6, {9, 10}, {11, 12}),
      [&sums, &fields](const dbf::Table& t, int number) -> TemplateEntries {
        // The row callback has a side effect: it adds to the totals, so it must run exactly once
        // for each printed row. Calling it again for the same row would count the amounts twice.
        for (int i = 0; i < 4; ++i) sums[i] += moneyBookPrintsValue(t, QString::fromLatin1(fields[i]));
        return {seq(number),
                text(t, "SLB01", "적요일"),
                text(t, "SLB02", "해당년월"),
                text(t, "SLB03", "거래카드"),
                text(t, "SLB04", "비고"),
                text(t, "SLB05", "기타사항"),
                amount(t, "SLB11", "일시불"),
                amount(t, "SLB12", "할부금"),
                amount(t, "SLB13", "서비스"),
                amount(t, "SLB14", "납입총액")};
      },
      std::move(totals));
}

// --- TSLPrt94 ------------------------------------------------------------------

bool TSLPrt94::Print(const QString& title) {
  // Loading comes first, so a missing template ends the report before any table is opened.
  if (!xLoadPrintForm(xPrintFormFile(QStringLiteral("SLPRT#94.txt")), m_lines, 11)) return false;
  dbf::Table dataset;
  openDataset(bankBook(), dataset, Filter, 1);
  // Replaces the order just set. detail() compares a row only with the group before it, so rows of
  // one item must follow each other; in date order the same item would break into many groups.
  // Changing the order calls for another goTop().
  dataset.setOrder(dataset.orderOf(u"SLB02"));
  dataset.goTop();
  TxDBReport engine;
  engine.Title = title;
  engine.ReportKey = QStringLiteral("SLPRT#94");
  engine.FooterLines = 6;
  engine.Table = &dataset;
  engine.ScopeChoosable = ScopeChoosable;
  // The group number restarts only here and so runs on across pages; the group and page sums are
  // cleared by each page header.
  engine.OnStart = [this] {
    m_page = 1;
    m_groupNumber = 0;
  };
  engine.OnPageHeader = [this, title] { pageHeader(title); };
  engine.OnDetail = [this] { detail(); };
  engine.OnPageFooter = [this] { pageFooter(); };
  // The callbacks reach the engine and cursor through these members, so they are set before Run().
  // Both point to locals; the rollbacks restore the old values on leaving, also when an exception
  // passes through.
  const QScopedValueRollback running(m_engine, &engine);
  const QScopedValueRollback walking(m_table, &dataset);
  engine.Run();
  return true;
}

// Clearing the group loses no rows, because pageFooter() has already printed the one open on the
// page before.
void TSLPrt94::pageHeader(const QString& title) {
  m_open = false;
  m_group = {};
  m_pageTotals = {};
  const TemplateEntries entries = {{QStringLiteral(".HEAD"), title, {}},
                                   {QStringLiteral(".DATE"), cashPrintDate(Today), {}},
                                   {QStringLiteral(".PG"), xIntToStrPad(m_page, 3), {}}};
  // Template lines count from 1 and the list from 0. value() gives an empty string for an index
  // past the end, where at() would fail.
  for (int number = 1; number <= 6; ++number)
    m_engine->PrtOn->PrintLine(number, 1, xFillTemplate(m_lines.value(number - 1), entries, false));
  ++m_page;
  m_firstOnPage = true;
}

// For rows A, A, B the third call prints A with count 2 and then opens B. B stays unprinted until
// the item changes again or the page ends.
void TSLPrt94::detail() {
  const QString item = m_table->text(u"SLB02");
  if (m_open && item != m_item) printGroup();
  if (!m_open) {
    m_item = item;
    m_group = {};
    m_open = true;
  }
  ++m_group.count;
  m_group.deposits += moneyBookPrintsValue(*m_table, u"SLB11");
  m_group.withdrawals += moneyBookPrintsValue(*m_table, u"SLB12");
}

// Page totals grow here and not in detail(), so the footer sums exactly the group lines above it.
// They must be added before the group is cleared.
void TSLPrt94::printGroup() {
  ++m_groupNumber;
  m_pageTotals.count += m_group.count;
  m_pageTotals.deposits += m_group.deposits;
  m_pageTotals.withdrawals += m_group.withdrawals;
  const TemplateEntries entries = {
      {QStringLiteral(".SEQ"), cashSeq(m_groupNumber), QStringLiteral("순번")},
      {QStringLiteral(".CNT"), cashAmount(m_group.count, kMoneyBookPrintsCount), QStringLiteral("건수")},
      {QStringLiteral(".T01"), m_item, QStringLiteral("적요")},
      {QStringLiteral(".T11"), cashAmount(m_group.deposits, kMoneyBookPrintsAmount), QStringLiteral("입금")},
      {QStringLiteral(".T12"), cashAmount(m_group.withdrawals, kMoneyBookPrintsAmount), QStringLiteral("출금")},
  };
  // The separator goes before a group, not after it, so none follows the last group of a page or
  // the header.
  if (!m_firstOnPage) line(7);
  line(8, entries);
  m_engine->PrtOn->ExcelRow(entries);
  m_firstOnPage = false;
  m_open = false;
  m_group = {};
}

void TSLPrt94::pageFooter() {
  // Must run before the totals are built, since printGroup() adds to them. An item with three rows
  // on one page and two on the next prints counts 3 and 2 under two group numbers. On a page
  // without rows no group is open and the totals are 0.
  if (m_open && m_group.count > 0) printGroup();
  const TemplateEntries totals = {
      {QStringLiteral(".SCNT"), cashAmount(m_pageTotals.count, kMoneyBookPrintsCount), {}},
      {QStringLiteral(".S11"), cashAmount(m_pageTotals.deposits, kMoneyBookPrintsAmount), {}},
      {QStringLiteral(".S12"), cashAmount(m_pageTotals.withdrawals, kMoneyBookPrintsAmount), {}},
  };
  for (int number = 9; number <= 12; ++number) line(number, totals);
}

void TSLPrt94::line(int number, const TemplateEntries& entries) { printCashLine(*m_engine, m_lines, number, entries); }
