#pragma once

#include <QString>
#include <QStringList>

namespace dbf {
class Table;
}
class TxDBReport;

// TIKPrt02: the counsellor list, filled from the data folder's template
// "sys/IKPRT#02.txt" and run on the list engine (TxDBReport) under the
// report key "IKPRT#02". Rows follow the table's current order and the
// scope chosen in the print-job dialog. Each counsellor fills template
// lines 9 and 10 and is one row of the spreadsheet target.
//
// Template lines: 1 to 7 the page head (".HEAD" the title centred in the
// width of line 4, ".DATE" today, ".PG" the page number), 8 the column
// titles (printed above the first row of each page), 9 and 10 the rows
// (".SEQ", ".ILN01" ... ".ILN46"), 11 and 12 the page foot.
//
// The table is not owned and must stay open while Print runs; Print moves
// its cursor. User-interface thread only.
class TIKPrt02 {
 public:
  explicit TIKPrt02(dbf::Table& table) : m_table(table) {}
  TIKPrt02(const TIKPrt02&) = delete;
  TIKPrt02& operator=(const TIKPrt02&) = delete;

  // Prints the list under title. False, after the template routine's
  // message, when the template is missing; true once the engine has run.
  // Failures of the engine, the template or the output throw Failure.
  bool Print(const QString& title);

 private:
  void header();
  void detail();
  void footer();
  void line(const QString& text);

  dbf::Table& m_table;
  QStringList m_lines;
  QString m_title;
  TxDBReport* m_engine = nullptr;
  int m_page = 0;
  int m_row = 0;
  bool m_columnLineDue = false;
};
