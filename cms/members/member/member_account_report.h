#pragma once

#include <QDate>
#include <QString>

// TSLPrt61: the account sheet of one CMS member ("자동이체CMS"): a page
// header with the member's contract, collection method and account (bank
// account, virtual account or card, numbers masked), then the member's
// events in billing-month order.
//
// The template is "SLPRT#61" of the "sys" folder (also the report key).
// Lines: header 1 to 16 (".DATE", ".PG" and the member's tokens), line 16
// also the separator between two events on a page, an event on line 17,
// the page foot on lines 18 and 19.
class TSLPrt61 {
 public:
  int Mode = 0;                // 0: the print-job dialog preselects "처음부터"
  QString CustomerNo;          // SLCMS01
  bool AmountsOnly = false;    // events without an amount are left out
  bool CompletedOnly = false;  // only paid events ("11", "12")
  QDate Today;                 // ".DATE"; invalid: the clock's

  // Prints the sheet. False, after the loader's message, when the template
  // is missing. A customer without a member row prints an empty header and
  // its events. Failures of the engine or the tables throw Failure.
  // User-interface thread only.
  bool Print();
};
