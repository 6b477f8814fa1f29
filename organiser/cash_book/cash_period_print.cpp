/*
 * Prints the cash entries of a period that may span several month files, then a summary. Print
 * points m_table at a local table that is opened on one month after another: firstMonth resets the
 * counters and opens the first month that exists, nextMonth moves on from there and prints the
 * summary after the last one. In between, detail filters the entries, lists those that pass and
 * adds them to the subtotals by item and by remark, from which printSummary works. m_table and
 * m_engine point to locals of Print, so the printing methods must run within it.
 */
#include "organiser/cash_book/cash_book_prints.h"

#include "organiser/cash_book/cash_print_lines.h"
#include "platform/dbf/table.h"
#include "foundation/print/line_printer.h"
#include "foundation/print/print_templates.h"
#include "foundation/print/report_engine.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_layouts.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTemporaryDir>

namespace {

const QString kAmount = QStringLiteral("999,999,999");
const QString kCount = QStringLiteral("999,999");

// The month of a "YYYY.MM.DD" text.
CoinMonth monthOf(const QString& date) { return {date.mid(0, 4).trimmed().toInt(), date.mid(5, 2).trimmed().toInt()}; }

// One number that orders months across years: 2023.12 gives 202312, below 202401 for 2024.01.
int ordinal(CoinMonth month) { return month.year * 100 + month.month; }

bool isVat(const dbf::Table& table) { return table.text(u"SLB05").trimmed() == u"VAT"; }

// An empty month in folder, for a period in which no month file exists.
void openEmptyMonth(const QString& folder, dbf::Table& table) {
  for (const TableLayout& layout : periodTableLayouts()) {
    if (!layout.name.startsWith(QStringLiteral("COIN/"))) continue;
    const QString path = folder + QStringLiteral("/EMPTY.DBF");
    dbf::Table::create(path, layout.fields);
    table.setTableName(path);
    table.open();
    table.goTop();
  }
}

}  // namespace

// Keys keep the order in which they first come: A, B, A gives A with count 2, then B with count 1.
void addCashSubtotal(QList<CashSubtotal>& totals, const QString& key, qint64 income, qint64 expense) {
  for (CashSubtotal& total : totals) {
    if (total.key != key) continue;
    ++total.count;
    total.income += income;
    total.expense += expense;
    return;
  }
  totals.append({key, 1, income, expense});
}

TSLPrt91::TSLPrt91() = default;
TSLPrt91::~TSLPrt91() = default;

bool TSLPrt91::Print(const QString& title) {
  if (!xLoadPrintForm(xPrintFormFile(QStringLiteral("SLPRT#91.txt")), m_lines, 19)) return false;
  m_dataFolder = xDataPath();

  dbf::Table work;
  QTemporaryDir scratch;
  const QScopedValueRollback walking(m_table, &work);
  // Called ahead of the engine so that work is already open when it becomes engine.Table; OnStart
  // calls it again, which resets the counters and returns to the first month.
  firstMonth();
  if (!work.isOpen()) openEmptyMonth(scratch.path(), work);

  TxDBReport engine;
  engine.Title = title;
  engine.ReportKey = QStringLiteral("SLPRT#91");
  engine.FooterLines = 10;
  engine.Table = &work;
  engine.ScopeChoosable = true;
  engine.OnStart = [this] { firstMonth(); };
  engine.OnPageHeader = [this] { pageHeader(); };
  engine.OnDetail = [this] { detail(); };
  engine.OnPageFooter = [this] { line(9); };
  engine.OnNextTable = [this] { return nextMonth(); };
  const QScopedValueRollback running(m_engine, &engine);
  engine.Run();
  // Closes EMPTY.DBF, if it was used, before scratch goes out of scope and removes its folder;
  // work, declared first, is destroyed only after that.
  work.close();
  return true;
}

