/*
 * Turns the choices of the range dialogs into xBase conditions, and for the reports a title as
 * well. taxReportFilter starts from the date condition and appends company and issue clauses;
 * taxRangeCondition starts from a fixed issue-kind clause and appends date and send clauses. Typed
 * text passes through quoted before it enters a condition.
 */
#include "tax/invoices/tax_book_conditions.h"

#include "foundation/routines/text_routines.h"
#include "platform/dbf/expression.h"

namespace {

constexpr int kTradeNameWidth = 26;    // SLTAX05
constexpr int kBusinessNoWidth = 12;   // SLTAX04

QString quoted(const QString& text) { return dbf::quoteLiteral(text); }

// The condition of the issue date: one day, one month, or a period with
// both ends included.
QString dateCondition(const TaxDateScope& dates) {
  switch (dates.mode) {
    case 1: return QStringLiteral("SLTAX02 = ") + quoted(dates.from);
    case 2:
      // Dates compare as text, so "2024.03" takes all between "2024.03.00" and "2024.03.32",
      // whatever the month's length.
      return QStringLiteral("( SLTAX02 > %1 ) .and. ( SLTAX02 < %2 )")
          .arg(quoted(dates.from + QStringLiteral(".00")), quoted(dates.from + QStringLiteral(".32")));
    case 3:
      return QStringLiteral("( SLTAX02 >= %1 ) .and. ( SLTAX02 <= %2 )").arg(quoted(dates.from), quoted(dates.to));
    default: return QString();
  }
}

QString titleDates(const TaxDateScope& dates) {
  switch (dates.mode) {
    case 1: return QStringLiteral("일별: ") + dates.from;
    case 2: return QStringLiteral("월별: ") + dates.from;
    default: return QStringLiteral("기간: ") + dates.from + QStringLiteral(" ~ ") + dates.to;
  }
}

}  // namespace

TaxReportFilter taxReportFilter(const TaxReportScope& scope, bool byCompany) {
  TaxReportFilter result;
  result.title = (byCompany ? QStringLiteral("업체별 세금계산서 발행내역 ( ") : QStringLiteral("기간별 발행내역서 ( ")) +
                 titleDates(scope.dates) + QStringLiteral(" )");
  // The clauses below begin with .and., so this part must not be empty: the date mode has to be 1
  // to 3.
  result.filter = dateCondition(scope.dates);
  // A blank company text means no company clause, even when a company mode is chosen.
  if (!xIsBlank(scope.companyText) && (scope.companyMode == 2 || scope.companyMode == 3)) {
    const bool byName = scope.companyMode == 2;
    // Padding to the field's full width keeps a short name from matching longer ones that begin
    // with it.
    const QString padded = xPadRight(scope.companyText, byName ? kTradeNameWidth : kBusinessNoWidth);
    result.filter += QStringLiteral(" .and. ( %1 = %2 )")
                         .arg(byName ? QStringLiteral("SLTAX05") : QStringLiteral("SLTAX04"), quoted(padded));
  }
  if (!byCompany && scope.issueScope == 2) result.filter += QStringLiteral(" .and. ( SLTAX21 = \"제외\" )");
  if (!byCompany && scope.issueScope == 3) result.filter += QStringLiteral(" .and. ( SLTAX21 <> \"제외\" )");
  return result;
}

QString taxRangeCondition(const TaxDateScope& dates, int sendScope) {
  // This clause is always there, so the others can be appended with .and. and a range without
  // dates is still a valid condition.
  QString condition = QStringLiteral("( SLTAX21 <> \"제외\" )");
  switch (dates.mode) {
    case 1: condition += QStringLiteral(" .and. ( SLTAX02 = %1 )").arg(quoted(dates.from)); break;
    case 2: condition += QStringLiteral(" .and. ( substr(SLTAX02,1,7) = %1 )").arg(quoted(dates.from)); break;
    case 3:
      condition +=
          QStringLiteral(" .and. ( SLTAX02 >= %1 .and. SLTAX02 <= %2 )").arg(quoted(dates.from), quoted(dates.to));
      break;
    default: break;
  }
  // "Not yet sent" has to differ from both states, hence .and. here and .or. in its opposite
  // below.
  if (sendScope == 2) condition += QStringLiteral(" .and. ( SLTAX29 <> \"연동완료\" .and. SLTAX29 <> \"발행완료\" )");
  if (sendScope == 3) condition += QStringLiteral(" .and. ( SLTAX29 = \"연동완료\" .or. SLTAX29 = \"발행완료\" )");
  return condition;
}
