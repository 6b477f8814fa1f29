/*
 * Turns a statement sheet, or an invoice record, into the token and value pairs of its print
 * template, and fills one template line with them. The record overload only builds a sheet and
 * hands it to the sheet overload, so both give the same tokens in the same order.
 * fillStatementLine takes such a list and asks amountMask which tokens are amounts and how wide
 * they are, so the masks there must agree with the ones statementTokens formats with.
 */
#include "tax/etax/statement_tokens.h"

#include <algorithm>
#include <limits>

#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "tax/etax/invoice_record.h"
#include "tax/invoices/tax_amounts.h"
#include "tax/invoices/tax_settings.h"

namespace {

constexpr int kNameWidth = 23;

// The number mask of each amount token: a line slot's by its kind letter,
// the totals' by their whole token.
const QString kStatementQuantityMask = QStringLiteral("9,999");
const QString kStatementSupplyMask = QStringLiteral("999,999,999");
const QString kStatementUnitPriceMask = QStringLiteral("99,999,999");
const QString kStatementVatMask = QStringLiteral("9,999,999");
const QString kStatementSupplyTotalMask = QStringLiteral("9,999,999,999");

// The mask of token when it is an amount token, else an empty string.
QString amountMask(const QString& token) {
  // The whole tokens go first: ".FS" also has three characters, and the switch below would take
  // its 'F' for a line's supply amount and give it the narrower mask.
  if (token == u".SUMMONEY") return kStatementSupplyMask;
  if (token == u".FS") return kStatementSupplyTotalMask;
  if (token == u".HS") return kStatementVatMask;
  if (token.size() != 3) return {};
  switch (token[1].unicode()) {
    case 'E': return kStatementQuantityMask;
    case 'F': return kStatementSupplyMask;
    case 'G': return kStatementUnitPriceMask;
    case 'H': return kStatementVatMask;
    default: return {};
  }
}

}  // namespace

namespace {

// Cuts by bytes, not characters, so a name of two-byte Korean letters keeps about half as many
// letters as an ASCII one.
QString cutName(const QString& text) {
  QString head, tail;
  xSplitAt(text, 1, kNameWidth, head, tail);
  return head;
}

void add(TemplateEntries& entries, const QString& token, const QString& value) {
  entries.append(ExcelRowEntry{token, value, QString()});
}

// values must hold seven texts, in the order of the kind letters: date, item, standard, quantity,
// supply, unit price, VAT. Supply comes before unit price here.
void addLine(TemplateEntries& entries, QChar letter, const QList<QString>& values) {
  static const char kKinds[] = "BCDEFGH";
  for (int i = 0; i < 7; ++i) add(entries, QStringLiteral(".") + QLatin1Char(kKinds[i]) + letter, values[i]);
}

}  // namespace

