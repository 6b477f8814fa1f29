/*
 * Loads a card template once, then lets the card engine call back for each record it prints. The
 * callback gathers the current row's tokens and memo path and passes them, with the shared
 * template lines, to the layout; printLedgerCard stands in when the caller supplies none.
 */
#include "placement/prints/template_card_report.h"

#include "foundation/print/report_engine_card.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/records/record_files.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/settings.h"

namespace {

constexpr int kPrintedLines = 40;  // of the ledgers' card, the first 40 lines print
constexpr int kMemoWidth = 76;     // bytes of a memo line on a card

const QString kMemoToken = QStringLiteral(".MEMO");

void printLedgerCard(const CardPage& page) {
  for (int lineNo = 1; lineNo <= kPrintedLines && lineNo <= page.lines.size(); ++lineNo) {
    const QString& line = page.lines[lineNo - 1];
    if (line.contains(QStringLiteral(".EOF"))) return;
    if (line.contains(kMemoToken)) {
      // Memo lines follow the last printed row, not their template line number: with row 19
      // printed last, a three-line memo takes rows 20 to 22.
      for (const QString& memoLine : cardMemoLines(page.memoPath))
        page.prtOn.PrintLine(page.prtOn.CurrentRow() + 1, 1, fillCardMemoLine(line, memoLine));
    } else {
      page.prtOn.PrintLine(lineNo, 1, xFillTemplate(line, page.tokens, false));
    }
  }
}

}  // namespace

bool printTemplateCards(const TemplateCard& card, const QString& title) {
  const QString dataFolder = xDataPath();
  QStringList lines;
  if (!xLoadPrintForm(xPrintFormFile(card.reportKey + QStringLiteral(".txt")), lines, card.loadedLines - 1))
    return false;
  TxDBReport2 engine;
  engine.Title = title;
  engine.ReportKey = card.reportKey;
  engine.Table = card.table;
  engine.ScopeChoosable = card.scopeChoosable;
  engine.FromStartOnly = card.fromStartOnly;
  const QString memoFolder = dataFolder + QStringLiteral("/MEMO/");
  // Both branches yield a temporary, which this reference keeps alive until the function returns,
  // so the callback can use it throughout Run.
  const CardLayout& layout = card.layout ? card.layout : CardLayout(printLedgerCard);
  engine.OnCard = [&] {
    // CardPage only refers to these tokens, so a layout must not keep the page after it returns.
    const TemplateEntries tokens = card.tokens();
    layout({*engine.PrtOn, lines, tokens, memoFolder + card.memoName()});
  };
  engine.Run();
  return true;
}

QStringList cardMemoLines(const QString& path) {
  QStringList lines;
  xLoadList(lines, path);  // a missing file leaves none
  return lines;
}

QString fillCardMemoLine(const QString& templateLine, const QString& memoLine) {
  // xPadRight serves to cut here; a line of 76 bytes or fewer goes on unpadded.
  const QString cut = xByteLen(memoLine) > kMemoWidth ? xPadRight(memoLine, kMemoWidth) : memoLine;
  return xFillTemplate(templateLine, {{kMemoToken, cut, {}}}, false);
}
