/*
 * Trims, pads, cuts, searches and filters texts. Widths and positions in the padding and cutting
 * routines are CP949 bytes, not characters, so columns line up when Hangul takes two bytes.
 * bytesAt does the cutting for pad and xCopyPad and finds the start for xSplitAt; a character cut
 * in half leaves a blank, which keeps the width exact. The routines share no state and leave their
 * input unchanged.
 */
#include "foundation/routines/text_routines.h"

#include <algorithm>

#include "platform/text/cp949.h"

namespace {

qsizetype charWidth(QChar ch) { return cp949::byteWidth(QStringView(&ch, 1)); }

// Covers the control characters and the ordinary blank; other Unicode spaces are not trimmed.
bool isLow(QChar ch) { return ch.unicode() <= u' '; }

bool isDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

// The characters of s that lie in its bytes [first, first + count), both
// 0-based. A two-byte character that straddles either end gives a blank for
// its byte inside the range, so the result is exactly as wide as the part
// of the range that s covers.
QString bytesAt(QStringView s, qsizetype first, qsizetype count) {
  QString out;
  if (count <= 0) return out;
  const qsizetype end = first + count;
  qsizetype pos = 0;
  for (qsizetype i = 0; i < s.size() && pos < end;) {
    const QStringView character = s.sliced(i, cp949::unitsAt(s, i));
    const qsizetype w = cp949::byteWidth(character);
    // Bytes 1 and 2 of "가나" are the second half of one character and the first half of the next,
    // so the result is two blanks.
    if (pos >= first && pos + w <= end)
      out += character;
    else if (pos + w > first)
      out += u' ';
    pos += w;
    i += character.size();
  }
  return out;
}

QString pad(QStringView s, int width, QChar padChar, bool onLeft) {
  const qsizetype len = cp949::byteWidth(s);
  // A text that is too wide keeps its leftmost bytes, even when the padding goes on the left.
  if (len > width) return bytesAt(s, 0, width);
  if (padChar.unicode() == 0) padChar = u' ';
  const qsizetype padWidth = charWidth(padChar);
  const qsizetype missing = width - len;
  const QString fill(missing / padWidth, padChar);
  // A two-byte pad character cannot fill an odd gap: 5 missing bytes take two of them and one
  // blank, which goes on the outer edge.
  const QString spare(missing % padWidth, u' ');
  const QString text = s.toString();
  return onLeft ? spare + fill + text : text + fill + spare;
}

}  // namespace

QString toUpperAscii(QStringView s) {
  QString out = s.toString();
  // Changes letters in place and keeps the length, which xReplaceAll needs for its positions.
  for (QChar& ch : out)
    if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - 32);
  return out;
}

QString trimSpaceAndControls(QStringView s) {
  qsizetype begin = 0, end = s.size();
  while (begin < end && isLow(s[begin])) ++begin;
  while (end > begin && isLow(s[end - 1])) --end;
  return s.sliced(begin, end - begin).toString();
}

QString trimRightSpaceAndControls(QStringView s) {
  qsizetype end = s.size();
  while (end > 0 && isLow(s[end - 1])) --end;
  return s.first(end).toString();
}

QString xSpaces(int n) { return n > 0 ? QString(n, u' ') : QString(); }

QString xRepeatStr(QStringView s, int n) { return n > 0 ? s.toString().repeated(n) : QString(); }

QString xPadLeft(QStringView s, int width, QChar padChar) { return pad(s, width, padChar, true); }

QString xPadRight(QStringView s, int width, QChar padChar) { return pad(s, width, padChar, false); }

QString xCenter(QStringView s, int width) {
  // The halves are rounded down, so 3 bytes centred in 10 give 3 + 3 + 3 = 9. A text as wide as
  // width or wider is returned uncut.
  const qsizetype p = (width - cp949::byteWidth(s)) / 2;
  if (p <= 0) return s.toString();
  const QString blanks(p, u' ');
  return blanks + s.toString() + blanks;
}

// A number wider than width loses its last digits (12345 in 3 gives "123"); xIntFitsWidth tells
// beforehand, counting the minus sign as a place.
QString xIntToStrPad(qint64 value, int width, QChar padChar) {
  return xPadLeft(QString::number(value), width, padChar);
}

bool xIntFitsWidth(qint64 value, int width) { return QString::number(value).size() <= width; }

