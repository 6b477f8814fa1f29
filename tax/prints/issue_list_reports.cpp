/*
 * Prints three lists of tax invoices by filling template lines with tokens while a report engine
 * walks a filtered table. TSLPrt51 describes its layout to TemplateListReport and supplies tokens
 * through callbacks; TSLPrt52 and TSLPrt53 use ListRun, which connects their start, detail and
 * footer callbacks to TxDBReport. Running sums are locals of each Print that the callbacks hold by
 * reference and must reset when a pass begins. ListRun::load has to succeed before run, because
 * the title width and each printed line come from the loaded template.
 */
#include "tax/prints/issue_list_reports.h"

#include "foundation/print/line_printer.h"
#include "foundation/print/print_templates.h"
#include "foundation/print/report_engine.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "office/agency/record_keys.h"
#include "placement/prints/template_list_report.h"
#include "platform/dbf/table.h"
#include "tax/invoices/tax_amounts.h"
#include "tax/prints/issue_list_tokens.h"

#include <QScopedValueRollback>

#include <cmath>

namespace {

constexpr int kHeaderLines = 6;
constexpr int kFooterReserve = 8;
// Document numbers are padded to this width before they are sought in SLTAXB01 and compared with
// it; a different width would end the item loop early or find nothing.
constexpr int kIssueListReportsNumberWidth = 10;

qint64 issueListReportsAmountOf(const dbf::Table& table, QStringView field) { return std::llround(table.number(field)); }

// SLTAX.DBF of the data folder in the order of tag (or, without one, in
// order), narrowed to filter.
void openDocuments(dbf::Table& table, const QString& tag, int order, const QString& filter) {
  xOpenSLTAX(xDataPath(), table, false, false);
  if (tag.isEmpty()) table.setOrder(order);
  else selectTag(table, tag);
  // The filter is set before goTop, so the cursor starts on the first row that passes it.
  table.setFilter(filter);
  table.goTop();
}

// What TSLPrt52 and TSLPrt53 share: the template, the page header, and the
// lines printed one under the other.
class ListRun {
 public:
  // lines is a count, while the loader gets the highest index from 0: 22 lines give 21.
  ListRun(const QString& key, int lines, QDate today) : m_key(key), m_highest(lines - 1), m_today(today) {}

  bool load() { return xLoadPrintForm(xPrintFormFile(m_key + QStringLiteral(".txt")), m_lines, m_highest); }

  // Runs engine over table with the bands given; the page header is the
  // run's own.
  void run(dbf::Table& table, const QString& title, int printStartFlag, std::function<void()> start,
           std::function<void()> detail, std::function<void()> footer) {
    m_title = xCenter(title, xByteLen(m_lines.value(3)));
    TxDBReport engine;
    engine.Title = title;
    engine.ReportKey = m_key;
    engine.FooterLines = kFooterReserve;
    engine.Table = &table;
    engine.ScopeChoosable = true;
    engine.FromStartOnly = printStartFlag == 0;
    // Page number and the caller's sums begin afresh here, so nothing carries over from an earlier
    // pass.
    engine.OnStart = [this, start] {
      m_page = 1;
      start();
    };
    engine.OnPageHeader = [this] { header(); };
    engine.OnDetail = std::move(detail);
    engine.OnPageFooter = std::move(footer);
    // engine lives only in this call. The rollback sets m_engine back to null even when Run
    // throws, so print() and excelRow() may be called only from the callbacks.
    const QScopedValueRollback running(m_engine, &engine);
    engine.Run();
  }

  // Line n of the template filled with entries, on the next row.
  void print(int n, const TemplateEntries& entries) {
    // n counts from 1. A line the template lacks is read as empty text and still takes a row.
    m_engine->PrtOn->PrintLine(m_engine->PrtOn->CurrentRow() + 1, 1, xFillTemplate(m_lines.value(n - 1), entries, false));
  }
  // Called for document and item rows only; separators, subtotals and foot lines are not passed to
  // it.
  void excelRow(const TemplateEntries& entries) { m_engine->PrtOn->ExcelRow(excelColumns(entries)); }

  bool firstOnPage = false;

 private:
  void header() {
    const TemplateEntries entries = {
        {QStringLiteral(".TITLE"), m_title, {}},
        {QStringLiteral(".DATE"), xDateToStr(m_today.isValid() ? m_today : QDate::currentDate()), {}},
        {QStringLiteral(".PG"), xIntToStrPad(m_page, 3), {}},
    };
    // Uses fixed rows 1 to 6 rather than the current row, so the header stands at the top of the
    // page.
    for (int line = 1; line <= kHeaderLines; ++line)
      m_engine->PrtOn->PrintLine(line, 1, xFillTemplate(m_lines.value(line - 1), entries, false));
    ++m_page;
    firstOnPage = true;
  }

  QString m_key;
  int m_highest;
  QDate m_today;
  QStringList m_lines;
  QString m_title;
  TxDBReport* m_engine = nullptr;
  int m_page = 1;
};

TemplateEntries officeTokens(const QString& officeName) {
  return {{QStringLiteral(".FRCOMP"), officeName.trimmed(), {}}};
}

struct IssueListReportsSums {
  qint64 supply = 0;
  qint64 vat = 0;
  qint64 total = 0;
  int count = 0;

  // The total is summed from its own field SLTAX15, not worked out from supply and VAT.
  void add(const dbf::Table& d) {
    supply += issueListReportsAmountOf(d, u"SLTAX13");
    vat += issueListReportsAmountOf(d, u"SLTAX14");
    total += issueListReportsAmountOf(d, u"SLTAX15");
    ++count;
  }
  TemplateEntries tokens(const QString& prefix) const { return sumListTokens(prefix, supply, vat, total); }
};

}  // namespace

