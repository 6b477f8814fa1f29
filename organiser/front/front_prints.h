#pragma once

#include "foundation/print/print_templates.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace dbf {
class Table;
}

// The prints of the consultation log.
//
// TSLPrt3F, the list report of the log's rows (DataSet: its view and
// order) through TemplateListReport, with "SLPRT#F1" when Form is "1"
// (header lines 1 to 10, separator 11, an entry on 12 to 17, page end 18
// and closing line 19) and "SLPRT#F2" otherwise (1 to 6, 7, 8 and 9, 10
// and 11); ten rows kept free at a page's foot. A memo of more than six
// lines goes on under the entry, one line per row, memo line 7 onwards,
// each in template line 17 in place of ".MEMO6" (when that line holds the
// token). Print returns false after the loader's message when the
// template is missing; failures of the engine throw Failure.
class TSLPrt3F {
 public:
  dbf::Table* DataSet = nullptr;  // not owned
  QString Form = QStringLiteral("1");
  QDate Today;  // ".DATE"; invalid: the clock's

  bool Print(const QString& title);
};

// The tokens of an entry of the list report (".SEQ" the running number
// "%4d", ".F01" to ".F16", ".MEMO1" to ".MEMO6", ".ADD1", ".ADD2"), each
// with its spreadsheet caption.
TemplateEntries frontListTokens(const dbf::Table& table, int rowNumber);

// The memo lines of the current entry: at most 100.
QStringList frontMemoLines(const dbf::Table& table);

// TSLPrt3L, the receipt: one receipt per entry of the scope the print-job
// dialog offers (TxDBReport2, its own output, no preview), each written to
// the device of "LPT1" (devicePortPath) opened afresh. Print returns false
// after the loader's message when "SLPRT#L1.TXT" is missing. A device that
// cannot be opened or written throws Failure(IoError) naming its path.
class TSLPrt3L {
 public:
  dbf::Table* DataSet = nullptr;  // not owned

  bool Print(const QString& title);
};

// The ESC/POS bytes of one receipt from the template's lines and an
// entry's tokens: the start bytes, lines 1 to 13 (empty past the
// template's end) with their tokens filled and ".R2C2", ".R2C1", ".R1C2"
// and ".R1C1" turned into their size commands, each ended by CR LF; then
// five CR LF and the cut.
QByteArray frontReceiptBytes(const QStringList& lines, const TemplateEntries& entries);

// The receipt's tokens of the current entry: ".SEQ" empty, ".F01" to
// ".F12" as stored, ".MEMO1" to ".MEMO5".
TemplateEntries frontReceiptTokens(const dbf::Table& table);
