#include "prints/template_card_report.h"

#include "fs/path_case.h"
#include "print/report_engine_card.h"
#include "records/record_files.h"
#include "routines/text_routines.h"
#include "settings/settings.h"

namespace {

constexpr int kHighestLine = 44;   // the template's first 45 lines are loaded
constexpr int kPrintedLines = 40;  // of which a card prints the first 40
constexpr int kMemoWidth = 76;     // bytes of a memo line on the card

const QString kMemoToken = QStringLiteral(".MEMO");

void printMemo(TxPrtOn& prtOn, const QString& line, const QString& memoPath) {
  QStringList memo;
  if (!xLoadList(memo, fs::resolveCase(memoPath))) return;
  for (const QString& memoLine : memo) {
    const QString cut = xByteLen(memoLine) > kMemoWidth ? xPadRight(memoLine, kMemoWidth) : memoLine;
    prtOn.PrintLine(prtOn.CurrentRow() + 1, 1, xFillTemplate(line, {{kMemoToken, cut, {}}}, false));
  }
}

void printCard(TxPrtOn& prtOn, const QStringList& lines, const TemplateCard& card, const QString& memoFolder) {
  const TemplateEntries tokens = card.tokens();
  for (int lineNo = 1; lineNo <= kPrintedLines && lineNo <= lines.size(); ++lineNo) {
    const QString& line = lines[lineNo - 1];
    if (line.contains(QStringLiteral(".EOF"))) return;
    if (line.contains(kMemoToken))
      printMemo(prtOn, line, memoFolder + card.memoName());
    else
      prtOn.PrintLine(lineNo, 1, xFillTemplate(line, tokens, false));
  }
}

}  // namespace

bool printTemplateCards(const TemplateCard& card, const QString& title) {
  const QString dataFolder = xDataPath();
  QStringList lines;
  if (!xLoadPrintForm(dataFolder + QStringLiteral("/sys/") + card.reportKey + QStringLiteral(".txt"), lines,
                      kHighestLine))
    return false;
  TxDBReport2 engine;
  engine.Title = title;
  engine.ReportKey = card.reportKey;
  engine.Table = card.table;
  engine.ScopeChoosable = card.scopeChoosable;
  engine.FromStartOnly = card.fromStartOnly;
  const QString memoFolder = dataFolder + QStringLiteral("/MEMO/");
  engine.OnCard = [&] { printCard(*engine.PrtOn, lines, card, memoFolder); };
  engine.Run();
  return true;
}
