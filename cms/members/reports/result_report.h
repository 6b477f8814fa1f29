#pragma once

#include "office/callbacks/record_callbacks.h"

#include <QDate>
#include <QString>

// TSLPrt3B: the report of one auto-transfer withdrawal batch, over its
// result file DOCPAY/p<yyyymmdd>.DBF (created empty when missing) in
// customer order, with each row's member from SLCMS.DBF (one seek on
// SLCMS01) and the customer's details from the lookup hook.
//
// The template ("SLPRT#B1", one line a row, or "SLPRT#B2", two lines), the
// title and the separators come from the report settings
// (cms_report_settings.h). Lines of "SLPRT#B1" ("SLPRT#B2"): header 1 to 6
// (1 to 7) with ".TITLE" centred in the width of line 4 less 4, ".DATE" and
// ".PG"; separator 7 (8) as it stands; the row 8 (9 and 10); under the last
// row 9 to 12 (11 to 14), at a page break 12 (14), then 13 (15) on every
// page, filled with ".sumYES" and ".sumNOT": the total and the count of the
// printed rows that did not fail and of those that failed ("15").
class TSLPrt3B {
 public:
  QString BatchDate;   // "YYYY.MM.DD"
  QString ListFilter;  // "SP" all but cancelled, "CP" succeeded, "EP" failed, "PP" cancelled; else every row
  int PrintStartFlag = 1;  // 0: the print-job dialog preselects "처음부터"
  LookupSeekerAddressCallback LookupAddress;  // may be empty
  QDate Today;  // ".DATE"; invalid: the clock's

  // Prints with the title made from suffix ("( 2024.05.20 )"), which is
  // also the print job's title. False, after the loader's message, when the
  // template is missing. Failures of the engine or the tables throw
  // Failure. User-interface thread only.
  bool Print(const QString& suffix);
};
