/*
 * Prints job-seeker cards by giving the card engine two callbacks, one for the row's tokens and
 * one for its memo file name. Both read DataSet's current row when called, so DataSet must be set
 * first.
 */
#include "placement/prints/seeker_card_report.h"

#include "platform/dbf/table.h"
#include "placement/prints/template_card_report.h"
#include "foundation/routines/date_routines.h"

namespace {

// Builds the field names from inclusive number ranges; numbers left out, such as 15, get no token.
// Padding to two digits turns 2 into "ILM02".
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
  printTemplateCards({.reportKey = kReportKey,
                      .table = DataSet,
                      .scopeChoosable = ScopeChoosable,
                      .fromStartOnly = FromStartOnly,
                      .tokens = [this] { return cardTokens(); },
                      .memoName = [this] { return QStringLiteral("ILM-") + DataSet->text(u"ILM01").trimmed() + QStringLiteral(".TXT"); }},
                     title);
}

TemplateEntries TIKPrt3C::cardTokens() const {
  // The names are the same for every card, so they are built once, at the first call.
  static const QStringList fields = cardFields();
  TemplateEntries tokens{{QStringLiteral(".ILM01"), DataSet->text(u"ILM01").trimmed(), {}}};
  for (const QString& field : fields) tokens.append({u'.' + field, DataSet->text(field), {}});
  tokens.append({QStringLiteral(".DATE"), xDateToStr(Today.isValid() ? Today : QDate::currentDate()), {}});
  return tokens;
}
