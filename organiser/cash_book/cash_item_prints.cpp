/*
 * Prints one month's cash entries by item in two forms: TSLPrt92 gives one summed row per item,
 * TSLPrt97 lists the entries with a subtotal under each item. Both set the report engine's
 * callbacks, and runInItemOrder then sorts the month so that equal items stand together, which the
 * grouping relies on. The detail callback closes a group when the next item differs; the last
 * group has no successor, so the page footer closes it once the table is at its end. The printing
 * methods draw through m_engine, which points to Print's local engine while it runs.
 */
#include "organiser/cash_book/cash_book_prints.h"

#include "organiser/cash_book/cash_print_lines.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/print/line_printer.h"
#include "foundation/print/print_templates.h"
#include "foundation/print/report_engine.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/routines/text_routines.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

namespace {

const QString kCashItemPrintsAmount = QStringLiteral("999,999,999");
const QString kLongAmount = QStringLiteral("9,999,999,999");

// Runs the engine over the month in item order (tag SLB02); the month gets
// its order and row back afterwards, however the print ends.
void runInItemOrder(dbf::Table& month, TxDBReport& engine) {
  const int order = month.order();
  // 0 stands for a table past its last row, which has no row to return to; the guard then goes to
  // the last row instead.
  const qint64 recNo = month.eof() ? 0 : month.recNo();
  // Set up before the order changes, so that a failure in setOrder or goTop below also gives the
  // month its old order back.
  const auto restore = qScopeGuard([&month, order, recNo] {
    try {
      month.setOrder(order);
      if (recNo > 0) month.go(recNo); else month.goBottom();
    } catch (const Failure&) {
      // A failure of the print itself, on its way out, is the one to report.
    }
  });
  month.setOrder(month.orderOf(u"SLB02"));
  month.goTop();
  engine.Table = &month;
  engine.ScopeChoosable = true;
  engine.Run();
}

TemplateEntries headerEntries(const QString& title, QDate today, int page) {
  return {{QStringLiteral(".HEAD"), title, {}},
          {QStringLiteral(".DATE"), cashPrintDate(today), {}},
          {QStringLiteral(".PG"), xIntToStrPad(page, 3), {}}};
}

}  // namespace

// --- TSLPrt92 ------------------------------------------------------------------

bool TSLPrt92::Print(const QString& title) {
  if (!xLoadPrintForm(xPrintFormFile(QStringLiteral("slprt#92.txt")), m_lines, 11)) return false;
  TxDBReport engine;
  engine.Title = title;
  engine.ReportKey = QStringLiteral("SLPRT#92");
  engine.FooterLines = 10;
  engine.OnStart = [this] {
    m_page = 1;
    m_seq = 0;
    m_total = {};
    m_group = {};
    m_started = false;
  };
  engine.OnPageHeader = [this, title] { pageHeader(title); };
  engine.OnDetail = [this] { detail(); };
  engine.OnPageFooter = [this] { pageFooter(); };
  const QScopedValueRollback running(m_engine, &engine);
  runInItemOrder(*DataSet, engine);
  return true;
}

void TSLPrt92::pageHeader(const QString& title) {
  const TemplateEntries entries = headerEntries(title, Today, m_page);
  for (int number = 1; number <= 6; ++number) line(number, entries);
  ++m_page;
  m_firstRow = true;
}

// Adds the entry to the running group and prints no row for it. With A 100 income, A 50 expense
// and B 30 expense, B's arrival prints A with count 2, 100 and 50; B waits for another item or the
// end.
void TSLPrt92::detail() {
  const QString item = DataSet->text(u"SLB02");
  if (!m_started || item != m_item) {
    if (m_started) printGroup();
    m_group = {};
    m_item = item;
    m_started = true;
  }
  ++m_group.count;
  m_group.income += cashField(*DataSet, u"SLB11");
  m_group.expense += cashField(*DataSet, u"SLB12");
}

// The group enters the grand total here, so the total covers exactly the groups printed; the
// caller must clear m_group afterwards, or it would be added again.
void TSLPrt92::printGroup() {
  ++m_seq;
  m_total.count += m_group.count;
  m_total.income += m_group.income;
  m_total.expense += m_group.expense;
  const TemplateEntries entries = {
      {QStringLiteral(".SEQ"), cashSeq(m_seq), QStringLiteral("순번")},
      {QStringLiteral(".CNT"), cashAmount(m_group.count, QStringLiteral("99,999")), QStringLiteral("건수")},
      {QStringLiteral(".T01"), m_item, QStringLiteral("적요")},
      {QStringLiteral(".T11"), cashAmount(m_group.income, kLongAmount), QStringLiteral("수입")},
      {QStringLiteral(".T12"), cashAmount(m_group.expense, kLongAmount), QStringLiteral("지출")},
  };
  if (!m_firstRow) line(7);
  line(8, entries);
  m_engine->PrtOn->ExcelRow(entries);
  m_firstRow = false;
}

