/*
 * Fills a fixed card template from the current company row and prints it, followed by the
 * company's memo. Print only describes the job to the shared card printer: the token and memo-name
 * callbacks read whatever row DataSet stands on when they are called, and printCard lays out one
 * page from the prepared CardPage. DataSet must be set before Print or cardTokens is called.
 */
#include "companies/prints/company_card_report.h"

#include "platform/dbf/table.h"
#include "foundation/print/line_printer.h"
#include "companies/prints/company_print_fields.h"
#include "placement/prints/template_card_report.h"

namespace {

constexpr int kLoadedLines = 38;
constexpr int kBodyLines = 33;     // lines 1 to 33 at page rows 1 to 33
constexpr int kMemoHeadLine = 34;  // line 35, counted from 0
constexpr int kMemoLine = 35;
constexpr int kFootLines[] = {36, 37};

// SLM05 and SLM33 are left out because cardTokens adds them separately, one trimmed and the other
// cut to width.
const char* const kStoredFields[] = {"SLM01", "SLM04", "SLM07", "SLM12", "SLM13", "SLM18", "SLM21", "SLM22",
                                     "SLM23", "SLM27", "SLM28", "SLM29", "SLM31", "SLM32", "SLM34", "SLM35",
                                     "SLM36", "SLM40", "SLC06", "SLC08", "SLC09", "SLC12", "SLC13", "SLC16",
                                     "SLC17", "SLC18", "SLC19", "SLC41", "SLC42", "SLC43", "SLC44"};

}  // namespace

void TSLPrt21::Print(const QString& title) {
  printTemplateCards({.reportKey = kReportKey,
                      .table = DataSet,
                      .scopeChoosable = ScopeChoosable,
                      .fromStartOnly = FromStartOnly,
                      .tokens = [this] { return cardTokens(); },
                      .memoName = [this] { return QStringLiteral("SLC-") + companyNumber(*DataSet) + QStringLiteral(".TXT"); },
                      .loadedLines = kLoadedLines,
                      .layout = printCard},
                     title);
}

TemplateEntries TSLPrt21::cardTokens() const {
  TemplateEntries tokens{{QStringLiteral(".SLM05"), companyNumber(*DataSet), {}},
                         {QStringLiteral(".SLM33"), headOfficeDetail(*DataSet), {}}};
  for (const char* name : kStoredFields) {
    const QString field = QString::fromLatin1(name);
    tokens.append({u'.' + field, DataSet->text(field), {}});
  }
  return tokens;
}

void TSLPrt21::printCard(const CardPage& page) {
  TxPrtOn& prtOn = page.prtOn;
  for (int row = 1; row <= kBodyLines; ++row)
    prtOn.PrintLine(row, 1, xFillTemplate(page.lines[row - 1], page.tokens, false));
  // Everything after the body follows the last printed row. With 5 memo lines the heading is on
  // row 34, the memo on 35 to 39 and the foot on 40 and 41; without a memo the foot is on 34 and
  // 35.
  const auto next = [&prtOn](const QString& line) { prtOn.PrintLine(prtOn.CurrentRow() + 1, 1, line); };
  const QStringList memo = cardMemoLines(page.memoPath);
  if (!memo.isEmpty()) next(page.lines[kMemoHeadLine]);
  for (const QString& memoLine : memo) next(fillCardMemoLine(page.lines[kMemoLine], memoLine));
  for (const int line : kFootLines) next(page.lines[line]);
}
