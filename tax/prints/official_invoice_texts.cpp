/*
 * Works out the text of each data label of the official invoice from one filled page and the
 * supplier's settings. officialInvoiceTexts lists the plain fields first, then adds split fields,
 * the digit cells and the item rows, and trims the whole list at the end. InvoiceShowRules decides
 * which amounts appear; one that does not is listed with an empty text, so the reused form is
 * cleared of the invoice before. Label names are built by numberedLabel and read back by
 * officialLabelCaption.
 */
#include "tax/prints/official_invoice_texts.h"

#include "foundation/routines/text_routines.h"
#include "tax/invoices/tax_settings.h"
#include "tax/prints/invoice_page.h"
#include "tax/prints/statement_data.h"

namespace {

// Bytes, not characters, for the first of the two lines a business field is split into.
constexpr int kSplitBytes = 20;
constexpr int kSupplyCells = 10;
constexpr int kVatCells = 9;
const QString kQuantityMask = QStringLiteral("9,999,999");
const QString kPriceMask = QStringLiteral("9,999,999,999");
// Ten digits, as many as the supply has cells; the VAT's mask has nine, like its cells.
const QString kSupplyMask = QStringLiteral("9,999,999,999");
const QString kVatMask = QStringLiteral("999,999,999");
const QString kTotalMask = QStringLiteral("99,999,999,999");

// The index ties three lists together: kRowPrefixes, kRowCaptions and the values in addItemRow. A
// new column has to take the same place in each.
const char* const kRowPrefixes[] = {"Mon", "Day", "Pum", "Unt", "Eas", "Dan", "Gon", "Sae"};
const char16_t* const kRowCaptions[] = {u"월", u"일", u"품목", u"단위", u"수량", u"단가", u"공급가액", u"세액"};

// A masked officialInvoiceTextsAmount; the label aligns it.
QString officialInvoiceTextsAmount(qint64 value, const QString& mask) { return taxAmountText(value, mask).trimmed(); }

// Appends both labels however short the text is, so the second line is listed too.
void addSplit(QList<FormText>& texts, const QString& first, const QString& second, const QString& text) {
  QString head, tail;
  xSplitAt(text, 1, kSplitBytes, head, tail);
  texts.append({first, head});
  texts.append({second, tail});
}

QString cellName(const char* prefix, int n) { return numberedLabel(QString::fromLatin1(prefix), n); }

void addAmountHeader(QList<FormText>& texts, const InvoicePage& page, const InvoiceShowRules& rules) {
  const bool shown = rules.showsTotals(page);
  // Left empty when the totals are hidden. mid then gives empty texts, and the loops below still
  // list each cell.
  const QString supply = shown ? supplyCells(page, kSupplyCells) : QString();
  const QString vat = shown && rules.showsVatDigits() ? vatCells(page, kVatCells) : QString();
  texts.append({QStringLiteral("CntGong"), shown ? QString::number(leadingBlanks(supply)) : QString()});
  // A supply text of "   1234500" puts "1" in "Gong04" and the last "0" in "Gong10"; trimming
  // turns the three blanks into empty cells.
  for (int n = 1; n <= kSupplyCells; ++n) texts.append({cellName("Gong", n), supply.mid(n - 1, 1).trimmed()});
  // The VAT's cells are named by the supply's they stand under, from the second.
  for (int n = 1; n <= kVatCells; ++n) texts.append({cellName("Saes", n + 1), vat.mid(n - 1, 1).trimmed()});
  texts.append({QStringLiteral("SumTotal"), shown ? officialInvoiceTextsAmount(page.grandTotal, kTotalMask) : QString()});
}

void addItemRow(QList<FormText>& texts, const InvoiceRow& row, int n, const InvoiceShowRules& rules) {
  QString values[std::size(kRowPrefixes)];
  // A marker row has its item text and nothing else, not even a date.
  if (row.isMarker()) {
    values[2] = row.item;
  } else {
    values[0] = row.month;
    values[1] = row.day;
    // With neither item nor standard the row keeps its month and day but shows no amounts.
    if (!xIsBlank(row.item + row.standard)) {
      values[2] = rules.itemText(row);
      values[3] = row.unit.trimmed();
      if (rules.showsUnitValue(row, row.quantity)) values[4] = officialInvoiceTextsAmount(row.quantity, kQuantityMask);
      if (rules.showsUnitValue(row, row.unitPrice)) values[5] = officialInvoiceTextsAmount(row.unitPrice, kPriceMask);
      if (rules.showsSupply(row)) values[6] = officialInvoiceTextsAmount(row.supply, kSupplyMask);
      if (rules.showsVat(row)) values[7] = officialInvoiceTextsAmount(row.vat, kVatMask);
    }
  }
  // Adds the eight labels whether or not they were given a value, which wipes the row of the
  // invoice before.
  for (size_t k = 0; k < std::size(kRowPrefixes); ++k) texts.append({cellName(kRowPrefixes[k], n), values[k]});
}

}  // namespace