TemplateEntries statementTokens(const StatementSheet& sheet, const TSGSet& book) {
  const auto amount = taxAmountText;
  TemplateEntries entries;
  const QString& date = sheet.issueDate;
  // Fixed positions step over the dots: "2024.05.07" gives " 2024", "  05" and "  07".
  add(entries, QStringLiteral(".PYYYY"), u' ' + date.mid(0, 4));
  add(entries, QStringLiteral(".PMM"), QStringLiteral("  ") + date.mid(5, 2));
  add(entries, QStringLiteral(".PDD"), QStringLiteral("  ") + date.mid(8, 2));
  add(entries, QStringLiteral(".NAME"), sheet.company);
  add(entries, QStringLiteral(".INFO"), sheet.ceo);
  // A token without a value still gets its entry; left out, its bare name would stay in the
  // printed template.
  add(entries, QStringLiteral(".BURU"), QString());
  add(entries, QStringLiteral(".GHOME"), QString());
  add(entries, QStringLiteral(".GMAIL"), QString());
  add(entries, QStringLiteral(".GLINE"), book.SGS_GLINEOK == u"Y" ? book.SGS_GLINE : QString());
  add(entries, QStringLiteral(".SUMMONEY"), amount(sheet.grandTotal, kStatementSupplyMask));
  add(entries, QStringLiteral(".HANMONEY"), xNumberToKorean(sheet.grandTotal) + QStringLiteral(" 원정"));
  add(entries, QStringLiteral(".FRNO"), sheet.supplierNo);
  add(entries, QStringLiteral(".FRCOMP"), book.SGS_FRCOMP);
  add(entries, QStringLiteral(".FRNAME"), book.SGS_FRNAME);
  add(entries, QStringLiteral(".FRADDR1"), book.SGS_FRADDR1);
  add(entries, QStringLiteral(".FRADDR2"), book.SGS_FRADDR2);
  add(entries, QStringLiteral(".FRUP"), book.SGS_FRUP);
  add(entries, QStringLiteral(".FRJONG"), book.SGS_FRJONG);
  add(entries, QStringLiteral(".FS"),
      sheet.showTotals ? amount(sheet.supplyTotal, kStatementSupplyTotalMask) : QString());
  add(entries, QStringLiteral(".HS"), sheet.showTotals ? amount(sheet.vatTotal, kStatementVatMask) : QString());
  add(entries, QStringLiteral(".SUMMISU"), QString());
  add(entries, QStringLiteral(".PAGE"), sheet.pageLabel);

  // Runs over every slot of the template, not over the lines, so unused slots are emptied and
  // lines beyond the last slot are never read.
  for (qsizetype k = 0; k < kStatementSlots; ++k) {
    const QChar letter = QLatin1Char(kStatementLineLetters[k]);
    if (k >= sheet.lines.size()) {
      addLine(entries, letter, QList<QString>(7));
      continue;
    }
    const StatementSlot& slot = sheet.lines[k];
    if (slot.textOnly) {
      addLine(entries, letter, {QString(), slot.item, QString(), QString(), QString(), QString(), QString()});
      continue;
    }
    addLine(entries, letter,
            {slot.monthDay, slot.item, slot.standard, amount(slot.quantity, kStatementQuantityMask),
             amount(slot.supply, kStatementSupplyMask), amount(slot.unitPrice, kStatementUnitPriceMask), amount(slot.vat, kStatementVatMask)});
  }
  return entries;
}

// showTotals and pageLabel keep their defaults, so this sheet shows both totals and an empty page
// label.
TemplateEntries statementTokens(const TTaxBaro& record, const TSGSet& book) {
  StatementSheet sheet;
  sheet.issueDate = record.issueDate;
  sheet.company = cutName(record.company);
  sheet.ceo = cutName(record.ceo);
  sheet.supplierNo = book.SGS_FRNO;
  sheet.grandTotal = record.grandTotal;
  sheet.supplyTotal = record.supplyTotal;
  sheet.vatTotal = record.vatTotal;

  // Pointers into record, which outlives this call; the summary entry and the item entries then
  // take the same path below.
  QList<const TTaxBaroLine*> lines;
  if (record.summaryOnly) {
    lines.append(&record.summary());
  } else {
    for (int n = 1; n <= record.itemEntryCount(); ++n) lines.append(&record.entry(n));
  }
  // The slot's date is the month and day alone: "20240507" gives "0507".
  for (const TTaxBaroLine* line : lines)
    sheet.lines.append({line->date.mid(4, 4), line->item, line->standard, line->quantity, line->supply,
                        line->unitPrice, line->vat});
  return statementTokens(sheet, book);
}

