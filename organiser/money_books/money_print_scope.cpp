/*
 * Turns a chosen print scope into the heading of the printout and the expression that selects its
 * rows. Both functions switch on kind and treat whatever is neither Day nor Month as a period,
 * Cancelled included, so a caller has to drop a cancelled scope beforehand.
 */
#include "organiser/money_books/money_print_scope.h"

#include "platform/dbf/expression.h"

QString moneyPrintTitle(const QString& bookWord, const MoneyPrintScope& scope) {
  switch (scope.kind) {
    case MoneyPrintScope::Day:
      return QStringLiteral("일별 ") + bookWord + QStringLiteral(" ( ") + scope.from + QStringLiteral(" )");
    case MoneyPrintScope::Month:
      return QStringLiteral("월별 ") + bookWord + QStringLiteral(" ( ") + scope.from + QStringLiteral(" )");
    default:
      return QStringLiteral("기간별 ") + bookWord + QStringLiteral(" ( ") + scope.from + QStringLiteral(" ~ ") +
             scope.to + QStringLiteral(" )");
  }
}

QString moneyPrintFilter(const MoneyPrintScope& scope, const QString& filterKey) {
  QString filter;
  switch (scope.kind) {
    case MoneyPrintScope::Day:
      filter = QStringLiteral("SLB01 = ") + dbf::quoteLiteral(scope.from);
      break;
    case MoneyPrintScope::Month:
      // substr counts from 1, so the first seven characters of "2024.03.15" give "2024.03", the
      // form from has for a month.
      filter = QStringLiteral("substr(SLB01,1,7) = ") + dbf::quoteLiteral(scope.from);
      break;
    default:
      // Comparing as text follows the calendar because the dates are zero-padded with the year
      // first.
      filter = QStringLiteral("SLB01 >= ") + dbf::quoteLiteral(scope.from) + QStringLiteral(" .and. SLB01 <= ") +
               dbf::quoteLiteral(scope.to);
  }
  // Trimming only decides whether the condition is added; the value itself is compared as given,
  // spaces included.
  if (!scope.item.trimmed().isEmpty()) filter += QStringLiteral(" .and. SLB02 = ") + dbf::quoteLiteral(scope.item);
  if (!filterKey.trimmed().isEmpty()) filter += QStringLiteral(" .and. SLB03 = ") + dbf::quoteLiteral(filterKey);
  return filter;
}
