#pragma once

#include <QDate>
#include <QString>

// The book's two list reports, each over its own dataset of SLECASH.DBF
// narrowed by Condition (cash_receipt_lists.h), printed through the list
// engine from the data folder's templates (the program's own when it has
// none). The caller sets the inputs and calls Print with the title; Print
// returns false, after the loader's message, when the template is missing.
// Failures of the engine or the tables throw Failure. User-interface thread
// only.

// TSLPrt54: the period list, "SLPRT#54" (15 lines: header 1 to 6,
// separator 7, row 8, closing totals 9 and 10, page foot 11 and 12), in the
// book's order.
class TSLPrt54 {
 public:
  int Order = 1;
  QString Condition;
  QDate Today;  // ".DATE"; invalid: the clock's

  bool Print(const QString& title);
};

// TSLPrt55: the per-customer list, "SLPRT#55" (22 lines: header 1 to 6,
// separator 7, row 8, a customer's subtotal 9 to 11, closing 9 to 12, page
// foot 13 and 14), in identification-number order; a customer's later
// rows leave the number out.
class TSLPrt55 {
 public:
  QString Condition;
  QDate Today;

  bool Print(const QString& title);
};
