/*
 * Describes the company duplicate list to DuplicateListDialog. Its columns come from
 * companySearch(), so a change to the quick search grid shows up here too.
 */
#include "companies/search/company_dupe_dialog.h"

#include "companies/search/company_search.h"
#include "placement/search/quick_search_ledgers.h"

namespace {

QList<dbf::GridColumn> companyDupeDialogGridColumns() {
  const QuickSearchLedger& search = companySearch();
  QList<dbf::GridColumn> columns;
  // Fields and titles are paired by index, so gridTitles must be at least as long as gridFields.
  for (qsizetype i = 0; i < search.gridFields.size(); ++i) columns.append({search.gridFields[i], search.gridTitles[i]});
  return columns;
}

DuplicateListSetup companyDuplicateList() {
  return {.open = xOpenSLC,
          .order = QStringLiteral("SLM05"),
          .filter = companyDuplicateFilter,
          .columns = companyDupeDialogGridColumns(),
          .layoutKey = QStringLiteral("CorpDupe"),
          .positionKey = QStringLiteral("SLCorpDupe")};
}

}  // namespace

TFormCorpDupe::TFormCorpDupe(QWidget* parent) : DuplicateListDialog(companyDuplicateList(), parent) {}
