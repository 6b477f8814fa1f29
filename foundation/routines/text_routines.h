#pragma once

#include <QString>
#include <array>
#include <type_traits>

// Small routines on texts. Texts stand for CP949 byte strings: widths and
// positions count CP949 bytes (a Hangul letter is two) and start at 1, and
// no routine that cuts a text splits a two-byte character. A character
// outside the Basic Multilingual Plane (an emoji pasted into an edit) is one
// character two bytes wide, like every character CP949 cannot hold: its two
// UTF-16 units are never parted.
//
// Cutting in the middle of a two-byte character: the cut backs off to the
// character boundary before it. Where a result has a fixed width (xPadLeft,
// xPadRight and xCopyPad), the byte of the half character that falls inside
// is filled with a blank instead, so columns stay where they were; a start
// position on the second byte of a character gives a blank in the same way.
//
// "Trimming" removes leading and trailing characters up to and including the
// space (control characters too). A blank is the space character. A digit is
// one of the ASCII digits 0 to 9.
//
// No routine keeps state; all are thread-safe.

// The fixed list of 99 texts that several routines fill.
using aString99 = std::array<QString, 99>;

// s with the ASCII letters a-z made capitals; every other character, CP949
// letters included, unchanged.
QString toUpperAscii(QStringView s);

// s without its leading and trailing characters <= U+0020.
QString trimSpaceAndControls(QStringView s);
// s without its trailing characters <= U+0020.
QString trimRightSpaceAndControls(QStringView s);

// --- Padding and cutting ---------------------------------------------------

// n blanks; none for n <= 0.
QString xSpaces(int n);

// s repeated n times; empty for n <= 0.
QString xRepeatStr(QStringView s, int n);

// When s is wider than width bytes: its first width bytes (the left part
// stays). Otherwise s with pad added on the left until it is width bytes
// wide. A pad of code 0 is a blank; with a two-byte pad, a byte left over
// is a blank on the outer end.
QString xPadLeft(QStringView s, int width, QChar pad = u' ');

// As xPadLeft, padding on the right.
QString xPadRight(QStringView s, int width, QChar pad = u' ');

// p = (width - byte length of s) / 2, rounded toward zero; p blanks + s + p
// blanks when p > 0, else s unchanged ("AB" in 7 gives "  AB  ").
QString xCenter(QStringView s, int width);

// xPadLeft of the decimal text of value. A value wider than width keeps its
// left part (10000 in 4 gives "1000"); callers that store a number in a
// fixed width test it first with xIntFitsWidth and refuse what does not fit.
QString xIntToStrPad(qint64 value, int width, QChar pad = u' ');

// True when the decimal text of value (with its "-") is at most width
// characters long, so xIntToStrPad keeps every digit.
bool xIntFitsWidth(qint64 value, int width);

// xPadLeft of the shortest decimal text of value (general format, up to 15
// significant digits, no thousands separators).
QString xFloatToStrPad(double value, int width, QChar pad = u' ');

// The count bytes of s from byte position from, after appending blanks when
// s ends before from + count - 1. A count of 0 means the byte length of s.
// From below 1 is taken as 1; a negative count gives "". The result is
// shorter only when from lies beyond the padded end.
QString xCopyPad(QStringView s, int from, int count);

// Cuts s at about width bytes from byte position from (the bytes before
// from go to neither part). head takes the first width bytes, backing off
// when the cut would split a character; every CR or LF among those bytes
// lets head take one more byte. tail is the rest of s after head, without
// its first character when that is a CR or LF. A width of 0 means the byte
// length of s; a negative width gives an empty head.
void xSplitAt(QStringView s, int from, int width, QString& head, QString& tail);

// Each leading "0" made a blank, except the last character ("007" gives
// "  7", "000" gives "  0").
QString xBlankLeadingZeros(QStringView s);

// The length of s in CP949 bytes.
int xByteLen(QStringView s);

// --- Searching and testing -------------------------------------------------

// True when s trimmed is empty, or s is exactly the empty date "    .  .  ".
bool xIsBlank(QStringView s);

// True when every character of s is a digit (true for the empty text).
bool xIsDigits(QStringView s);

// The digits of s in order, "0" when there are none; with keepSign, a "-"
// in front when trimmed s begins with "-".
QString xDigitsOnly(QStringView s, bool keepSign);

// s with each line ended as stored memos end theirs: every LF (an edit
// box's line break) as CR LF; CR LF stays as it is.
QString xCrLfLines(QStringView s);

// s with every occurrence of find replaced, left to right, ASCII letter case
// ignored; replaced text is not searched again. An empty find changes
// nothing.
QString xReplaceAll(QStringView s, QStringView find, QStringView replacement);

// The number of entries before the first empty one (0 to 99).
int xCountStrings(const aString99& list);

// whenTrue when condition holds, else whenFalse.
template <typename T>
T xIIF(bool condition, const T& whenTrue, const std::type_identity_t<T>& whenFalse) {
  return condition ? whenTrue : whenFalse;
}

// The larger of a and b.
int xMax(int a, int b);
