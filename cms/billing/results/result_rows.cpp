/*
 * Turns the text cells of one spreadsheet row into a typed row, a blank answer or a refusal with
 * its reason. readResultRow looks up the column positions for the kind of sheet, then checks key,
 * amount, date, state and reason in that order, and the first check that fails ends the reading.
 * The helpers supply what differs between sheets: key rule, amount range and caption. Nothing is
 * kept between calls, so each row is judged on its own.
 */
#include "cms/billing/results/result_rows.h"

#include "cms/billing/bill_amounts.h"
#include "foundation/excel/import_door.h"
#include "foundation/routines/text_routines.h"

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

constexpr int kPayerWidth = 11;
constexpr int kCustomerWidth = 10;
// The total paid goes to the payment history (SLCMSP05, 10 digits).
constexpr int kHistoryAmountWidth = 10;
// A failure's reason goes to the bill's error text (BCMS79).
constexpr int kReasonWidth = 20;

// Where the cells of each sheet lie.
struct SheetColumns {
  int amount;
  // -1 marks a column the sheet does not have; readResultRow then leaves the matching row field at
  // its default.
  int name = -1;
  int date = -1;
  int state = -1;
  int reason = -1;
};

// The braces fill amount, name, date, state, reason in declaration order, so reordering the fields
// of SheetColumns would silently shift every sheet's columns.
SheetColumns columnsOf(ResultSheet sheet) {
  switch (sheet) {
    case ResultSheet::Success: return {1, 2};
    case ResultSheet::Failure: return {1, 2, -1, -1, 3};
    case ResultSheet::Result: return {3, 1, 2, 4};
    case ResultSheet::Total: return {3, 1, 2};
    case ResultSheet::ByCustomer:
    case ResultSheet::Due: return {1};
  }
  return {1};
}

bool keepsDigitsOnly(ResultSheet sheet) { return sheet == ResultSheet::Success || sheet == ResultSheet::Failure; }
bool takesCustomer(ResultSheet sheet) { return sheet == ResultSheet::ByCustomer || sheet == ResultSheet::Due; }

QString digitsOf(const QString& text) {
  QString digits;
  for (QChar c : text)
    if (c >= u'0' && c <= u'9') digits += c;
  return digits;
}

// A lower bound of 1 refuses 0 and negative amounts; only the due sheet takes the bill's whole
// range. The total has its own upper bound because it goes to the history, not to a bill.
AmountRange amountRangeOf(ResultSheet sheet) {
  if (sheet == ResultSheet::Due) return billAmountRange();
  if (sheet == ResultSheet::Total) return {1, amountRangeOfWidth(kHistoryAmountWidth).high};
  return {1, billAmountRange().high};
}

// The amount column's name in a refusal.
QString amountCaption(ResultSheet sheet) {
  switch (sheet) {
    case ResultSheet::Failure: return u"출금신청액"_s;
    case ResultSheet::Total: return u"납부총액"_s;
    case ResultSheet::Due: return u"납기내금액"_s;
    default: return u"출금액"_s;
  }
}

// The caption with its particle, for a range refusal: every caption ends
// in "액".
QString amountSubject(ResultSheet sheet) { return amountCaption(sheet) + u'은'; }

ResultRowReading refused(const ResultSheetRow& row, const QString& why) {
  return {ResultRowReading::Kind::Refused, row, why};
}

