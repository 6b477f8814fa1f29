/*
 * Copies bill rows between a DBF table and BillRow through two lists that pair a field name with a
 * struct member, so reading and writing cover the same fields. A caller reads a row, changes a
 * copy and hands both to the write, which collects the differences first and touches the table
 * only when there are some. Both directions count bits along the amount list, so they depend on
 * its order.
 */
#include "cms/billing/bills/bill_row.h"

#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

namespace {

struct TextField {
  const char16_t* name;
  QString BillRow::*member;
};
struct AmountField {
  const char16_t* name;
  qint64 BillRow::*member;
};

const TextField kTexts[] = {
    {u"BCMS01", &BillRow::BCMS01}, {u"BCMS02", &BillRow::BCMS02}, {u"BCMS06", &BillRow::BCMS06},
    {u"BCMS20", &BillRow::BCMS20}, {u"BCMS21", &BillRow::BCMS21}, {u"BCMS31", &BillRow::BCMS31},
    {u"BCMS32", &BillRow::BCMS32}, {u"BCMS51", &BillRow::BCMS51}, {u"BCMS52", &BillRow::BCMS52},
    {u"BCMS79", &BillRow::BCMS79}, {u"BCMS91", &BillRow::BCMS91},
};
// The position here is the bit in blankAmounts: the first entry is 1, the third (BCMS96) is 4. Add
// new amounts at the end, or the documented bits shift.
const AmountField kAmounts[] = {
    {u"BCMS07", &BillRow::BCMS07}, {u"BCMS13", &BillRow::BCMS13}, {u"BCMS96", &BillRow::BCMS96},
    {u"BCMS97", &BillRow::BCMS97}, {u"BCMS98", &BillRow::BCMS98},
};

// The text as the field stores it, read back without trailing blanks.
QString stored(const dbf::Table& bills, QStringView field, const QString& text) {
  const int width = bills.fields()[bills.fieldIndex(field)].width;
  return trimRightSpaceAndControls(cp949::cutToWidth(text, width));
}

}  // namespace

BillRow readBillRow(const dbf::Table& bills) {
  BillRow row;
  row.recNo = bills.recNo();
  for (const TextField& field : kTexts) row.*field.member = trimRightSpaceAndControls(bills.text(field.name));
  int bit = 1;
  for (const AmountField& field : kAmounts) {
    row.*field.member = static_cast<qint64>(bills.number(field.name));
    if (xIsBlank(bills.text(field.name))) row.blankAmounts |= bit;
    bit <<= 1;
  }
  return row;
}

bool writeBillChanges(dbf::Table& bills, const BillRow& before, const BillRow& after) {
  QList<std::pair<const char16_t*, QString>> texts;
  QList<std::pair<const char16_t*, qint64>> amounts;
  for (const TextField& field : kTexts) {
    const QString value = stored(bills, field.name, after.*field.member);
    // The cut value is compared, so a text too long for its field doesn't count as a change each
    // time: in a field of width 3, "abcd" becomes "abc" and equals the "abc" read before.
    if (value != before.*field.member) texts.append({field.name, value});
  }
  int bit = 1;
  for (const AmountField& field : kAmounts) {
    if (after.*field.member != before.*field.member || (before.blankAmounts & bit))
      amounts.append({field.name, after.*field.member});
    bit <<= 1;
  }
  if (texts.isEmpty() && amounts.isEmpty()) return false;
  // The lock and the setters name no row and act on the current one, so the cursor must move
  // first.
  if (bills.recNo() != before.recNo) bills.go(before.recNo);
  bills.lockRecord();
  for (const auto& [field, value] : texts) bills.setText(field, value);
  for (const auto& [field, value] : amounts) bills.setNumber(field, static_cast<double>(value));
  bills.unlockRecord();
  return true;
}
