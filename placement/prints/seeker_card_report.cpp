#include "prints/seeker_card_report.h"

#include "dbf/table.h"
#include "fs/path_case.h"
#include "print/report_engine_card.h"
#include "records/record_files.h"
#include "routines/date_routines.h"
#include "routines/text_routines.h"
#include "settings/settings.h"

#include <QScopedValueRollback>

namespace {

constexpr int kHighestLine = 44;    // the template's first 45 lines are loaded
constexpr int kPrintedLines = 40;   // of which a card prints the first 40
constexpr int kMemoWidth = 76;      // bytes of a memo line on the card

QStringList cardFields() {
  QStringList fields;
  const auto add = [&](int from, int to) {
    for (int number = from; number <= to; ++number) fields << QStringLiteral("ILM%1").arg(number, 2, 10, QChar(u'0'));
  };
  add(2, 14);
  add(16, 17);
  add(20, 25);
  add(30, 31);
  add(40, 51);
  fields << QStringLiteral("SLM18");
  return fields;
}

}  // namespace

void TIKPrt3C::Print(const QString& title) {
  m_dataFolder = xDataPath();
  if (!xLoadPrintForm(m_dataFolder + QStringLiteral("/sys/") + kReportKey + QStringLiteral(".txt"), m_lines,
                      kHighestLine))
    return;
  TxDBReport2 engine;
  engine.Title = title;
  engine.ReportKey = kReportKey;
  engine.Table = DataSet;
  engine.ScopeChoosable = ScopeChoosable;
  engine.FromStartOnly = FromStartOnly;
  engine.OnCard = [this] { FillCardLine(); };
  const QScopedValueRollback running(m_engine, &engine);
  engine.Run();
}

TemplateEntries TIKPrt3C::cardTokens() const {
  static const QStringList fields = cardFields();
  TemplateEntries tokens{{QStringLiteral(".ILM01"), DataSet->text(u"ILM01").trimmed(), {}}};
  for (const QString& field : fields) tokens.append({u'.' + field, DataSet->text(field), {}});
  tokens.append({QStringLiteral(".DATE"), xDateToStr(Today.isValid() ? Today : QDate::currentDate()), {}});
  return tokens;
}

void TIKPrt3C::FillCardLine() {
  const TemplateEntries tokens = cardTokens();
  const QString code = tokens.first().Value;
  for (int lineNo = 1; lineNo <= kPrintedLines && lineNo <= m_lines.size(); ++lineNo) {
    const QString& line = m_lines[lineNo - 1];
    if (line.contains(QStringLiteral(".EOF"))) return;
    if (line.contains(QStringLiteral(".MEMO")))
      printMemo(line, code);
    else
      m_engine->PrtOn->PrintLine(lineNo, 1, xFillTemplate(line, tokens, false));
  }
}

void TIKPrt3C::printMemo(const QString& line, const QString& code) {
  QStringList memo;
  if (!xLoadList(memo, fs::resolveCase(m_dataFolder + QStringLiteral("/MEMO/ILM-") + code + QStringLiteral(".TXT"))))
    return;
  TxPrtOn& prtOn = *m_engine->PrtOn;
  for (const QString& memoLine : memo) {
    const QString cut = xByteLen(memoLine) > kMemoWidth ? xPadRight(memoLine, kMemoWidth) : memoLine;
    prtOn.PrintLine(prtOn.CurrentRow() + 1, 1, xFillTemplate(line, {{QStringLiteral(".MEMO"), cut, {}}}, false));
  }
}