// Pending group and totals are printed only with the table at its end. The count test keeps an
// empty month from printing a blank group, and printGroup must come before the totals because it
// adds the last group to them.
void TSLPrt92::pageFooter() {
  if (DataSet->eof()) {
    if (m_group.count > 0) printGroup();
    m_group = {};
    const TemplateEntries totals = {
        {QStringLiteral(".SCNT"), cashAmount(m_total.count, QStringLiteral("99,999")), {}},
        {QStringLiteral(".S11"), cashAmount(m_total.income, kLongAmount), {}},
        {QStringLiteral(".S12"), cashAmount(m_total.expense, kLongAmount), {}},
    };
    line(9, totals);
    line(10, totals);
  }
  line(11);
  line(12);
}

void TSLPrt92::line(int number, const TemplateEntries& entries) { printCashLine(*m_engine, m_lines, number, entries); }

// --- TSLPrt97 ------------------------------------------------------------------

bool TSLPrt97::Print(const QString& title) {
  if (!xLoadPrintForm(xPrintFormFile(QStringLiteral("SLPRT#97.txt")), m_lines, 21)) return false;
  TxDBReport engine;
  engine.Title = title;
  engine.ReportKey = QStringLiteral("SLPRT#97");
  engine.FooterLines = 9;
  engine.OnStart = [this] {
    m_page = 1;
    m_started = false;
    m_groupIncome = m_groupExpense = m_totalIncome = m_totalExpense = 0;
  };
  engine.OnPageHeader = [this, title] { pageHeader(title); };
  engine.OnDetail = [this] { detail(); };
  engine.OnPageFooter = [this] { pageFooter(); };
  const QScopedValueRollback running(m_engine, &engine);
  runInItemOrder(*DataSet, engine);
  return true;
}

void TSLPrt97::pageHeader(const QString& title) {
  const TemplateEntries entries = headerEntries(title, Today, m_page);
  for (int number = 1; number <= 5; ++number) line(number, entries);
  ++m_page;
  m_groupStart = true;
}

// Group and grand sums as they stand at the call, so detail takes them before it clears the group.
// Income 500 and expense 200 in all give .Tot13 = 300.
TemplateEntries TSLPrt97::sums() const {
  return {{QStringLiteral(".Sum11"), cashAmount(m_groupIncome, kCashItemPrintsAmount), {}},
          {QStringLiteral(".Sum12"), cashAmount(m_groupExpense, kCashItemPrintsAmount), {}},
          {QStringLiteral(".Tot11"), cashAmount(m_totalIncome, kCashItemPrintsAmount), {}},
          {QStringLiteral(".Tot12"), cashAmount(m_totalExpense, kCashItemPrintsAmount), {}},
          {QStringLiteral(".Tot13"), cashAmount(m_totalIncome - m_totalExpense, kCashItemPrintsAmount), {}}};
}

void TSLPrt97::detail() {
  const dbf::Table& table = *DataSet;
  const QString item = table.text(u"SLB02");
  const bool sameGroup = m_started && item == m_item;
  // The entry just read belongs to the next item, so the old group's subtotal goes out before the
  // new amounts are added.
  if (!sameGroup && m_started) {
    const TemplateEntries subtotal = sums();
    line(9, subtotal);
    line(10, subtotal);
    m_groupIncome = m_groupExpense = 0;
    m_groupStart = true;
  }
  const qint64 income = cashField(table, u"SLB11");
  const qint64 expense = cashField(table, u"SLB12");
  const TemplateEntries entries = {
      {QStringLiteral(".SLB02"), sameGroup ? QString() : item, QStringLiteral("적요")},
      {QStringLiteral(".SLB03"), table.text(u"SLB03"), QStringLiteral("비고")},
      {QStringLiteral(".SLB04"), table.text(u"SLB04"), QStringLiteral("기타사항")},
      {QStringLiteral(".B01"), table.text(u"SLB01"), QStringLiteral("적요일")},
      {QStringLiteral(".SLB12"), cashAmount(expense, kCashItemPrintsAmount), QStringLiteral("지출")},
      {QStringLiteral(".SLB11"), cashAmount(income, kCashItemPrintsAmount), QStringLiteral("수입")},
  };
  line(m_groupStart ? 6 : 7);
  line(8, entries);
  m_engine->PrtOn->ExcelRow(entries);
  m_groupIncome += income;
  m_groupExpense += expense;
  m_totalIncome += income;
  m_totalExpense += expense;
  m_item = item;
  m_started = true;
  m_groupStart = false;
}

void TSLPrt97::pageFooter() {
  const TemplateEntries entries = sums();
  if (DataSet->eof())
    for (const int number : {9, 10, 11, 12}) line(number, entries);
  for (const int number : {13, 14}) line(number, entries);
}

void TSLPrt97::line(int number, const TemplateEntries& entries) { printCashLine(*m_engine, m_lines, number, entries); }
