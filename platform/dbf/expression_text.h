#pragma once

#include <QByteArrayView>

// The byte routines of the expression language on CP949 text. Positions
// and counts are bytes; nothing here allocates.
namespace dbf::expr {

// xBase comparison with exactness off: left is compared with right up to
// the length of right, so an empty right equals everything and "ABC"
// equals "AB"; a left shorter than right and equal to its start is less.
// Negative, 0 or positive, bytes compared unsigned (CP949 order).
int compareText(QByteArrayView left, QByteArrayView right);

// Whether needle occurs in haystack starting at a character boundary of
// haystack, so that the trail byte of one two-byte character and the lead
// byte of the next never make a match. An empty needle occurs nowhere.
bool containsText(QByteArrayView needle, QByteArrayView haystack);

// SUBSTR: count bytes (none when count <= 0) from the 1-based start; 0
// counts as 1 and a negative start counts from the end.
QByteArrayView substring(QByteArrayView text, qint64 start, qint64 count);
QByteArrayView leftPart(QByteArrayView text, qint64 count);
QByteArrayView rightPart(QByteArrayView text, qint64 count);
QByteArrayView trimRight(QByteArrayView text);
QByteArrayView trimLeft(QByteArrayView text);
// True when text holds only blanks, tabs and line breaks (or nothing).
bool isBlankText(QByteArrayView text);

// Writes text with the ASCII letters upper-cased to out (text.size()
// bytes). The second bytes of two-byte characters, which may fall in the
// ASCII letter range, stay as they are.
void upperAscii(QByteArrayView text, char* out);

// STR: value right-aligned in width bytes with decimals places, halves
// rounded away from zero; width asterisks when it does not fit.
// REQUIRES: 1 <= width <= 255, 0 <= decimals < width.
void formatNumber(double value, int width, int decimals, char* out);

// VAL: the number at the start of text after blanks (sign, digits, one
// decimal point); 0 when there is none.
double leadingNumber(QByteArrayView text);

// DTOS: "YYYYMMDD" of a Julian day into out (8 bytes), blanks for the empty
// date (0).
// REQUIRES: day is 0 or a date of the years 1 to 9999 (as D fields hold).
void formatDay(qint64 day, char* out);

// An integer count or position from a number, held within a range that no
// text reaches (NaN gives 0).
qint64 toCount(double value);

}  // namespace dbf::expr
