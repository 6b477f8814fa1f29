/*
 * Checks the balances that statement form "1" prints beside their captions against a nine-digit
 * cell and returns the first problem found; any other form passes at once with an empty text.
 */
#include "tax/prints/print_cell_limits.h"

#include "foundation/routines/amount_limits.h"

#include "tax/invoices/tax_document.h"
#include "tax/invoices/tax_settings.h"

namespace {

constexpr qint64 kBalanceCell = 999'999'999;

QString balanceProblem(const QString& what, qint64 value) {
  return amountLimitProblem(QStringLiteral("%1(거래명세서 1번 양식)").arg(what), value, kBalanceCell);
}

}  // namespace

QString taxPrintCellProblem(const TaxDocument& document, const TSGSet& settings) {
  if (settings.SGS_GFORM.trimmed() != u"1") return QString();
  const QString mode = settings.SGS_GMISMODE.trimmed();
  if (mode == u"1" || mode == u"2")
    if (const QString problem = balanceProblem(QStringLiteral("이전미수"), document.amount(QStringLiteral("SLTAX16")));
        !problem.isEmpty())
      return problem;
  // Mode "2" ends empty here, its previous balance already checked.
  if (mode == u"1") return balanceProblem(QStringLiteral("결제잔액"), document.amount(QStringLiteral("SLTAX18")));
  return QString();
}
