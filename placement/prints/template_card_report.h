#pragma once

#include "foundation/print/print_templates.h"

#include <QString>
#include <QStringList>

#include <functional>

class TxPrtOn;

namespace dbf {
class Table;
}

// One card as a card layout prints it: the print job, the template's
// loaded lines, the tokens of the row and the row's memo file.
struct CardPage {
  TxPrtOn& prtOn;
  const QStringList& lines;
  const TemplateEntries& tokens;
  QString memoPath;  // in the data folder's "MEMO" folder; the file may be missing
};

// Prints one card.
using CardLayout = std::function<void(const CardPage& page)>;

// What a card report tells the shared card printer.
struct TemplateCard {
  QString reportKey;            // the template "<reportKey>.txt" (shipped_templates.h) and the page setup's section
  dbf::Table* table = nullptr;  // the records, on the one to print; not owned
  bool scopeChoosable = false;
  bool fromStartOnly = false;
  // The tokens of the table's current row.
  std::function<TemplateEntries()> tokens;
  // The memo file of the current row, by its name in the data folder's
  // "MEMO" folder (such as "ILY-12.TXT").
  std::function<QString()> memoName;
  // The template's first lines that are loaded, and the card's layout;
  // without one, the ledgers' layout (printTemplateCards).
  int loadedLines = 45;
  CardLayout layout{};
};

// Prints the cards of card.table through the card engine TxDBReport2, one
// card a page, titled title, each in card.layout. The ledgers' layout: a
// card is the template's lines 1 to 40 (of the 45 loaded) up to the first
// line holding ".EOF". Each line is filled with the row's tokens and
// printed at the page row of its line number; a line holding ".MEMO" stands
// instead for the lines of the row's memo file, one printed line each after
// the last printed line (fillCardMemoLine); for nothing when the memo file
// is missing or empty.
//
// Returns false, after the template loader's message, when the template is
// missing. Failures of the engine, the printer or I/O throw Failure.
// User-interface thread only.
bool printTemplateCards(const TemplateCard& card, const QString& title);

// The lines of the memo file at path (found without regard to letter
// case); none when the file is missing or empty. Failure(IoError) when it
// exists but cannot be read.
QStringList cardMemoLines(const QString& path);

// templateLine with ".MEMO" replaced by memoLine cut to its first 76 bytes
// (a two-byte character cut in half becomes a blank).
QString fillCardMemoLine(const QString& templateLine, const QString& memoLine);
