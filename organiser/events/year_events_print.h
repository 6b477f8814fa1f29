#pragma once

#include <QDate>
#include <QString>

namespace dbf {
class Table;
}

// TSLPrt31: the annual events list ("연중행사내역 ") from template
// SLPRT#31 (ten lines: page header 1-6 with ".HEAD", ".DATE" and ".PG",
// separator 7, the row 8, page footer 9-10), one row per event of DataSet
// (SLMS.DBF as the screen filters and orders it), from the first or the
// current row as chosen in the print-job dialog. The calendar mark prints
// " 양" for "양" and "*음" for anything else. DataSet keeps its row. Returns
// false, after the loader's message, when the template is missing;
// failures throw Failure. User-interface thread only.
class TSLPrt31 {
 public:
  dbf::Table* DataSet = nullptr;
  bool ScopeFlag = true;
  QDate Today;

  bool Print(const QString& title);
};
