#pragma once

#include "foundation/print/print_templates.h"

#include <QDate>
#include <QString>

namespace dbf {
class Table;
}

// The transaction statement ("거래내역서") of one company: the rows of a
// dataset printed through one of five templates of the data folder's
// "sys" folder (SLPRT#R0 to SLPRT#R4, chosen in this PC's SLLST.INI)
// through the list report engine, to the printer, the preview, a text file
// or a spreadsheet.
//
// A template has 12 lines: the page head (1-6; ".DATE", ".TITLE" centred
// in the width of line 4, ".PG"), the separator (7) before every row of a
// page but its first, the row (8), the closing block (9-10) once under the
// last row, and the page foot (11-12) on every page. The page foot and the
// closing block carry running totals over every row printed so far
// (".SUM04" ...), the last row's balance (".SUM07") and, at the end, the
// closing line (".LINE") when it is switched on. Each row's tokens are
// also a row of the spreadsheet target, under their captions.
//
// Created by its caller for one statement, used and freed.
// User-interface thread only.
class TSLPrtR0 {
 public:
  dbf::Table* Dataset = nullptr;  // the rows, in the order to print; not owned
  bool StartChoice = false;       // the print-job dialog offers the range
  QDate Today;                    // the date of ".DATE"; invalid: the clock's

  // Reads the settings, loads the template and prints titled title. A
  // missing template is reported by the loader and nothing is printed.
  // Failures of the engine, the printer or I/O throw Failure.
  void Print(const QString& title);
};

// The tokens of the row line for the dataset's current row, numbered
// number, in the order they are replaced (each long token before the
// shorter one it begins with).
TemplateEntries statementRowTokens(const dbf::Table& rows, int number);
