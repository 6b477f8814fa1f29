#pragma once

#include <QDate>
#include <QString>

namespace dbf {
class Table;
}

// TIKPrt3E: the consultation card of one owner ("상담카드"), the template
// "IKPRT#E01" of the data folder's "sys" folder filled through the list
// engine TxDBReport with the rows of the history list's data set, in its
// number order, from the scope chosen in the print-job dialog.
//
// Template lines 1 to 6 are the page header (".TITLE" the title centred in
// the width of line 4, ".DATE" today, ".PG" the page number, ".NAME",
// ".TELE", ".PART" the owner's name, telephone and kind of work), printed
// at rows 1 to 6 of every page; lines 7 to 14 are one consultation
// (".ILH01", ".ILH03" ... ".ILH07", ".ILH21" to ".ILH23" as stored), which
// is also one row of the spreadsheet target; 9 rows are kept free at the
// bottom of a page. There is no footer.
//
// The caller creates it, sets the fields, calls Print and frees it.
// User-interface thread only.
class TIKPrt3E {
 public:
  static inline const QString kReportKey = QStringLiteral("IKPRT#E01");

  dbf::Table* Table = nullptr;  // the history list's data set; not owned
  int ScopeMode = 0;            // 1: the user chooses where the print starts
  QString OwnerName;
  QString OwnerPhone;
  QString OwnerPart;
  QDate Today;  // the date of ".DATE"; invalid: the clock's

  // Prints under title. A missing template is told by the template loader
  // and prints nothing. Failures of the engine, the printer or I/O throw
  // Failure. REQUIRES: Table is open.
  void Print(const QString& title);
};
