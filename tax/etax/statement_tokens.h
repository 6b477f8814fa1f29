#pragma once

#include "foundation/print/template_lines.h"

#include <QList>

struct TSGSet;
struct TTaxBaro;

// The tokens of the transaction statement (templates SLPRT#T4 and SLPRT#T5:
// the statement file of the e-tax link and the statement prints): the
// header tokens (".PYYYY", ".NAME", ".SUMMONEY", ".FRNO" ...) and then seven
// tokens for each line slot k (".B", ".C", ".D", ".E", ".F", ".G", ".H"
// followed by the k-th of the letters 1 to 9, A to H), every slot after the
// last line with empty values (so a template with all seventeen slots never
// shows a bare token). Pure; thread-safe.

// The letters of the statement's line slots, in order.
inline constexpr char kStatementLineLetters[] = "123456789ABCDEFGH";
inline constexpr int kStatementSlots = int(sizeof kStatementLineLetters) - 1;

// One line slot as its tokens show it: month and day, item, standard and
// the four amounts. A slot with textOnly shows its item alone (the end
// marker of a print).
struct StatementSlot {
  QString monthDay;
  QString item;
  QString standard;
  qint64 quantity = 0;
  qint64 supply = 0;
  qint64 unitPrice = 0;
  qint64 vat = 0;
  bool textOnly = false;
};

// One sheet of a statement: its header texts as they are shown, the totals
// and the lines of its slots in letter order (those past the seventeenth
// are left out).
struct StatementSheet {
  QString issueDate;   // "YYYY.MM.DD"
  QString company;     // ".NAME"
  QString ceo;         // ".INFO"
  QString supplierNo;  // ".FRNO"
  qint64 grandTotal = 0;
  qint64 supplyTotal = 0;
  qint64 vatTotal = 0;
  bool showTotals = true;  // ".FS" and ".HS"; empty on a sheet that is not the last
  QString pageLabel;       // ".PAGE"
  QList<StatementSlot> lines;
};

// The tokens of sheet; an amount that outgrows its token's mask gets a
// wider one rather than losing digits (taxAmountText).
TemplateEntries statementTokens(const StatementSheet& sheet, const TSGSet& book);

// The statement file of the e-tax link: the record's item entries, or its
// summary entry alone for a summary-only record; the names cut to 23
// bytes.
TemplateEntries statementTokens(const TTaxBaro& record, const TSGSet& book);

// line of a statement template with the tokens of entries filled in, as
// xFillTemplate fills them, except on a row of amounts (a line holding two
// or more amount tokens: an item line, the totals): there each amount ends
// where its mask ends in the template (short of a text right after it), a
// wider one reaching left and moving the amounts to its left further left,
// a blank between every two, and the texts before the first amount cut
// short of it, so no digit is lost or runs into another. The line keeps at
// least its template's width.
QString fillStatementLine(const QString& line, const TemplateEntries& entries);
