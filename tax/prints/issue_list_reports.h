#pragma once

#include <QDate>
#include <QString>

// The issue lists of the tax-invoice book, each printed from its template
// of the sys folder through the list engine TxDBReport (printer, preview,
// text file or spreadsheet) over a SLTAX.DBF cursor of its own, narrowed to
// RowFilter:
//  TSLPrt51 (SLPRT#51) the documents of a period in the order RowOrder,
//           with the totals under the last;
//  TSLPrt52 (SLPRT#52) the documents by business number, numbered within
//           each company, with each company's subtotal and the grand total
//           and count;
//  TSLPrt53 (SLPRT#53) as TSLPrt51 with the item lines of each document.
// Page header lines 1 to 6 (".TITLE" centred in line 4's width, ".DATE",
// ".PG"), 8 rows kept free at each page foot, where ".FRCOMP" is the
// office's own trade name (OfficeName). Sums are whole won in 64 bits; an
// amount wider than its mask widens it (taxAmountText).
//
// The caller sets the fields, calls Print and frees the object. A missing
// template is told by the loader and nothing prints; an empty list still
// prints its header, closing and foot lines. Engine and printer failures
// throw Failure. User-interface thread only.

class TSLPrt51 {
 public:
  int PrintStartFlag = 0;  // 0: the dialog starts at "처음부터"
  int RowOrder = 1;        // the order of the book's cursor
  QString RowFilter;       // xBase condition on SLTAX.DBF
  QDate Today;             // ".DATE"; invalid: the clock's
  QString OfficeName;      // ".FRCOMP": the supplier's trade name of the book's settings

  void Print(const QString& title);
};

class TSLPrt52 {
 public:
  int PrintStartFlag = 0;
  QString RowFilter;
  QDate Today;
  QString OfficeName;

  void Print(const QString& title);
};

class TSLPrt53 {
 public:
  int PrintStartFlag = 0;
  int RowOrder = 1;
  QString RowFilter;
  QDate Today;
  QString OfficeName;

  void Print(const QString& title);
};
