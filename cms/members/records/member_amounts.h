#pragma once

#include <QString>

// Amounts of the member tables as the bank and the screens take them. Pure
// functions.

// The largest monthly amount the CMS request record carries: its amount
// field holds seven digits.
constexpr qint64 kMaxMonthlyAmount = 9'999'999;

// Why amount cannot be a member's monthly amount (below 0 or above
// kMaxMonthlyAmount), naming the limit; empty when it can.
QString monthlyAmountRefusal(qint64 amount);