void TSLPrt91::firstMonth() {
  m_items.clear();
  m_remarks.clear();
  m_page = 1;
  m_seq = 0;
  m_vatIncome = 0;
  m_vatExpense = 0;
  m_walk = monthOf(Options.fromDate);
  // A blank from date reads as year 0, month 0 and becomes 2000.01; a blank to date stays 0, so no
  // month is opened.
  if (m_walk.year < 1900) m_walk.year = 2000;
  if (m_walk.month <= 0) m_walk.month = 1;
  m_last = monthOf(Options.toDate);
  if (!m_table) return;
  // If no month opens, m_walk ends up past m_last, and the first nextMonth goes straight to the
  // summary.
  for (; ordinal(m_last) >= ordinal(m_walk); m_walk = m_walk.next())
    if (openWalkMonth()) return;
}

bool TSLPrt91::nextMonth() {
  // Months without a file are passed over: with March and May on disk, the walk goes from March to
  // May.
  do {
    m_walk = m_walk.next();
    if (ordinal(m_last) < ordinal(m_walk)) {
      printSummary();
      return false;
    }
  } while (!openWalkMonth());
  return true;
}

bool TSLPrt91::openWalkMonth() {
  // Tested before the close, so a missing month leaves the present table open.
  if (!QFileInfo::exists(coinMonthFile(m_dataFolder, m_walk))) return false;
  m_table->close();
  xOpenCoinDB(m_dataFolder, *m_table, false, false, m_walk.period());
  m_table->goTop();
  return true;
}

QString TSLPrt91::title() const {
  QString text = QStringLiteral("금  전  관  리 ( 기간별 ");
  if (Options.vat == u"1") text += QStringLiteral("/ 부가세가 포함된 자료만");
  if (Options.vat == u"2") text += QStringLiteral("/ 부가세가 포함되지 않은 자료만");
  return text + QStringLiteral(" )");
}

void TSLPrt91::pageHeader() {
  const TemplateEntries entries = {
      {QStringLiteral(".TITLE"), xCenter(title(), xByteLen(m_lines.value(3))), {}},
      {QStringLiteral(".DATE"), cashPrintDate(Today), {}},
      {QStringLiteral(".HEAD"), QStringLiteral("기간: ") + Options.fromDate + QStringLiteral(" ~ ") + Options.toDate, {}},
      {QStringLiteral(".PG"), xIntToStrPad(m_page, 3), {}},
  };
  for (int number = 1; number <= 6; ++number) line(number, entries);
  ++m_page;
  m_firstRow = true;
}

void TSLPrt91::detail() {
  const dbf::Table& table = *m_table;
  // m_walk at 2024, 3 and day "05" give "2024.03.05". With the zeros kept, text order is date
  // order, so the range test can compare strings.
  const QString date = QStringLiteral("%1.%2.").arg(m_walk.year).arg(m_walk.month, 2, 10, QLatin1Char('0')) +
                       table.text(u"SLB01");
  if (date < Options.fromDate || date > Options.toDate) return;
  const QString item = table.text(u"SLB02");
  const QString remark = table.text(u"SLB03");
  if (!Options.itemFilter.trimmed().isEmpty() && item.trimmed() != Options.itemFilter.trimmed()) return;
  if (!Options.remarkFilter.trimmed().isEmpty() && remark.trimmed() != Options.remarkFilter.trimmed()) return;
  const bool vat = isVat(table);
  // "1" passes the VAT entries, "2" the others and "3" both. An entry dropped here or by a test
  // above gets no number and enters no sum.
  if ((Options.vat == u"1" && !vat) || (Options.vat == u"2" && vat)) return;

  const qint64 income = cashField(table, u"SLB11");
  const qint64 expense = cashField(table, u"SLB12");
  addCashSubtotal(m_items, item, income, expense);
  addCashSubtotal(m_remarks, remark, income, expense);
  ++m_seq;
  // VAT counts on the expense side when the entry has an expense, otherwise on the income side:
  // expense 11,000 with SLB14 1,000 adds 1,000 to m_vatExpense.
  if (vat) (expense > 0 ? m_vatExpense : m_vatIncome) += cashField(table, u"SLB14");

  const TemplateEntries entries = {
      {QStringLiteral(".SEQ"), cashSeq(m_seq), QStringLiteral("순번")},
      {QStringLiteral(".SLB01"), date, QStringLiteral("적요일")},
      {QStringLiteral(".SLB02"), item, QStringLiteral("적요")},
      {QStringLiteral(".SLB03"), remark, QStringLiteral("비고")},
      {QStringLiteral(".SLB04"), table.text(u"SLB04"), QStringLiteral("기타사항")},
      {QStringLiteral(".SLB12"), cashAmount(expense, kAmount), QStringLiteral("지출")},
      {QStringLiteral(".SLB11"), cashAmount(income, kAmount), QStringLiteral("수입")},
      {QStringLiteral(".SLB13"), Options.noBalance ? QString() : cashAmount(cashField(table, u"SLB13"), kAmount),
       QStringLiteral("잔액")},
      {QStringLiteral(".SLB05"), vat ? cashAmount(cashField(table, u"SLB14"), kAmount) : QString(),
       QStringLiteral("부가세")},
  };
  if (!m_firstRow) line(7);
  line(8, entries);
  m_engine->PrtOn->ExcelRow(entries);
  m_firstRow = false;
}

