/*
 * Prints a table as a list by handing the engine four callbacks that fill numbered template lines.
 * The header goes to fixed rows, while details and footers are appended under the last printed row
 * through nextLine. m_firstOnPage ties the callbacks together: the page header and group lines set
 * it, a printed row clears it, and the separator depends on it. The callbacks rely on m_engine and
 * m_table, which point to something only while Print runs.
 */
#include "placement/prints/template_list_report.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/print/line_printer.h"
#include "foundation/print/report_engine.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

namespace {

// entries with each value cut to the room of its token's column in line
// (ListTemplateLayout::cutToColumns).
TemplateEntries cutToColumns(const QString& line, TemplateEntries entries) {
  // Both sides are upper-cased, so a token matches in either letter case. The position found is
  // then used in line itself, which relies on upper-casing keeping the length.
  const QString upper = toUpperAscii(line);
  for (ExcelRowEntry& entry : entries) {
    const qsizetype at = entry.Token.isEmpty() ? -1 : upper.indexOf(toUpperAscii(entry.Token));
    if (at < 0) continue;
    const qsizetype tokenEnd = at + entry.Token.size();
    if (tokenEnd == line.size()) continue;  // the line ends with it: nothing to run into
    qsizetype end = tokenEnd;
    while (end < line.size() && line[end] == u' ') ++end;
    const bool more = end < line.size();
    // In ".NAME   .AGE" the first token and its blanks take 8 bytes; a column follows, so the
    // value gets 7. Were only blanks to follow, it would get all 8.
    entry.Value = cp949::cutToWidth(entry.Value, xByteLen(QStringView(line).sliced(at, end - at)) - (more ? 1 : 0));
  }
  return entries;
}

}  // namespace

ListTemplateLayout registerLayout(const QString& reportKey, int loadedLines, int footerReserve, bool landscape) {
  return {.reportKey = reportKey,
          .loadedLines = loadedLines,
          .headerLines = 7,
          .titleToken = QStringLiteral(".HEAD"),
          .separatorLine = 8,
          .rowFrom = 9,
          .rowTo = 10,
          .closingLines = {},
          .footerLines = {11, 12},
          .footerReserve = footerReserve,
          .landscape = landscape};
}

TemplateListReport::TemplateListReport(ListTemplateLayout layout, ListTemplateTokens tokens)
    : m_layout(std::move(layout)), m_tokens(std::move(tokens)) {}

bool TemplateListReport::Print(dbf::Table& table, const QString& title, bool scopeChoosable) {
  const QString& key = m_layout.reportKey;
  const QString file = key.contains(u'.') ? key : key + QStringLiteral(".txt");
  if (!xLoadPrintForm(xPrintFormFile(file), m_lines, m_layout.loadedLines - 1))
    return false;
  if (Confirm && !Confirm()) return false;
  m_title = xCenter(title, xByteLen(m_lines.value(m_layout.titleLine - 1)) - m_layout.titleMargin);

  TxDBReport engine;
  engine.Title = JobTitle.isEmpty() ? title : JobTitle;
  engine.ReportKey = m_layout.reportKey;
  engine.FooterLines = m_layout.footerReserve;
  engine.Table = &table;
  engine.Landscape = m_layout.landscape;
  engine.ScopeChoosable = scopeChoosable;
  engine.FromStartOnly = FromStartOnly;
  engine.OnStart = [this] { startCopy(); };
  engine.OnPageHeader = [this] { pageHeader(); };
  engine.OnDetail = [this] { detail(); };
  engine.OnPageFooter = [this] { pageFooter(); };

  // The engine walks the caller's cursor; the caller's grid keeps its row.
  const qint64 shown = table.eof() ? 0 : table.recNo();
  // The guard runs however Print is left, and an exception escaping it would end the program. A
  // table that stood at its end has no row to return to, which shown = 0 marks.
  const auto goBack = qScopeGuard([&table, shown] {
    try {
      if (shown > 0 && table.isOpen()) table.go(shown);
    } catch (const Failure&) {
      // Only the row shown is lost; a failure of the print itself, the one
      // to report, may be on its way out.
    }
  });
  // The engine is a local object; the rollbacks set both pointers back before it is destroyed,
  // even when Run throws.
  const QScopedValueRollback running(m_engine, &engine);
  const QScopedValueRollback walking(m_table, &table);
  engine.Run();
  return true;
}

void TemplateListReport::startCopy() {
  // The page number is printed before it is raised and the row number raised before it is used, so
  // both count from 1.
  m_page = 1;
  m_row = 0;
  if (m_tokens.start) m_tokens.start();
}

void TemplateListReport::pageHeader() {
  TemplateEntries entries = {
      {m_layout.titleToken, m_title, {}},
      {QStringLiteral(".DATE"), xDateToStr(Today.isValid() ? Today : QDate::currentDate()), {}},
      {QStringLiteral(".PG"), xIntToStrPad(m_page, 3), {}},
  };
  entries += m_tokens.header;
  // Layout numbers start at 1 and m_lines at 0; loadedLines must therefore reach the highest line
  // number the layout names.
  for (int line = 1; line <= m_layout.headerLines; ++line)
    m_engine->PrtOn->PrintLine(line, 1, xFillTemplate(m_lines[line - 1], entries, false));
  ++m_page;
  m_firstOnPage = true;
}

void TemplateListReport::detail() {
  // Leaving before any state changes keeps the numbering unbroken and lets the next accepted row
  // still count as the first on its page.
  if (m_tokens.accept && !m_tokens.accept()) return;
  ++m_row;
  if (m_tokens.rowBefore) {
    TemplateEntries entries;
    const QList<int> before = m_tokens.rowBefore(m_row, entries);
    for (const int line : before) nextLine(xFillTemplate(m_lines.value(line - 1), entries, false));
    if (!before.isEmpty()) m_firstOnPage = true;
  }
  const TemplateEntries entries = m_tokens.row(m_row);
  // In the registers' layout the header fills rows 1 to 7, so the first record takes rows 8 and 9;
  // the second puts its separator on row 10 and its own lines on 11 and 12.
  if (m_layout.separatorLine > 0 && !m_firstOnPage) {
    const QString& separator = m_lines[m_layout.separatorLine - 1];
    nextLine(m_layout.fillSeparator ? xFillTemplate(separator, entries, false) : separator);
  }
  for (int line = m_layout.rowFrom; line <= m_layout.rowTo; ++line) {
    const QString& form = m_lines[line - 1];
    // Each line is cut from the full entries, so a value shortened for one line is whole again for
    // the next.
    nextLine(xFillTemplate(form, m_layout.cutToColumns ? cutToColumns(form, entries) : entries, false));
  }
  m_engine->PrtOn->ExcelRow(entries);
  if (m_tokens.rowMore)
    for (const QString& more : m_tokens.rowMore(m_row)) nextLine(more);
  m_firstOnPage = false;
}

void TemplateListReport::pageFooter() {
  // The engine closes the last page once the table has run out.
  const bool atEnd = m_table->eof();
  // Asked once a page; the same entries fill the closing lines and the footer lines.
  const TemplateEntries entries = m_tokens.footer ? m_tokens.footer(atEnd) : TemplateEntries();
  if (atEnd)
    for (const int line : m_layout.closingLines) nextLine(xFillTemplate(m_lines[line - 1], entries, false));
  for (const int line : m_layout.footerLines) nextLine(xFillTemplate(m_lines[line - 1], entries, false));
}

void TemplateListReport::nextLine(const QString& text) {
  m_engine->PrtOn->PrintLine(m_engine->PrtOn->CurrentRow() + 1, 1, text);
}
