#pragma once

#include "foundation/print/print_templates.h"

#include <QDate>
#include <QString>

namespace dbf {
class Table;
}

// TiKPrt3A: the job-seeker register ("구직자 관리대장"), the template
// "IKPRT#A1" of the data folder's "sys" folder (its first 20 lines) filled
// through the list engine TxDBReport, landscape: lines 1 to 7 the page
// header (".HEAD" the title centred in the width of line 4, ".DATE", ".PG"),
// line 8 a separator printed before every row but the first on a page,
// lines 9 and 10 one job seeker (rowTokens()), and under the last row of
// each page line 11 and the closing line 12, both with ".xxxxx" blanked;
// 12 rows are kept free for them. Each job seeker is one spreadsheet row.
//
// The caller creates it, sets DataSet and ScopeChoosable, calls
// PrintRegister and frees it. A missing template is told by the template
// loader and prints nothing; failures of the engine, the printer or I/O
// throw Failure. User-interface thread only.
class TiKPrt3A {
 public:
  static inline const QString kReportKey = QStringLiteral("IKPRT#A1");

  dbf::Table* DataSet = nullptr;  // filtered and ordered by the caller; not owned
  bool ScopeChoosable = false;
  QDate Today;  // the date of ".DATE"; invalid: the clock's

  // The data set's cursor is put back on its row afterwards.
  void PrintRegister(const QString& title);

  // The 40 (token, value, caption) entries of the current row, numbered
  // rowNumber (".SEQ", right-justified in 4), in the order they fill a line
  // and make the spreadsheet's columns.
  TemplateEntries rowTokens(int rowNumber) const;
};

// The register screen's print: a TiKPrt3A over dataSet titled "구직자
// 관리대장". formKey, title, the unnamed text and selectionActive are the
// screen's, kept for its call and not used.
void PrintSeekerRegister(const QString& formKey, const QString& title, const QString& unused, bool scopeChoosable,
                         bool selectionActive, dbf::Table& dataSet);
