#pragma once

#include <QString>

// Numbers and codes laid into display masks. No routine keeps state; all
// are thread-safe.

// xFormatNumberMask when mask contains ",999", else xFormatPictureMask.
QString xFormatMask(QStringView value, QStringView mask);

// value laid into a number mask such as ",999,999" or "999,999.99". The
// digits of value (its own "." is not used: "12.5" in "999.99" gives
// "  1.25") fill the "9"s of the trimmed mask from the right; ",", "." and
// "-" are copied, other mask characters skipped, and the walk stops at the
// last digit, so no leading separator is written. A value whose trimmed text
// begins with "-" gets "-" in front. The result is right-aligned with blanks
// to the width of mask as given (xPadLeft). A mask with too few "9"s loses
// the leftmost digits: "7654321" in ",999,999" gives ",654,321".
QString xFormatNumberMask(QStringView value, QStringView mask);

// True when xFormatNumberMask keeps every digit of value and its sign: the
// digits without their leading zeros are no more than the "9"s of mask, and
// the laid-out text is no wider than mask.
bool xFitsMask(QStringView value, QStringView mask);

// An amount with its thousands separators, whole however large ("-60,000").
QString wholeAmountText(qint64 amount);

// An amount laid into a number mask such as "999,999,999" (xFormatMaskFit):
// an amount too large for its column is shown wider, never with digits
// lost.
QString amountInMask(qint64 amount, QStringView mask);

// A number as a print shows it: xFormatMask of value when it fits mask
// (xFitsMask), else "#" over the whole width of mask, so a number too wide
// never prints with digits lost. A picture mask (no ",999") always fits.
QString xFormatMaskFit(QStringView value, QStringView mask);

// value laid into a picture such as "9999.99.99", "999-9999" or "99:99",
// walking mask and value together from the left until either ends: "9"
// copies the next character of value; ".", "-" and ":" are written and skip
// the next character of value when it is that same separator, so
// "20240105" and "2024.01.05" both give "2024.01.05"; other mask characters
// write nothing. An empty value or mask gives "".
QString xFormatPictureMask(QStringView value, QStringView mask);

// value in a digit pattern such as "###,###", "###,###,##0" or "###,###.#0":
// before the point, "#" places a digit only where the number has one and
// "0" always places one (so "###,###" shows nothing for 0), with "," for
// separators between groups of three; after the point, as many decimals as
// the pattern has places, the last "0" setting the fewest shown (trailing
// zeros beyond it are dropped). Rounded half away from zero; "-" in front of
// a negative number that does not round to 0. Other characters of pattern
// are not supported.
QString formatFloat(double value, QStringView pattern);
