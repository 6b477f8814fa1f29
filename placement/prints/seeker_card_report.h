#pragma once

#include "foundation/print/print_templates.h"

#include <QDate>
#include <QString>

namespace dbf {
class Table;
}

// TIKPrt3C: the personal card of a job seeker ("신상카드"), the template
// "IKPRT#C1" of the data folder's "sys" folder filled with the fields of a
// job-seeker row and the seeker's memo file, printed through the card
// engine TxDBReport2 (one card per page; the engine's scope decides which
// rows). The caller creates it, sets DataSet, ScopeChoosable and
// FromStartOnly, calls Print and frees it. User-interface thread only.
//
// A card is the template's lines 1 to 40 (of the 45 loaded), up to the
// first line holding ".EOF". Each line is filled with the row's tokens and
// printed at the page row of its line number; a line holding ".MEMO"
// stands instead for the lines of the memo file "MEMO/ILM-" + trimmed code
// + ".TXT" of the data folder, one printed line each (the memo line cut to
// 76 bytes in place of ".MEMO") after the last printed line, and for
// nothing when the memo file is missing or empty.
class TIKPrt3C {
 public:
  // The report key: the template's name and the page setup's section.
  static inline const QString kReportKey = QStringLiteral("IKPRT#C1");

  dbf::Table* DataSet = nullptr;  // the job seekers, on the row to print; not owned
  bool ScopeChoosable = false;    // the user may choose the scope of the print
  bool FromStartOnly = false;     // the scope is "처음부터"
  QDate Today;                    // the date of ".DATE"; invalid: the clock's

  // Loads the template and runs the card engine titled title with the key
  // kReportKey over DataSet. A missing template is reported by the loader
  // and nothing is printed. Failures of the engine, the printer or I/O
  // throw Failure.
  void Print(const QString& title);

  // The tokens of a card: ".ILM01" (trimmed) and the fields ILM02 to ILM14,
  // ILM16, ILM17, ILM20 to ILM25, ILM30, ILM31, ILM40 to ILM51 and SLM18 of
  // the current row as stored, and ".DATE" ("YYYY.MM.DD").
  TemplateEntries cardTokens() const;
};
