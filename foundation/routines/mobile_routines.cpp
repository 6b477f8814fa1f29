/*
 * Splits a phone text in two steps: it finds where a mobile prefix starts and collects the number
 * from there, then removes that number and clears the words before the next digit.
 */
#include "foundation/routines/mobile_routines.h"

namespace {

bool mobileRoutinesIsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

SplitMobile xSplitMobile(const QString& text) {
  constexpr qsizetype kMaxMobile = 15;
  qsizetype position = -1;
  for (const char* prefix : {"010-", "011-", "016-", "017-", "018-", "019-"}) {
    const qsizetype at = text.indexOf(QLatin1String(prefix));
    if (at >= 0) position = at;
  }
  if (position < 0) return {text, QString()};

  // Each prefix is four characters long, so these are taken without a test.
  QString mobile = text.mid(position, 4);
  for (qsizetype i = position + 4; i < text.size() && mobile.size() < kMaxMobile; ++i) {
    const QChar c = text[i];
    if (c != u' ' && c != u'-' && !mobileRoutinesIsAsciiDigit(c)) break;
    mobile += c;
  }
  QString remaining = text;
  remaining.remove(mobile);
  // If no digit is left, everything is blanked and the trimmed rest is empty.
  for (qsizetype i = 0; i < remaining.size() && !mobileRoutinesIsAsciiDigit(remaining[i]); ++i) remaining[i] = u' ';
  return {remaining.trimmed(), mobile};
}
