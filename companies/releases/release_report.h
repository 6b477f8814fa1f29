#pragma once

#include "foundation/print/print_templates.h"

#include <QDate>
#include <QString>

struct ListTemplateLayout;

namespace dbf {
class Table;
}

// The release report of one company: the range dialog asks for one day, one
// month or a period (TFormSLScope44, release_scope_dialog.h), the ledger
// narrows its filter to it (release_report_range.h) and TSLPrt3A prints the rows through the shared
// list report (prints/template_list_report.h: printer, preview, text file
// or spreadsheet) with the template SLPRT#A0 of the data folder's "sys"
// folder, landscape, in the ledger's order. User-interface thread only.
//
// The template, by line: 1 to 6 the page header (".DATE" today, ".TITLE"
// the title centred in the width of line 4, ".PG" the page number in 3),
// 7 the separator printed before every row but the first of its page, 8 a
// release (".SEQ" the running number "%3d", counted across pages and begun
// again with every copy; ".MODEL01" to ".MODEL08" the fields SLMODEL01 to
// SLMODEL08 as stored but for their trailing blanks; the map serial is not
// printed), 9 and 10 the page
// footer. 6 lines are kept free at the bottom of a page for the footer. A
// value wider than its column is cut to it on the page, so the columns stay
// apart and under their captions; the spreadsheet target gets it whole.

// The template's layout (report key "SLPRT#A0").
const ListTemplateLayout& releaseReportLayout();

// The tokens of the release releases stands on, with running number
// number; also the row of the spreadsheet target, under their captions.
TemplateEntries releaseReportTokens(const dbf::Table& releases, int number);

// The report. The caller sets DataSet (in the order and under the filter to
// print) and StartChoice, calls Print and frees it.
class TSLPrt3A {
 public:
  dbf::Table* DataSet = nullptr;  // not owned
  // The print-job dialog offers the start "현재이하" and "현재위치" besides
  // "처음부터".
  bool StartChoice = true;
  QDate Today;  // the date of ".DATE"; invalid: the clock's

  // Loads the template and prints titled title; the cursor is put back on
  // its row. A missing template is reported by the loader and nothing is
  // printed. Failures of the engine, the printer or I/O throw Failure.
  void Print(const QString& title);
};
