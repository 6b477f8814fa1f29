/*
 * Derives the amounts a numeric field can store from its width alone, and words the refusal from
 * those bounds.
 */
#include "cms/billing/bill_amounts.h"

#include "foundation/routines/mask_routines.h"

#include <limits>

namespace {

using namespace Qt::StringLiterals;

qint64 nines(int digits) {
  qint64 value = 0;
  // Each round appends a 9: three digits give 9, 99, 999. Zero digits give 0, so a field of width
  // 1 has no room for negative amounts.
  for (int i = 0; i < digits; ++i) value = value * 10 + 9;
  return value;
}

}  // namespace

AmountRange amountRangeOfWidth(int width) { return {-nines(width - 1), nines(width)}; }

AmountRange billAmountRange() { return amountRangeOfWidth(kBillAmountWidth); }

QString amountRangeRefusal(const QString& subject, const AmountRange& range) {
  return subject + u' ' + wholeAmountText(range.low) + u"원부터 "_s + wholeAmountText(range.high) + u"원까지입니다"_s;
}