namespace {

// An amount token where a template line has it.
struct AmountSlot {
  // Counted in characters, while column counts bytes; the two differ once Korean text stands
  // before the token.
  qsizetype at;  // its position in the line
  qsizetype size;
  QString mask;
  QString value;
  int column = 0;  // its byte column, from 1
  int width = 0;   // the columns its value may take: its mask, short of a text after it
};

// The amount tokens of line in the order they lie, found as xFillTemplate
// finds tokens (the other tokens blanked first, so ".HA" is not taken
// from ".HANMONEY").
QList<AmountSlot> amountSlots(const QString& line, const TemplateEntries& entries) {
  // Searched in place of line; an amount token found is overwritten by as many blanks, so
  // positions taken earlier stay true and the search cannot find it twice.
  QString blanked = line;
  QList<AmountSlot> found;
  for (const ExcelRowEntry& entry : entries) {
    const QString mask = amountMask(entry.Token);
    if (mask.isEmpty()) {
      blanked = xFillTemplate(blanked, {entry}, true);
      continue;
    }
    for (qsizetype at; (at = blanked.toUpper().indexOf(entry.Token)) >= 0;) {
      blanked.replace(at, entry.Token.size(), QString(entry.Token.size(), u' '));
      found.append({at, entry.Token.size(), mask, entry.Value});
    }
  }
  // Tokens were found in the order of entries; the widths below need the neighbour to the right,
  // so they are put in line order first.
  std::sort(found.begin(), found.end(), [](const AmountSlot& a, const AmountSlot& b) { return a.at < b.at; });
  for (qsizetype i = 0; i < found.size(); ++i) {
    AmountSlot& slot = found[i];
    // Example: a ".FA" at 10 with a text at 20 has room 20 - 10 - 1 = 9, so its 11-wide mask
    // shrinks to 9. With another amount token at 20 the room is 10, and with only blanks up to the
    // line's end the whole mask counts.
    const qsizetype next = i + 1 < found.size() ? found[i + 1].at : blanked.size();
    qsizetype after = slot.at + slot.size;
    while (after < next && blanked[after] == u' ') ++after;
    // Up to the next amount token; a blank kept before a text.
    const qsizetype room = after == blanked.size() ? slot.mask.size() : after - slot.at - (after < next ? 1 : 0);
    slot.column = xByteLen(QStringView(blanked).left(slot.at)) + 1;
    slot.width = int(std::min(slot.mask.size(), room));
  }
  return found;
}

QString paddedToWidth(QString text, int width) { return text + xSpaces(width - xByteLen(text)); }

}  // namespace

QString fillStatementLine(const QString& line, const TemplateEntries& entries) {
  const QList<AmountSlot> found = amountSlots(line, entries);
  // A lone amount has no neighbour to run into, so plain filling will do.
  if (found.size() < 2) return xFillTemplate(line, entries, false);

  // Each value is set to end at its slot's last column. With column 11 and width 9, "12,000"
  // starts at 11 + 9 - 6 = 14, and the ten bytes of "12,345,678" start at 10, one column left of
  // the token.
  QList<RowText> texts;
  for (const AmountSlot& slot : found)
    texts.append({slot.column + slot.width - xByteLen(slot.value), slot.value});
  texts = sideBySide(texts);
  // The leftmost column a shown amount takes; it stays at the maximum when every value is empty,
  // and then the texts before are not cut.
  int first = std::numeric_limits<int>::max();
  for (const RowText& text : texts)
    if (!text.text.isEmpty()) first = std::min(first, text.column);

  // Only the part before the first amount token is filled here; the amounts are appended after it
  // one by one.
  QString row = xFillTemplate(line.left(found.first().at), entries, false);
  if (first != std::numeric_limits<int>::max()) {
    QString head, tail;
    // Keeps first - 2 bytes, which leaves the column before the amount blank: an amount starting
    // at column 10 lets the text fill columns 1 to 8.
    xSplitAt(row, 1, std::max(first - 2, 0), head, tail);
    row = head;
  }
  // Works only from left to right, since each amount is appended after padding the row up to the
  // column before it.
  for (const RowText& text : texts)
    if (!text.text.isEmpty()) row = paddedToWidth(row, text.column - 1) + text.text;
  return paddedToWidth(row, xByteLen(line));
}