QString xFloatToStrPad(double value, int width, QChar padChar) {
  // With 15 significant digits 0.1 stays "0.1", but values from 1e15 on are written with an
  // exponent.
  return xPadLeft(QString::number(value, 'g', 15), width, padChar);
}

QString xCopyPad(QStringView s, int from, int count) {
  if (count < 0) return {};
  from = std::max(from, 1);
  const qsizetype len = cp949::byteWidth(s);
  // from counts bytes from 1. A count of 0 asks for the rest of s, and its whole width is enough
  // to reach the end from any start.
  const qsizetype n = count == 0 ? len : count;
  // The range runs past the end, so blanks are added first: "abc" from 2 for 5 gives "bc   ".
  if (len < qsizetype(from) + count - 1) return bytesAt(s.toString() + xSpaces(int(n)), from - 1, n);
  return bytesAt(s, from - 1, n);
}

void xSplitAt(QStringView s, int from, int width, QString& head, QString& tail) {
  const qsizetype len = cp949::byteWidth(s);
  const QString rest = bytesAt(s, std::max(from, 1) - 1, len);
  const qsizetype w = width == 0 ? len : std::max(width, 0);
  // Line breaks inside the first w bytes do not count toward the width.
  const QString first = cp949::cutToWidth(rest, w);
  const qsizetype breaks = first.count(u'\r') + first.count(u'\n');
  // Cuts again, wider by the breaks found: "ab\r\ncdef" at width 4 first gives "ab\r\n", then 4 +
  // 2 bytes give the head "ab\r\ncd" and the tail "ef".
  head = cp949::cutToWidth(rest, cp949::byteWidth(first) + breaks);
  tail = rest.sliced(head.size());
  if (tail.startsWith(u'\r') || tail.startsWith(u'\n')) tail.remove(0, 1);
}

QString xCrLfLines(QStringView s) {
  QString text = s.toString();
  // Existing pairs are reduced to "\n" first; otherwise they would end up as "\r\r\n".
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
}

QString xBlankLeadingZeros(QStringView s) {
  QString out = s.toString();
  // Stops before the last character, so "000" keeps one zero: "  0".
  for (qsizetype i = 0; i + 1 < out.size() && out[i] == u'0'; ++i) out[i] = u' ';
  return out;
}

int xByteLen(QStringView s) { return int(cp949::byteWidth(s)); }

bool xIsBlank(QStringView s) {
  // A date edit left empty still holds its separators, so this text counts as blank too.
  if (s == u"    .  .  ") return true;
  return std::all_of(s.begin(), s.end(), isLow);
}

// An empty text passes, so callers that need at least one digit must test for that themselves.
bool xIsDigits(QStringView s) { return std::all_of(s.begin(), s.end(), isDigit); }

QString xDigitsOnly(QStringView s, bool keepSign) {
  QString digits;
  for (QChar ch : s)
    if (isDigit(ch)) digits += ch;
  // The result is never empty, so a text without digits cannot be told from "0".
  if (digits.isEmpty()) digits = QStringLiteral("0");
  if (keepSign && trimSpaceAndControls(s).startsWith(u'-')) digits.prepend(u'-');
  return digits;
}

QString xReplaceAll(QStringView s, QStringView find, QStringView replacement) {
  // An empty needle would be found at every place without moving at, and the loop would not end.
  if (find.isEmpty()) return s.toString();
  // toUpperAscii keeps every character in place, so positions in the
  // upper-cased copies are positions in s.
  const QString haystack = toUpperAscii(s), needle = toUpperAscii(find);
  QString out;
  qsizetype at = 0;
  // Ignores the case of ASCII letters. The search goes on behind each hit in s, so inserted text
  // is not searched again.
  for (qsizetype hit; (hit = haystack.indexOf(needle, at)) >= 0; at = hit + needle.size()) {
    out += s.sliced(at, hit - at);
    out += replacement;
  }
  out += s.sliced(at);
  return out;
}

int xCountStrings(const aString99& list) {
  // Counts up to the first empty entry; entries filled after a gap are not counted.
  return int(std::find_if(list.begin(), list.end(), [](const QString& e) { return e.isEmpty(); }) -
             list.begin());
}

int xMax(int a, int b) { return std::max(a, b); }
