#pragma once

#include "foundation/print/print_templates.h"

#include <QString>

struct CardPage;

namespace dbf {
class Table;
}

// TSLPrt21: the company card ("업체카드"), one page per company: the
// template "SLPRT#21" of the data folder's "sys" folder (38 lines) filled
// with the fields of a company row (SLC.DBF) and the company's memo file,
// printed through the shared card printer (prints/template_card_report.h).
// The caller creates it, sets DataSet and the two scope flags, calls Print
// and frees it. User-interface thread only.
//
// A card: template lines 1 to 33 filled and printed at page rows 1 to 33;
// when the memo file "MEMO/SLC-" + trimmed number + ".TXT" of the data
// folder has lines, line 35 on the next row and, for each memo line, line
// 36 with ".MEMO" replaced by the memo line cut to 76 bytes; then lines 37
// and 38 on the next rows, with or without a memo. Line 34 is not used.
class TSLPrt21 {
 public:
  // The report key: the template's name and the page setup's section.
  static inline const QString kReportKey = QStringLiteral("SLPRT#21");

  dbf::Table* DataSet = nullptr;  // the companies, on the one to print; not owned
  // The range flag: the user may choose the scope; without it the card of
  // the current company is preselected.
  bool ScopeChoosable = false;
  // The marked flag: the scope "처음부터" (every company) is preselected.
  bool FromStartOnly = false;

  // Loads the template and runs the card engine titled title with the key
  // kReportKey over DataSet. A missing template is reported by the loader
  // and nothing is printed. Failures of the engine, the printer or I/O
  // throw Failure.
  void Print(const QString& title);

  // The tokens of a card: ".SLM05" (trimmed), ".SLM33" (its first 40
  // bytes, never half a character) and the other fields of the card as
  // stored: SLM01, SLM04, SLM07, SLM12, SLM13, SLM18, SLM21 to SLM23,
  // SLM27 to SLM29, SLM31, SLM32, SLM34 to SLM36, SLM40, SLC06, SLC08,
  // SLC09, SLC12, SLC13, SLC16 to SLC19, SLC41 to SLC44.
  TemplateEntries cardTokens() const;

  // Prints one card in the company card's layout.
  static void printCard(const CardPage& page);
};
