#pragma once

#include "office/callbacks/record_callbacks.h"

#include <QDate>
#include <QString>

namespace dbf {
class Table;
}

// TSLPrt3H: the monthly collection report of the billing's collection
// screen, over the rows of one month's bill file, with each bill's member
// (SLCMS.DBF, found by one seek on SLCMS01) and the customer's address
// from the lookup hook.
//
// The template is "SLPRT#H1" to "SLPRT#H4" by RFORM, landscape for the last
// two, and the title and separators come from the collection settings
// (cms_report_settings.h). Lines: header 1 to 7 (".TITLE" centred in the
// width of line 4 less 4, ".DATE", ".PG"), separator 8 as it stands, a bill
// on lines 9 and 10, under the last bill lines 11 to 14, at a page break
// line 14, then line 15 on every page; all but the header and separator
// filled with the totals ".Tot13", ".Tot07", ".Tot96", ".TotYes" (due of
// bills in state "11" or "12") and ".TotNo" (due of the others), which sum
// the printed bills only.
//
// Before the print-job dialog the range dialog TFormSLScope05 narrows the
// bills to a person in charge (mode "2") or a customer class (mode "3"); an
// empty person or class takes every bill, and a bill outside the range
// takes no number. Cancelling it prints nothing.
class TSLPrt3H {
 public:
  // The month's bills, opened by the caller in its order and filter, at
  // the first row; not owned, left open.
  dbf::Table* Bills = nullptr;
  // Fills the telephone, mobile and address tokens; may be empty.
  LookupSeekerAddressCallback LookupAddress;
  bool ScopeChoosable = false;  // the print-job dialog offers the start row
  QDate Today;                  // ".DATE"; invalid: the clock's

  // Prints under the print-job title title. False when nothing was printed
  // because the template is missing (told by the loader) or the range was
  // cancelled. Failures of the engine or the tables throw Failure.
  // User-interface thread only. REQUIRES: Bills set.
  bool Print(const QString& title);
};
