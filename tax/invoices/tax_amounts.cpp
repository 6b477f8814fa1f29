/*
 * Works out a tax document's amounts in whole won and shapes amounts, line codes and the search
 * key as text. The rule that vatRuleOf reads from the settings goes into taxLineVat, which rounds
 * a net line's VAT through divideHalfEven. taxTotals uses the VAT each line already holds, so that
 * must be settled before the totals are taken.
 */
#include "tax/invoices/tax_amounts.h"

#include <algorithm>
#include <limits>

#include "foundation/routines/mask_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "tax/invoices/tax_invoice_tables.h"
#include "tax/invoices/tax_settings.h"

namespace {

constexpr int kTaxAmountsNumberWidth = 10;

}  // namespace

QString taxAmountText(qint64 value, const QString& mask) { return xFormatMaskFit(QString::number(value), mask); }

QList<RowText> sideBySide(QList<RowText> texts) {
  int room = std::numeric_limits<int>::max();  // the blank column left of the text to the right
  // Runs from the right because a text's limit is the final place of its right neighbour.
  for (qsizetype i = texts.size(); i-- > 0;) {
    RowText& cell = texts[i];
    qsizetype blanks = 0;
    while (blanks < cell.text.size() && cell.text[blanks] == u' ') ++blanks;
    cell.text = cell.text.trimmed();
    if (cell.text.isEmpty()) continue;
    // "  1,234" at column 10 really starts at 12; with a neighbour at 15, room is 14 and the text
    // moves to 14 - 5 = 9, leaving column 14 blank.
    cell.column = std::min<int>(cell.column + int(blanks), room - xByteLen(cell.text));
    room = cell.column - 1;
  }
  return texts;
}

qint64 taxAmountLimit(QStringView field) {
  static const QList<TableLayout> layouts = taxTableLayouts();
  constexpr qint64 kVatCells = 999'999'999;
  constexpr qint64 kLineAmounts = 2'140'000'000;
  const bool line = field.startsWith(u"SLTAXB");
  const TableLayout& layout = layouts.at(line ? 1 : 0);
  qint64 cap = 0;
  if (field == u"SLTAX14") cap = kVatCells;
  if (field == u"SLTAXB06" || field == u"SLTAXB08") cap = kLineAmounts;
  // The length test keeps out longer names that sort inside the range, such as "SLTAX135".
  const bool amount = line ? QStringList{QStringLiteral("SLTAXB06"), QStringLiteral("SLTAXB07"),
                                         QStringLiteral("SLTAXB08"), QStringLiteral("SLTAXB10")}
                                 .contains(field)
                           : field >= u"SLTAX13" && field <= u"SLTAX18" && field.size() == 7;
  return amount ? amountFieldLimit(layout, field, cap) : 0;
}

QString taxLineCode(int n) { return taxLineCodes().at(n - 1); }

const QStringList& taxLineCodes() {
  static const QStringList codes = [] {
    QStringList list;
    for (char c = '1'; c <= '9'; ++c) list.append(QString(QChar::fromLatin1(c)));
    for (char c = 'A'; c <= 'K'; ++c) list.append(QString(QChar::fromLatin1(c)));
    return list;
  }();
  return codes;
}

qint64 divideHalfEven(qint64 numerator, qint64 denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  qint64 quotient = numerator / denominator;
  qint64 remainder = numerator % denominator;  // same sign as numerator
  // C++ division truncates toward zero, so a negative remainder is shifted up: -5 / 2 gives -2
  // rest -1, then -3 rest 1, a tie that the odd quotient settles at -2.
  if (remainder < 0) {
    quotient -= 1;
    remainder += denominator;
  }
  // Now numerator = quotient * denominator + remainder, 0 <= remainder < denominator.
  const qint64 twice = 2 * remainder;
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += 1;
  return quotient;
}

VatRule vatRuleOf(const TSGSet& settings) {
  // Only "N" switches VAT off; a blank setting leaves it on.
  return {settings.SGS_BUGAOK.trimmed() != u"N", xToInt(settings.SGS_BUGAPER)};
}

qint64 taxLineVat(qint64 amount, bool gross, const VatRule& rule) {
  if (!rule.on) return 0;
  if (gross) return xVatOf(amount);
  return divideHalfEven(amount * rule.ratePercent, 100);
}

TaxTotals taxTotals(const QList<TaxLineAmount>& lines) {
  TaxTotals totals;
  for (const TaxLineAmount& line : lines) {
    // A gross 11,000 with VAT 1,000 adds 10,000 here, so supply plus VAT comes back to 11,000.
    totals.supply += line.gross ? line.amount - line.vat : line.amount;
    totals.vat += line.vat;
  }
  totals.total = totals.supply + totals.vat;
  return totals;
}

qint64 taxBalance(qint64 total, qint64 previous, qint64 paid, qint64 typed) {
  return previous > 0 ? total + previous - paid : typed;
}

QString taxSearchKey(const QString& number, const QString& businessNo, const QString& tradeName) {
  const QString joined = xPadRight(number.trimmed(), kTaxAmountsNumberWidth) + u',' + businessNo + u',' + tradeName;
  // Number "12", "123-45-67890" and "A B" give "12,1234567890,AB"; a text looked up in the key
  // must lose its blanks and hyphens too.
  return xReplaceAll(xReplaceAll(joined, u" ", u""), u"-", u"");
}
