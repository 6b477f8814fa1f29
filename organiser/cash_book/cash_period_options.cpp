/*
 * Keeps the period dialog's choices in the settings between uses and turns a filter box's text
 * into the filter the print takes. Reading falls back to a default key by key, so a partly filled
 * section still gives a full set.
 */
#include "organiser/cash_book/cash_period_options.h"

#include "foundation/settings/settings.h"

namespace {

const QString kSection = QStringLiteral("SLScope93");

// A key not yet written counts as on; of the written values only an exact "Y" does.
bool flag(const QString& key) { return xIniRead(kSection, key, QStringLiteral("Y")) == u"Y"; }

QString yesNo(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

}  // namespace

CashScopeMemory readCashScopeMemory() {
  CashScopeMemory memory;
  memory.noItemTotals = flag(QStringLiteral("NOSLB02"));
  memory.noRemarkTotals = flag(QStringLiteral("NOSLB03"));
  memory.noBalance = flag(QStringLiteral("NOSLB13"));
  const QString vat = xIniRead(kSection, QStringLiteral("BUGA"), QStringLiteral("1"));
  // Nothing stored gives "1", but a stored "7" gives "3".
  memory.vat = vat == u"1" || vat == u"2" ? vat : QStringLiteral("3");
  memory.itemBox = xIniRead(kSection, QStringLiteral("SCOPE02"), QStringLiteral("_"));
  memory.remarkBox = xIniRead(kSection, QStringLiteral("SCOPE03"), QStringLiteral("_"));
  return memory;
}

void writeCashScopeMemory(const CashScopeMemory& memory) {
  xIniWrite(kSection, QStringLiteral("NOSLB02"), yesNo(memory.noItemTotals));
  xIniWrite(kSection, QStringLiteral("NOSLB03"), yesNo(memory.noRemarkTotals));
  xIniWrite(kSection, QStringLiteral("NOSLB13"), yesNo(memory.noBalance));
  xIniWrite(kSection, QStringLiteral("BUGA"), memory.vat);
  xIniWrite(kSection, QStringLiteral("SCOPE02"), memory.itemBox);
  xIniWrite(kSection, QStringLiteral("SCOPE03"), memory.remarkBox);
}

QString cashScopeFilter(const QString& box) {
  const QString trimmed = box.trimmed();
  // The text goes back untrimmed; TSLPrt91 trims both it and the entry's text when it compares
  // them.
  return trimmed == u"_" ? QString() : box;
}
