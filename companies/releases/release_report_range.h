#pragma once

#include <QString>

// What the release report of one company prints: the range the user chose
// in the range dialog (TFormSLScope44), turned into the report's title and
// the filter the ledger sets while the report runs. The dates are used as
// typed, each reaching the filter only as a quoted literal
// (dbf::quoteLiteral), so no text typed can change what the filter does.
// Stateless and thread-safe, except that a literal no quote can hold
// throws Failure(InvalidArgument).

struct ReleaseReportRange {
  int kind = 0;    // 0 none, 1 one day, 2 one month, 3 a period
  QString first;   // the day "YYYY.MM.DD", the month "YYYY.MM" or the period's first day
  QString second;  // the period's last day
};

// "모델출고현황 ( " + the trimmed company name, then ", 일별:" + day,
// ", 월별:" + month or ", 기간별:" + first " ~ " last, then " )".
QString releaseReportTitle(const QString& companyName, const ReleaseReportRange& range);

// The company's releases, "( SLMODEL07 = "<dealer code>")" (see
// release_records.h), narrowed by range: the day equal to SLMODEL03, the
// month equal to its first seven characters, or SLMODEL03 between the two
// days, both included. Kind 0 gives the company's filter alone.
QString releaseReportFilter(const QString& companyNumber, const ReleaseReportRange& range);
