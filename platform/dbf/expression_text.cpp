/*
 * Byte-level string, number and date routines for expression values. Those that only select part
 * of a text return views into the caller's bytes, so a result lives no longer than its input.
 * Those that build a value write to a buffer the caller has sized, without a terminating NUL.
 * Cutting works on plain bytes and can split a two-byte character; searching and upper-casing step
 * over such characters whole.
 */
#include "platform/dbf/expression_text.h"

#include "platform/text/cp949.h"

#include <QDate>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace dbf::expr {
namespace {

// 2^40, exact as a double and far inside qint64, so adding a text length to a clamped position
// cannot overflow.
constexpr double kCountBound = double(1LL << 40);

const unsigned char* bytesOf(QByteArrayView text) { return reinterpret_cast<const unsigned char*>(text.data()); }

bool expressionTextIsDigit(char c) { return c >= '0' && c <= '9'; }

// Fills from the right with leading zeros: 7 with count 2 gives "07". Digits beyond count are
// dropped, so the value must fit and not be negative.
void writeDigits(int value, int count, char* out) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = char('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

// The result is not symmetric: once the common part matches, a longer left gives 0 but a shorter
// one gives -1. Swapping the arguments changes the answer, so this is no ordering to sort by.
int compareText(QByteArrayView left, QByteArrayView right) {
  const qsizetype common = std::min(left.size(), right.size());
  if (common > 0) {
    if (const int order = std::memcmp(left.data(), right.data(), size_t(common)); order != 0) return order;
  }
  return left.size() < right.size() ? -1 : 0;
}

// Finds each occurrence quickly, then walks the character boundaries of
// haystack (only ever forward) up to it.
bool containsText(QByteArrayView needle, QByteArrayView haystack) {
  if (needle.isEmpty()) return false;
  const std::string_view text(haystack.data(), size_t(haystack.size()));
  const std::string_view sought(needle.data(), size_t(needle.size()));
  size_t boundary = 0;
  for (size_t at = text.find(sought); at != std::string_view::npos; at = text.find(sought, at + 1)) {
    while (boundary < at) boundary += cp949::isLeadByte(static_cast<unsigned char>(text[boundary])) ? 2 : 1;
    // The walk may step over at, which means the hit began on a trail byte. With haystack B0 A1 B0
    // A2 and needle A1 B0 the hit is at 1, but boundary goes from 0 to 2, so it is rejected and
    // the search resumes one byte on.
    if (boundary == at) return true;
  }
  return false;
}

// For "ABCDE", start -2 and count 3, from is 3 and only 2 bytes remain, giving "DE". A start
// before the first byte is held at 0, and count is limited by the rest of the text.
QByteArrayView substring(QByteArrayView text, qint64 start, qint64 count) {
  const qint64 length = text.size();
  qint64 from = 0;
  if (start > 0) from = start - 1;
  if (start < 0) from = std::max<qint64>(length + start, 0);
  if (from >= length || count <= 0) return {};
  return text.sliced(from, std::min(count, length - from));
}

QByteArrayView leftPart(QByteArrayView text, qint64 count) {
  return text.first(std::clamp<qint64>(count, 0, text.size()));
}

QByteArrayView rightPart(QByteArrayView text, qint64 count) {
  return text.last(std::clamp<qint64>(count, 0, text.size()));
}

// Strips spaces only; tabs and line breaks stay, though isBlankText() counts them as blank.
QByteArrayView trimRight(QByteArrayView text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.first(end);
}

QByteArrayView trimLeft(QByteArrayView text) {
  qsizetype begin = 0;
  while (begin < text.size() && text[begin] == ' ') ++begin;
  return text.sliced(begin);
}

bool isBlankText(QByteArrayView text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

void upperAscii(QByteArrayView text, char* out) {
  const unsigned char* in = bytesOf(text);
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A lead byte in last place has no partner to copy, so it takes the other branch, which leaves
    // it unchanged.
    if (cp949::isLeadByte(in[i]) && i + 1 < text.size()) {
      out[i] = char(in[i]);
      ++i;
      out[i] = char(in[i]);
    } else {
      out[i] = char(in[i] >= 'a' && in[i] <= 'z' ? in[i] - 'a' + 'A' : in[i]);
    }
  }
}

void formatNumber(double value, int width, int decimals, char* out) {
  const double scale = std::pow(10.0, decimals);
  // Rounded here because printf would turn an exact half such as 2.5 into "2" for zero decimals,
  // where std::round gives 3.
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "-0"
  char text[256 + 64];
  const int length = std::isfinite(rounded) ? std::snprintf(text, sizeof text, "%*.*f", width, decimals, rounded) : -1;
  // The format pads to at least width, so length is either exactly width or too long: 1234 in
  // width 3 gives 4 and prints "***". Output cut short by the buffer also reports its full length
  // and ends here.
  if (length < 0 || length > width) {
    std::memset(out, '*', size_t(width));
    return;
  }
  std::memcpy(out, text, size_t(width));
}

// The scan fixes the range before converting, so "12abc" gives 12 and "1E5" gives 1. The sign is
// taken by hand because from_chars accepts no "+".
double leadingNumber(QByteArrayView text) {
  qsizetype at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  const qsizetype begin = at;
  while (at < text.size() && expressionTextIsDigit(text[at])) ++at;
  if (at + 1 < text.size() && text[at] == '.' && expressionTextIsDigit(text[at + 1])) {
    ++at;
    while (at < text.size() && expressionTextIsDigit(text[at])) ++at;
  }
  double value = 0;
  // Out of range leaves value at 0.
  std::from_chars(text.data() + begin, text.data() + at, value, std::chars_format::fixed);
  return negative ? -value : value;
}

void formatDay(qint64 day, char* out) {
  if (day == 0) {
    std::memset(out, ' ', 8);
    return;
  }
  int year = 0, month = 0, dayOfMonth = 0;
  QDate::fromJulianDay(day).getDate(&year, &month, &dayOfMonth);
  writeDigits(year, 4, out);
  writeDigits(month, 2, out + 4);
  writeDigits(dayOfMonth, 2, out + 6);
}

qint64 toCount(double value) {
  // NaN would pass through clamp, and converting it to an integer is undefined. The clamp precedes
  // the cast for the same reason; fractions are cut toward zero, so -2.9 gives -2.
  if (std::isnan(value)) return 0;
  return qint64(std::trunc(std::clamp(value, -kCountBound, kCountBound)));
}

}  // namespace dbf::expr