// The key cell as the sheet's key: false, with why, when it cannot be one.
bool readKey(ResultSheet sheet, ResultSheetRow& row, QString& why) {
  if (takesCustomer(sheet)) {
    if (xByteLen(row.keyCell) > kCustomerWidth) {
      why = u"고객번호가 %1자를 넘습니다"_s.arg(kCustomerWidth);
      return false;
    }
    row.customerKey = xPadLeft(row.keyCell, kCustomerWidth);
    return true;
  }
  // The number goes to the bank as digits: full-width ones count as theirs.
  const QString key = asciiDigits(row.keyCell);
  // "123-45" becomes "00000012345" on a Success or Failure sheet, but "00000123-45" on Result and
  // Total, where the hyphen stays and counts towards the width.
  const QString payer = keepsDigitsOnly(sheet) ? digitsOf(key) : key;
  const bool digitsAndHyphens =
      std::all_of(payer.cbegin(), payer.cend(), [](QChar c) { return c == u'-' || (c >= u'0' && c <= u'9'); });
  // The second test catches a cell of hyphens alone, and a Success or Failure cell that had no
  // digits to keep.
  if (!digitsAndHyphens || digitsOf(payer).isEmpty()) {
    why = u"납부자번호가 아닙니다"_s;
    return false;
  }
  if (payer.size() > kPayerWidth) {
    why = u"납부자번호가 %1자리를 넘습니다"_s.arg(kPayerWidth);
    return false;
  }
  row.payerNo = xPadLeft(payer, kPayerWidth, u'0');
  return true;
}

}  // namespace

ResultSheet resultSheetOfLayout(const QString& layout) {
  const int number = layout.trimmed().toInt();
  // Text that is no number converts to 0 and so reads as Success. The upper limit of 5 keeps "6"
  // from selecting Due, which is not a result layout.
  return number >= 2 && number <= 5 ? ResultSheet(number) : ResultSheet::Success;
}

ResultRowReading readResultRow(ResultSheet sheet, int sheetRow, const QStringList& cells) {
  const SheetColumns at = columnsOf(sheet);
  ResultSheetRow row;
  row.sheetRow = sheetRow;
  // QStringList::value gives an empty string past the end, so a row with too few cells is handled
  // like one with empty cells.
  row.keyCell = cells.value(0).trimmed();
  if (at.name >= 0) row.name = cells.value(at.name);
  // Tested before readKey, which would otherwise refuse a blank row instead of letting it pass as
  // having nothing to apply.
  if (xIsBlank(row.keyCell)) return {ResultRowReading::Kind::Blank, row, {}};

  QString why;
  if (!readKey(sheet, row, why)) return refused(row, why);

  // The amount and the date through the import door.
  const QString amountCell = cells.value(at.amount).trimmed();
  const DoorField amountField{DoorKind::SignedAmount, amountCaption(sheet)};
  const DoorValue amount = throughDoor(amountField, amountCell);
  // Tested before the door's own verdict, so an empty cell is refused with this reason whatever
  // the door makes of it.
  if (amountCell.isEmpty()) return refused(row, doorRefusal(amountField, amountCell, u"금액이 비어 있습니다"_s));
  if (!amount.ok()) return refused(row, doorRefusal(amountField, amountCell, amount.reason));
  const AmountRange range = amountRangeOf(sheet);
  if (!range.holds(amount.amount)) return refused(row, amountRangeRefusal(amountSubject(sheet), range));
  row.amount = amount.amount;

  if (at.date >= 0) {
    const QString cell = cells.value(at.date).trimmed();
    const DoorField dateField{DoorKind::Date, u"출금일"_s};
    const DoorValue date = throughDoor(dateField, cell);
    if (!date.ok() || date.value.isEmpty())
      return refused(row, doorRefusal(dateField, cell, date.ok() ? u"날짜가 비어 있습니다"_s : date.reason));
    row.date = date.value;
  }
  // Any text without this word, an empty cell included, counts as a success.
  if (at.state >= 0) row.failed = cells.value(at.state).contains(u"실패"_s);
  if (at.reason >= 0) {
    // The reason goes to the bill's error text, never cut.
    const DoorField reasonField{DoorKind::Text, u"출금실패사유"_s, kReasonWidth};
    const QString reason = cells.value(at.reason).trimmed();
    if (const DoorValue value = throughDoor(reasonField, reason); !value.ok())
      return refused(row, doorRefusal(reasonField, reason, value.reason));
    row.reason = reason;
  }
  return {ResultRowReading::Kind::Row, row, {}};
}

bool isResultCaptionRow(const QStringList& firstRow) {
  const QString key = firstRow.value(0).trimmed();
  // An empty first cell is no caption: the row stays data and readResultRow answers Blank for it.
  return !key.isEmpty() && digitsOf(key).isEmpty();
}
