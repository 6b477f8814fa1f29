/*
 * Runs the shared quick search dialog on the company description and trims the chosen name.
 */
#include "companies/search/company_seek_dialog.h"

#include "companies/search/company_search.h"

TFormCorpSeek::TFormCorpSeek(QWidget* parent) : QuickSearchDialog(companySearch(), parent) {}

void TFormCorpSeek::done(int result) {
  // The base class finishes first, and ResultName is read after it; a cancel leaves FoundName as
  // it was.
  QuickSearchDialog::done(result);
  if (result == Accepted) FoundName = ResultName.trimmed();
}