void TSLPrt51::Print(const QString& title) {
  dbf::Table documents;
  IssueListReportsSums sums;
  ListTemplateLayout layout{.reportKey = QStringLiteral("SLPRT#51"),
                            .loadedLines = 15,
                            .headerLines = kHeaderLines,
                            .titleToken = QStringLiteral(".TITLE"),
                            .separatorLine = 7,
                            .rowFrom = 8,
                            .rowTo = 8,
                            .closingLines = {9, 10},
                            .footerLines = {11, 12},
                            .footerReserve = kFooterReserve};
  ListTemplateTokens tokens;
  tokens.row = [&](int row) {
    // There is no start callback here, so row 1 marks a new pass. The sums grow inside this
    // callback; calling it twice for one row would count the document twice.
    if (row == 1) sums = {};
    sums.add(documents);
    return invoiceListTokens(documents, QString::asprintf("%3d", row));
  };
  // The flag is ignored: each call gives the sums reached so far and the office name.
  tokens.footer = [&](bool) { return sums.tokens(QStringLiteral(".Tot")) + officeTokens(OfficeName); };
  TemplateListReport report(layout, tokens);
  report.Today = Today;
  report.FromStartOnly = PrintStartFlag == 0;
  openDocuments(documents, {}, RowOrder, RowFilter);
  report.Print(documents, title, true);
}

void TSLPrt52::Print(const QString& title) {
  ListRun run(QStringLiteral("SLPRT#52"), 22, Today);
  if (!run.load()) return;
  dbf::Table documents;
  // The order by business number keeps a company's documents together; in another order one
  // company would get several subtotals.
  openDocuments(documents, QStringLiteral("SLTAX04"), 0, RowFilter);

  // Stands for "no company yet", so the first row prints no subtotal. An empty text would not do,
  // as a document may have a blank business number.
  const QString kNone = QStringLiteral("xxxxxx");
  IssueListReportsSums company, all;
  QString current;
  // Reads company when called, so it must run before company is cleared.
  const auto companyTokens = [&] {
    TemplateEntries entries = company.tokens(QStringLiteral(".Sum"));
    entries.append({QStringLiteral(".SumSeq"), xIntToStrPad(company.count, 4), {}});
    return entries;
  };
  run.run(
      documents, title, PrintStartFlag,
      [&] {
        company = all = {};
        current = kNone;
        run.firstOnPage = false;
      },
      [&] {
        const QString businessNo = documents.text(u"SLTAX04");
        const bool same = businessNo == current;
        // For business numbers A, A, B the rows are numbered 1, 2 and 1, and the subtotal of A
        // with count 2 is printed when B arrives.
        if (!same && current != kNone) {
          const TemplateEntries subtotal = companyTokens();
          for (int n = 9; n <= 11; ++n) run.print(n, subtotal);
          company = {};
          run.firstOnPage = true;  // no separator under a subtotal
        }
        // Added before the tokens are made, because the new count is the row's number within its
        // company.
        company.add(documents);
        all.add(documents);
        const TemplateEntries entries = invoiceListTokens(documents, xIntToStrPad(company.count, 4), !same);
        current = businessNo;
        if (!run.firstOnPage) run.print(7, {});
        run.print(8, entries);
        run.excelRow(entries);
        run.firstOnPage = false;
      },
      [&] {
        // Every closing and foot line may show the company's and the grand
        // sums.
        TemplateEntries entries = companyTokens();
        entries += all.tokens(QStringLiteral(".Tot"));
        entries.append({QStringLiteral(".TotSeq"), xIntToStrPad(all.count, 4), {}});
        entries += officeTokens(OfficeName);
        for (int n = documents.eof() ? 9 : 13; n <= 14; ++n) run.print(n, entries);
      });
}

void TSLPrt53::Print(const QString& title) {
  ListRun run(QStringLiteral("SLPRT#53"), 15, Today);
  if (!run.load()) return;
  dbf::Table documents;
  dbf::Table lines;
  openDocuments(documents, {}, RowOrder, RowFilter);
  xOpenSLTAXB(xDataPath(), lines, false, false);
  selectTag(lines, QStringLiteral("SLTAXB01"));

  IssueListReportsSums sums;
  int row = 0;
  run.run(
      documents, title, PrintStartFlag,
      [&] {
        sums = {};
        row = 0;
      },
      [&] {
        ++row;
        const TemplateEntries invoice = invoiceListTokens(documents, QString::asprintf("%3d", row));
        sums.add(documents);
        // The lines of the document follow one another in the tag on its
        // number.
        const QString number = xPadRight(documents.text(u"SLTAX01").trimmed(), kIssueListReportsNumberWidth);
        TemplateEntries items = itemListTokens(nullptr);
        bool found = lines.seek(number);
        for (int i = 0; found; ++i) {
          items = itemListTokens(&lines);
          if (i == 0 && !run.firstOnPage) run.print(7, {});
          run.print(i == 0 ? 8 : 9, invoice + items);
          run.excelRow(invoice + items);
          lines.skip();
          // The end is tested first, so no field is read past the last row. A different number
          // means the document's lines are done.
          found = !lines.eof() && lines.text(u"SLTAXB01") == number;
        }
        // items now holds the last item line read, not the first.
        for (int n = 10; n <= 11; ++n) run.print(n, invoice + items);
        run.firstOnPage = false;
      },
      [&] {
        if (documents.eof())
          for (int n = 12; n <= 13; ++n) run.print(n, sums.tokens(QStringLiteral(".Tot")));
        for (int n = 14; n <= 15; ++n) run.print(n, officeTokens(OfficeName));
      });
}
