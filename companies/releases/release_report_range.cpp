/*
 * Builds the report's title and its filter from one range. Both switch on the same kind, so a new
 * kind needs a case in each, or the heading and the printed rows disagree.
 */
#include "companies/releases/release_report_range.h"

#include "platform/dbf/expression.h"
#include "companies/releases/release_records.h"

QString releaseReportTitle(const QString& companyName, const ReleaseReportRange& range) {
  QString title = QStringLiteral("모델출고현황 ( ") + companyName.trimmed();
  switch (range.kind) {
    case 1: title += QStringLiteral(", 일별:") + range.first; break;
    case 2: title += QStringLiteral(", 월별:") + range.first; break;
    case 3: title += QStringLiteral(", 기간별:") + range.first + QStringLiteral(" ~ ") + range.second; break;
    default: break;
  }
  return title + QStringLiteral(" )");
}

QString releaseReportFilter(const QString& companyNumber, const ReleaseReportRange& range) {
  const QString company = QStringLiteral("( ") + releaseCompanyFilter(companyNumber) + QStringLiteral(")");
  switch (range.kind) {
    case 1:
      return company + QStringLiteral(" .and. ( SLMODEL03 = ") + dbf::quoteLiteral(range.first) + QStringLiteral(" )");
    case 2:
      // A date of "2024.05.17" yields "2024.05", which equals the month text.
      return company + QStringLiteral(" .and. ( substr(SLMODEL03,1,7) = ") + dbf::quoteLiteral(range.first) +
             QStringLiteral(" )");
    case 3:
      // The comparison is textual and follows the calendar only for zero-padded dates:
      // "2024.05.09" sorts before "2024.12.31", but "2024.5.9" sorts after it.
      return company + QStringLiteral(" .and. ( SLMODEL03 >= ") + dbf::quoteLiteral(range.first) +
             QStringLiteral(" .and. SLMODEL03 <= ") + dbf::quoteLiteral(range.second) + QStringLiteral(" )");
    default:
      return company;
  }
}