QString officialLabelCaption(const QString& name) {
  if (name == u"SumTotal") return QStringLiteral("합계금액");
  for (size_t k = 0; k < std::size(kRowPrefixes); ++k) {
    const QLatin1StringView prefix(kRowPrefixes[k]);
    bool numbered = false;
    // What follows the prefix must be a number. "Gong04" begins with "Gon" and "Saes02" with
    // "Sae", but "g04" and "s02" are no numbers, so neither is taken for an item row.
    const int row = name.startsWith(prefix) ? name.mid(prefix.size()).toInt(&numbered) : 0;
    if (numbered) return QStringLiteral("%1번째 줄 %2").arg(row).arg(QString::fromUtf16(kRowCaptions[k]));
  }
  return name;
}

// Two digits are the least width, not a limit: 7 gives "07" and 100 gives "100".
QString numberedLabel(const QString& prefix, int n) { return prefix + QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

QList<FormText> officialInvoiceTexts(const InvoicePage& page, const TSGSet& settings) {
  const InvoiceShowRules rules(settings);
  // The date is cut by position: four characters of year, two of month from index 5 and two of day
  // from index 8, with one separator between them. The page number's label is listed empty, so its
  // box stays blank.
  QList<FormText> texts = {
      {QStringLiteral("Page"), QString()},
      {QStringLiteral("Doc01"), rules.serial(page)},
      {QStringLiteral("FrNo"), spacedNumber(settings.SGS_FRNO)},
      {QStringLiteral("FrNoJong"), registrationNumber(settings.SGS_FRNOJONG)},
      {QStringLiteral("FrComp"), settings.SGS_FRCOMP},
      {QStringLiteral("FrName"), settings.SGS_FRNAME},
      {QStringLiteral("FrAddr1"), settings.SGS_FRADDR1},
      {QStringLiteral("FrAddr2"), settings.SGS_FRADDR2},
      {QStringLiteral("Doc12"), spacedNumber(page.businessNo)},
      {QStringLiteral("DOC34"), registrationNumber(page.branchNo)},
      {QStringLiteral("Doc03"), page.company},
      {QStringLiteral("Doc04"), page.ceo},
      {QStringLiteral("Doc05"), page.address1},
      {QStringLiteral("Doc06"), page.address2},
      {QStringLiteral("Tax02Y"), page.issueDate.mid(0, 4)},
      {QStringLiteral("Tax02M"), page.issueDate.mid(5, 2)},
      {QStringLiteral("Tax02D"), page.issueDate.mid(8, 2)},
      {QStringLiteral("Tax21"), page.receiptOrClaim},
      {QStringLiteral("SLine"), rules.bottomLine()},
  };
  addSplit(texts, QStringLiteral("FrUp1"), QStringLiteral("FrUp2"), settings.SGS_FRUP);
  addSplit(texts, QStringLiteral("FrJong1"), QStringLiteral("FrJong2"), settings.SGS_FRJONG);
  addSplit(texts, QStringLiteral("Doc071"), QStringLiteral("Doc072"), page.businessKind);
  addSplit(texts, QStringLiteral("Doc091"), QStringLiteral("Doc092"), page.businessItem);
  addAmountHeader(texts, page, rules);
  // Runs before the trimming below, which has to come last to reach each text added.
  for (int n = 1; n <= InvoicePage::kRows; ++n) addItemRow(texts, page.rows[n - 1], n, rules);
  // Stored texts end in the blanks of their fields.
  for (FormText& text : texts) text.text = trimRightSpaceAndControls(text.text);
  return texts;
}
