/*
 * Prints one year's statistics as a single page through the report engine. Run() loads the
 * template, hands the engine a callback that fills and prints the page, and starts it.
 */
#include "callmark/statistics/statistics_print.h"

#include "foundation/print/line_printer.h"
#include "foundation/print/print_templates.h"
#include "foundation/print/report_engine_card.h"
#include "foundation/print/shipped_templates.h"
#include "callmark/statistics/statistics_page.h"

namespace {

const QString kReportKey = QStringLiteral("SLPRT#32");
constexpr int kLoadedLines = 99;

}  // namespace

TSLPrt32::TSLPrt32(const CallCounts& counts, int year) : m_counts(counts), m_year(year) {}

bool TSLPrt32::Run() {
  QStringList lines;
  // Loaded before the engine exists, so a missing template ends the print with no dialog shown.
  if (!xLoadPrintForm(xPrintFormFile(kReportKey + QStringLiteral(".txt")), lines, kLoadedLines - 1)) return false;
  TxDBReport2 engine;
  engine.Title = statisticsTitle(m_year);
  engine.ReportKey = kReportKey;
  engine.SingleCard = true;
  // The lambda captures lines by reference; that holds because engine.Run() is called within this
  // function. Printer lines count from 1, the list from 0.
  engine.OnCard = [&] {
    const QStringList page = statisticsPage(lines, m_counts, m_year);
    for (int lineNo = 1; lineNo <= page.size(); ++lineNo) engine.PrtOn->PrintLine(lineNo, 1, page[lineNo - 1]);
  };
  engine.Run();
  return true;
}
