/*
 * Turns the chosen range, item and note into a printed title and a row filter. Both grow side by
 * side in one switch over the mode, so the title names the same dates the filter selects. The item
 * and note conditions are added afterwards and narrow the rows without appearing in the title.
 */
#include "companies/transactions/statement_query.h"

#include "platform/dbf/expression.h"
#include "foundation/routines/text_routines.h"

namespace {

constexpr int kItemWidth = 52;  // SLLST03

QString literal(const QString& text) { return dbf::quoteLiteral(text); }

}  // namespace

QString statementBaseExpression(const QString& ownerKey) {
  return QStringLiteral("( SLLST01 = %1 )").arg(literal(ownerKey));
}

std::optional<StatementQuery> statementQuery(const QString& ownerName, const QString& ownerKey,
                                             const StatementScope& scope) {
  QString title = QStringLiteral("거래내역서 ( ") + ownerName.trimmed();
  QString expression = statementBaseExpression(ownerKey);
  switch (scope.mode) {
    case 1:
      title += QStringLiteral(", 일별:") + scope.dateFrom;
      expression += QStringLiteral(" .and. ( SLLST02 = %1 )").arg(literal(scope.dateFrom));
      break;
    case 2:
      title += QStringLiteral(", 월별:") + scope.dateFrom;
      // Cuts the row's date to its first seven characters: "2024.03.15" becomes "2024.03", the
      // form dateFrom must have in this mode.
      expression += QStringLiteral(" .and. ( substr(SLLST02,1,7) = %1 )").arg(literal(scope.dateFrom));
      break;
    case 3:
      title += QStringLiteral(", 기간별:") + scope.dateFrom + QStringLiteral(" ~ ") + scope.dateTo;
      // Dates compare as text here, which follows the calendar because year, month and day stand
      // in that order with leading zeros; both end days are included.
      expression += QStringLiteral(" .and. ( SLLST02 >= %1 .and. SLLST02 <= %2 )")
                        .arg(literal(scope.dateFrom), literal(scope.dateTo));
      break;
    case 4:
      break;
    default:
      return std::nullopt;
  }
  title += QStringLiteral(" )");
  if (!xIsBlank(scope.itemText))
    expression += QStringLiteral(" .and. ( SLLST03 = %1 )").arg(literal(xPadRight(scope.itemText, kItemWidth)));
  if (!xIsBlank(scope.noteText))
    expression += QStringLiteral(" .and. ( %1 $ SLLST09 )").arg(literal(scope.noteText.trimmed()));
  return StatementQuery{title, expression};
}
