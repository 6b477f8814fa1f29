#pragma once

#include <QString>

// Numbers read from texts, record codes, Korean number words and VAT.
// No routine keeps state; all are thread-safe.

// The integer of s, read leniently: a blank s (xIsBlank) is 0; otherwise s
// is trimmed and cut before its first "."; its first character is kept when
// it is "-" or a digit, then every further digit (other characters are
// skipped: "5,678" gives 5678, "12a3" gives 123). Nothing left, or "-"
// alone, gives 0.
// Throws Failure(InvalidArgument) when the number lies outside the 32-bit
// signed range; that ends the calling command.
int xToInt(QStringView s);

// s with every "," removed, read as a decimal number ("1,234.5"); 0 when it
// is not one.
double xStrToFloat(QStringView s);

// The code that follows a record code: the run of digits at the end of the
// trimmed code counted up by one, keeping its width with leading zeros
// ("ILM0009" gives "ILM0010", "  00123" gives "00124") and growing when it
// is all nines ("A99" gives "A100"). An empty code gives "1". A code with no
// digits at its end gets "1" appended; when the code had no blanks around
// it, its first character is dropped so the length stays ("ABC" gives
// "BC1"). The result is trimmed; callers right-align it with xPadLeft.
QString xNextCode(QStringView code);

// n in Korean number words, reading at most its ten lowest decimal places
// (all of a 32-bit integer and every amount of the tax book, up to
// 9,999,999,999): 23456 gives "이만삼천사백오십육", 10000000 "천만",
// 1000000000 "일십억", 0 "영", -20 "-이십".
QString xNumberToKorean(qint64 n);

// The VAT part of an amount that includes VAT: amount minus the supply
// value, where the supply value is amount x 10 / 11 rounded up to a whole
// number (11000 gives 1000, 10000 gives 909); a negative amount is the
// mirror of its positive one (-10000 gives -909). Exact for every qint64.
qint64 xVatOf(qint64 amount);
