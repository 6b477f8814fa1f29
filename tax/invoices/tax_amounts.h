#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TSGSet;

// The rules every writer and reader of the tax-invoice book applies to a
// document's lines and amounts. Amounts are whole won in 64 bits. Pure
// functions; thread-safe.

// A document has at most this many item lines.
inline constexpr int kTaxLineCount = 20;

// The limit of each amount field of the book (amount_limits.h), known here
// and nowhere else: its field's width in its table (tax_invoice_tables.h),
// capped where a narrower place must show it too, so that the entry screen,
// the tables, the lists, every print and the e-tax request show each one
// whole (for either sign):
// - a header amount (SLTAX13, SLTAX15 to SLTAX18): ten digits;
// - the VAT total SLTAX14: nine digits, the VAT cells of the tax-invoice
//   forms;
// - a line's unit price SLTAXB06 and amount SLTAXB08: 21억
//   (2,140,000,000), what the entry screen has always taken;
// - a line's quantity SLTAXB07 seven digits, its VAT SLTAXB10 nine.
// 0 for a field that is none of these.
qint64 taxAmountLimit(QStringView field);

// An amount as a print or a file shows it in a number mask such as
// "999,999,999" (xFormatMask): an amount whose digits and sign do not fit
// gets the mask widened on the left by digit places (and their commas)
// until they do, so no digit is ever lost; the text is then wider than the
// mask. REQUIRES: mask is a number mask (it holds ",999").
QString taxAmountText(qint64 value, const QString& mask);

// One text of a printed row of amounts and the byte column (from 1) it
// starts at.
struct RowText {
  int column;
  QString text;
};
// The texts of a row of amounts side by side, left to right: each without
// its leading blanks (its padding must not blank a neighbour), moved left
// where it would reach into the text to its right, so that a blank always
// stays between them and no digit hides another. An empty text stays empty
// where it is. Widths count CP949 bytes.
QList<RowText> sideBySide(QList<RowText> texts);

// The code of line n (1 to 20): "1" to "9", then "A" to "K". REQUIRES:
// 1 <= n <= kTaxLineCount.
QString taxLineCode(int n);
// The twenty codes in order.
const QStringList& taxLineCodes();

// numerator / denominator rounded to the nearest integer, halves to the
// even one (5 / 2 gives 2, 7 / 2 gives 4, -5 / 2 gives -2). REQUIRES:
// denominator != 0.
qint64 divideHalfEven(qint64 numerator, qint64 denominator);

// How VAT is computed: switched off (SGS_BUGAOK "N") every line VAT is 0;
// otherwise a net line carries ratePercent (SGS_BUGAPER, a blank rate
// being 0 %).
struct VatRule {
  bool on = true;
  int ratePercent = 10;
};
VatRule vatRuleOf(const TSGSet& settings);

// The VAT of a line of amount: a gross line (amount including VAT) carries
// 10/110 whatever the rate (xVatOf); a net line amount x rate / 100,
// halves to even (1005 at 10 % gives 100, 1015 gives 102).
qint64 taxLineVat(qint64 amount, bool gross, const VatRule& rule);

// One line as the totals see it.
struct TaxLineAmount {
  qint64 amount = 0;  // SLTAXB08
  bool gross = false; // SLTAXB09 "Y"
  qint64 vat = 0;     // SLTAXB10
};

// A document's totals: supply (SLTAX13; a gross line counts its amount
// less its VAT), VAT (SLTAX14) and their sum (SLTAX15).
struct TaxTotals {
  qint64 supply = 0;
  qint64 vat = 0;
  qint64 total = 0;
};
TaxTotals taxTotals(const QList<TaxLineAmount>& lines);

// The balance SLTAX18: total + previous - paid when the previous balance is
// above 0; otherwise the balance as typed.
qint64 taxBalance(qint64 total, qint64 previous, qint64 paid, qint64 typed);

// The search key SLTAX65: the number padded to 10, ",", the business number
// and ",", the trade name as typed, with every blank and "-" removed (the
// letter case kept).
QString taxSearchKey(const QString& number, const QString& businessNo, const QString& tradeName);
