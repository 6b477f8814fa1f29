#include "cms/billing/collection/bill_amount_box.h"

#include "cms/billing/bill_amounts.h"

BillAmountBox::BillAmountBox(QWidget* parent) : TxEdit(parent) {
  setTextFormat(QStringLiteral("9,999,999,999"));
  setAmountLimit(billAmountRange().high);
  setMinimumWidth(110);
}

qint64 BillAmountBox::amount() const {
  // The box takes digits, "," and a leading "-" only: what does not read
  // as a number is blank or the sign alone.
  return readWholeAmount(text()).value_or(0);
}

void BillAmountBox::mouseReleaseEvent(QMouseEvent* event) {
  TxEdit::mouseReleaseEvent(event);
  // A drag chose its own part of the text.
  if (!hasSelectedText()) selectAll();
}
