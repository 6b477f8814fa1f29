#pragma once

#include "foundation/routines/amount_limits.h"  // readWholeAmount
#include "foundation/routines/mask_routines.h"  // wholeAmountText, amountInMask

#include <QString>
#include <QStringView>

#include <optional>

// The amounts the billing tables hold, and the refusal of one they cannot.
// An amount is never cut to fit: what does not fit a field is refused with
// a message naming the field's range. Pure functions; thread-safe.

// The range of a numeric field of width digits (a leading "-" takes one of
// them): 7 holds -999,999 to 9,999,999 won.
struct AmountRange {
  qint64 low = 0;
  qint64 high = 0;
  bool holds(qint64 amount) const { return amount >= low && amount <= high; }
};
AmountRange amountRangeOfWidth(int width);

// The amounts of a bill (BCMS07, BCMS13, BCMS96, BCMS97, BCMS98: 7 digits).
inline constexpr int kBillAmountWidth = 7;
AmountRange billAmountRange();

// The refusal of an amount outside range, subject with its particle:
// "조정금액은 -999,999원부터 9,999,999원까지입니다".
QString amountRangeRefusal(const QString& subject, const AmountRange& range);

// readWholeAmount: foundation/routines/amount_limits.h.
