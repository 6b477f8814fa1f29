#pragma once

#include "foundation/print/print_templates.h"

#include <QDate>
#include <QString>

namespace dbf {
class Table;
}

// The job-offer prints: the register (TIKPrt3B) and the offer card
// (TIKPrt3D), each filling a template of the data folder's "sys" folder with
// the offers of an ILY.DBF data set. The caller creates the object, sets its
// inputs, runs it and frees it. A missing template is told by the template
// loader and prints nothing; failures of the engine, the printer or I/O
// throw Failure. User-interface thread only.

// TIKPrt3B: the register through the list engine, template "iKPrt#3B"
// (report key "iKPRT#3B"): lines 1 to 7 the page header (".HEAD" the title
// centred in the width of line 4, ".DATE", ".PG"), line 8 a separator
// printed before every offer but the first on a page, lines 9 and 10 one
// offer (registerTokens()), lines 11 and 12 the page footer, as written; 8
// rows are kept free for it. Each offer is one spreadsheet row.
class TIKPrt3B {
 public:
  static inline const QString kReportKey = QStringLiteral("iKPRT#3B");

  dbf::Table* DataSet = nullptr;  // the offers, filtered and ordered by the caller; not owned
  bool ScopeChoosable = false;
  QDate Today;  // the date of ".DATE"; invalid: the clock's

  // The register passes "구인자 관리대장". The data set's cursor is put back
  // on its row afterwards.
  void PrintRegister(const QString& title);

  // The 22 (token, value, caption) entries of the current offer, in the
  // order they fill a line and make the spreadsheet's columns; an entry
  // whose token is empty or already used leaves the line as it is.
  TemplateEntries registerTokens() const;
};

// TIKPrt3D: one card per offer through the card engine, template
// "IKPRT#D1" (template_card_report.h), with the offer's memo file
// "MEMO/ILY-" + trimmed code + ".TXT" under its ".MEMO" line.
class TIKPrt3D {
 public:
  static inline const QString kReportKey = QStringLiteral("IKPRT#D1");

  dbf::Table* DataSet = nullptr;  // the offers, on the one to print; not owned
  bool ScopeChoosable = false;    // set by the register, clear from the record screen
  bool FromStartOnly = false;     // set by the register when rows are marked
  QDate Today;

  // Both callers pass "구인원장 인쇄".
  void PrintCard(const QString& title);

  // ".ILY01" (trimmed), the fields ILY02 to ILY07, ILY09, ILY10, ILY13 to
  // ILY16, ILY20 to ILY22, ILY31 to ILY33 and SLM18 as stored, ".DATE".
  TemplateEntries cardTokens() const;
};
