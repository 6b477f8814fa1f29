#pragma once

#include "foundation/print/print_templates.h"

#include <QDate>
#include <QString>

struct ListTemplateLayout;

namespace dbf {
class Table;
}

// The company roster ("업체명부"): a list of companies (SLC.DBF) in one of
// three layouts, each a template of the data folder's "sys" folder printed
// through the shared list report (prints/template_list_report.h: printer,
// preview, text file or spreadsheet; the scope from the print-job dialog).
// User-interface thread only.
//
// A page: the header lines filled (".TITLE" the title centred in the width
// of template line 1 less 4 bytes, ".DATE" today, ".PG" the page number
// from 1), then the companies, each after the separator line unless it is
// the first of its page, then the footer lines. A page ends when fewer than
// 10 of its usable lines are left. ".SEQ", the running number ("%4d"),
// counts companies across pages. Each company's tokens are a row of the
// spreadsheet target, under their captions.
//
// The layouts, by template line:
//   0 "업체명부#1" SLPRT#C0: 12 lines, header 1-6, separator 7, company 8-9
//     (number, name, telephone, fax, representative, ".JUSO" the address),
//     footer 10-11;
//   1 "업체명부#2" SLPRT#C1 and 2 "업체명부#3" SLPRT#C2: 19 lines, header
//     1-10, separator 11, company 12-16 (number trimmed, names, classes,
//     dates, both addresses with ".ADDR1_" and ".ADDR2_", telephones,
//     other items, mobiles; #3 also the e-mail and the home page), footer
//     17-18.

// The layout of form (0, 1 or 2).
const ListTemplateLayout& companyRosterLayout(int form);

// The tokens of the company companies stands on, with running number
// number, in layout form (0, 1 or 2).
TemplateEntries companyRosterTokens(int form, const dbf::Table& companies, int number);

// One layout's report. The caller sets DataSet and the flags, calls Print
// and frees it.
class CompanyRoster {
 public:
  explicit CompanyRoster(int form) : m_form(form) {}

  dbf::Table* DataSet = nullptr;  // the companies, in the order to print; not owned
  bool ScopeChoosable = false;    // the range flag: without it "처음부터" is preselected
  bool FromStartOnly = false;     // the marked flag: "처음부터" is preselected
  QDate Today;                    // the date of ".DATE"; invalid: the clock's

  // Loads the template and prints titled title. A missing template is
  // reported by the loader and nothing is printed. Failures of the
  // engine, the printer or I/O throw Failure.
  void Print(const QString& title);

 private:
  int m_form;
};

class TSLPrtC0 : public CompanyRoster {
 public:
  TSLPrtC0() : CompanyRoster(0) {}
};
class TSLPrtC1 : public CompanyRoster {
 public:
  TSLPrtC1() : CompanyRoster(1) {}
};
class TSLPrtC2 : public CompanyRoster {
 public:
  TSLPrtC2() : CompanyRoster(2) {}
};

// The roster in this PC's layout (company_roster_form.h) titled "업체명부"
// over companies with the two flags; nothing for a layout setting other
// than "0", "1" or "2". Failures as Print.
void printCompanyRoster(bool scopeChoosable, bool fromStartOnly, dbf::Table& companies);
