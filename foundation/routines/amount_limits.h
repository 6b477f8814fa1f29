#pragma once

#include <QString>

#include <optional>

// Whole-won amounts and the limits of the fields that keep them. Every
// amount field has one limit: the largest amount its table field holds with
// a minus sign, capped where the amount is also sent (a wire field's width)
// or a service takes less. An amount within -limit to limit is kept whole;
// any other is refused with the limit named, never cut. Pure functions;
// thread-safe.

// The largest amount a numeric field of width places holds: for either
// sign 10^(width - 1) - 1, the first place kept for the "-" (N11 holds
// 9,999,999,999); for a field that takes no amount below 0 (negative
// false) 10^width - 1. REQUIRES: 2 <= width <= 18.
qint64 amountLimitOfWidth(int width, bool negative = true);

// limit capped by cap when cap is above 0.
qint64 cappedLimit(qint64 limit, qint64 cap);

// The message that refuses to keep value as what (a caption such as
// "공급가액") because it passes limit: "<what>의 최대범위(<limit>원)를
// 넘어섰습니다: <value>원"; empty when -limit <= value <= limit.
QString amountLimitProblem(const QString& what, qint64 value, qint64 limit);

// An amount cell or box as the user wrote it: blanks around it, "," between
// its digits, a leading "-" and a fraction of zeros (".00") are allowed;
// nothing else. None for a text that is not a whole number of won ("12a3",
// "1.5", "", "-") or one beyond the 64-bit range.
std::optional<qint64> readWholeAmount(QStringView text);
