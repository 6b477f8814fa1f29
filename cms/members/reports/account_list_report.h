#pragma once

#include "office/callbacks/record_callbacks.h"

#include <QDate>
#include <QString>

namespace dbf {
class Table;
}

// TSLPrt3U: the CMS account list of the member register ("CMS고객관리대장"),
// over the member rows the register narrowed, with each customer's
// telephone and address from the lookup hook.
//
// The template is "SLPRT#3U.TXT" (also the report key). Lines: header 1 to 7
// (".TITLE" centred in the width of line 4, ".DATE", ".PG"), separator 8
// filled with the row's tokens, a member on lines 9 and 10, under the last
// member lines 11 to 13, at a page break line 13, then line 14 on every
// page, all filled with ".SUM07" (the monthly amounts so far).
class TSLPrt3U {
 public:
  // The members (SLCMS.DBF), opened, ordered and filtered by the caller, at
  // the first row; not owned, left open.
  dbf::Table* Members = nullptr;
  LookupSeekerAddressCallback LookupAddress;  // may be empty
  bool ScopeChoosable = false;  // the print-job dialog offers the start row
  bool FromStartOnly = false;   // ... and preselects "처음부터"
  QDate Today;                  // ".DATE"; invalid: the clock's

  // Prints with the title. False, after the loader's message, when the
  // template is missing. Failures of the engine or the tables throw
  // Failure. User-interface thread only. REQUIRES: Members set.
  bool Print(const QString& title);
};
