#pragma once

#include "print/print_templates.h"

#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// What a card report tells the shared card printer.
struct TemplateCard {
  QString reportKey;            // the template "sys/<reportKey>.txt" and the page setup's section
  dbf::Table* table = nullptr;  // the records, on the one to print; not owned
  bool scopeChoosable = false;
  bool fromStartOnly = false;
  // The tokens of the table's current row.
  std::function<TemplateEntries()> tokens;
  // The memo file of the current row, by its name in the data folder's
  // "MEMO" folder (such as "ILY-12.TXT").
  std::function<QString()> memoName;
};

// Prints the cards of card.table through the card engine TxDBReport2, one
// card a page, titled title. A card is the template's lines 1 to 40 (of the
// 45 loaded) up to the first line holding ".EOF". Each line is filled with
// the row's tokens and printed at the page row of its line number; a line
// holding ".MEMO" stands instead for the lines of the row's memo file, one
// printed line each after the last printed line, with the memo line cut to
// 76 bytes (never half a character) in place of ".MEMO"; for nothing when
// the memo file is missing or empty.
//
// Returns false, after the template loader's message, when the template is
// missing. Failures of the engine, the printer or I/O throw Failure.
// User-interface thread only.
bool printTemplateCards(const TemplateCard& card, const QString& title);