void TSLPrt91::printSummary() {
  CashSubtotal total;
  // detail puts each listed entry into both lists, so m_items alone gives the grand total, and it
  // has to be filled even when item totals are switched off.
  for (const CashSubtotal& item : m_items) {
    total.count += item.count;
    total.income += item.income;
    total.expense += item.expense;
  }
  const bool items = !Options.noItemTotals;
  const bool remarks = !Options.noRemarkTotals;
  TxPrtOn& prtOn = *m_engine->PrtOn;
  // The rows of a list and 3 more must fit: with 60 usable lines and the print at row 50, 7 keys
  // fit (60) and 8 do not (61).
  const auto doesNotFit = [&prtOn](const QList<CashSubtotal>& totals) {
    return prtOn.UsableLines < prtOn.CurrentRow() + totals.size() + 3;
  };
  if (items || remarks) {
    if ((items && doesNotFit(m_items)) || (remarks && doesNotFit(m_remarks))) {
      line(9);
      prtOn.NewPage();
      pageHeader();
    }
    line(9);
  }
  const auto block = [this](const QList<CashSubtotal>& totals, int first, int later) {
    for (qsizetype i = 0; i < totals.size(); ++i)
      line(i == 0 ? first : later, {{QStringLiteral(".TLB01"), totals[i].key, {}},
                                    {QStringLiteral(".TCNT"), cashAmount(totals[i].count, kCount), {}},
                                    {QStringLiteral(".TLB11"), cashAmount(totals[i].income, kAmount), {}},
                                    {QStringLiteral(".TLB12"), cashAmount(totals[i].expense, kAmount), {}}});
  };
  if (items) block(m_items, 10, 11);
  if (remarks) {
    if (items) line(12);
    block(m_remarks, 13, 14);
  }
  // .HLB13 is income less expense of the listed entries alone, while the rows show the balance
  // stored in SLB13, so the two need not agree.
  const TemplateEntries totals = {
      {QStringLiteral(".HCNT"), cashAmount(total.count, kCount), {}},
      {QStringLiteral(".HLB05_O"), cashAmount(m_vatExpense, kAmount), {}},
      {QStringLiteral(".HLB05_I"), cashAmount(m_vatIncome, kAmount), {}},
      {QStringLiteral(".HLB05"), cashAmount(m_vatExpense - m_vatIncome, kAmount), {}},
      {QStringLiteral(".HLB11"), cashAmount(total.income, kAmount), {}},
      {QStringLiteral(".HLB12"), cashAmount(total.expense, kAmount), {}},
      {QStringLiteral(".HLB13"), Options.noBalance ? QString() : cashAmount(total.income - total.expense, kAmount), {}},
  };
  for (const int number : {15, 16}) line(number, totals);
  if (Options.vat != u"2")
    for (const int number : {17, 18}) line(number, totals);
  for (const int number : {19, 20}) line(number, totals);
}

void TSLPrt91::line(int number, const TemplateEntries& entries) { printCashLine(*m_engine, m_lines, number, entries); }
