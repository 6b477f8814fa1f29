/*
 * Lays numbers and codes into display masks. A mask holding ",999" is a number mask, filled from
 * the right by layNumber; other masks are pictures, filled from the left. xFormatNumberMask keeps
 * the width of its mask and may lose leading digits, which xFitsMask tells beforehand;
 * xFormatMaskFit uses that test to widen the mask until the number fits. formatFloat stands apart,
 * with "#" and "0" patterns of its own.
 */
#include "foundation/routines/mask_routines.h"

#include <algorithm>
#include <cmath>

#include "foundation/routines/text_routines.h"

namespace {

// value laid into mask as xFormatNumberMask does, before the padding.
QString layNumber(QStringView value, QStringView mask) {
  const QString m = trimSpaceAndControls(mask);
  // A value without digits becomes "0" here, so an empty value is shown as 0 and not as blanks.
  const QString digits = xDigitsOnly(value, false);
  QString out;
  qsizetype next = digits.size();
  for (qsizetype i = m.size(); i-- > 0 && next > 0;) {
    const QChar ch = m[i];
    if (ch == u'9')
      out += digits[--next];
    else if (ch == u',' || ch == u'.' || ch == u'-')
      out += ch;
  }
  // The text is built backwards, so the sign goes on last and the reversal brings it to the front.
  if (trimSpaceAndControls(value).startsWith(u'-')) out += u'-';
  std::reverse(out.begin(), out.end());
  return out;
}

bool isNumberMask(QStringView mask) { return mask.contains(u",999"); }

}  // namespace

QString xFormatMask(QStringView value, QStringView mask) {
  return isNumberMask(mask) ? xFormatNumberMask(value, mask) : xFormatPictureMask(value, mask);
}

QString xFormatNumberMask(QStringView value, QStringView mask) {
  return xPadLeft(layNumber(value, mask), xByteLen(mask));
}

bool xFitsMask(QStringView value, QStringView mask) {
  QString digits = xDigitsOnly(value, false);
  while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
  // layNumber drops surplus digits silently, so the width alone would not show a loss; the width
  // test is there for the sign.
  const qsizetype nines = std::count(mask.begin(), mask.end(), u'9');
  return digits.size() <= nines && xByteLen(layNumber(value, mask)) <= xByteLen(mask);
}

QString wholeAmountText(qint64 amount) {
  const QString digits = QString::number(amount < 0 ? -amount : amount);
  QString text;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: "60000" gets it
    // before index 2, with 3 left.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += u',';
    text += digits[i];
  }
  return amount < 0 ? u'-' + text : text;
}

QString amountInMask(qint64 amount, QStringView mask) { return xFormatMaskFit(QString::number(amount), mask); }

QString xFormatMaskFit(QStringView value, QStringView mask) {
  if (!isNumberMask(mask)) return xFormatPictureMask(value, mask);
  // "-123456" has few enough digits for "999,999" but takes 8 places of 7. The mask grows to
  // "9,999,999", and the result is " -123,456", wider than the mask given.
  QString wide = mask.toString();
  // One place more at a time, a comma before each fourth, until every digit
  // and the sign fit.
  for (qsizetype places = wide.count(u'9'); !xFitsMask(value, wide); ++places)
    wide.prepend(places % 3 == 0 && !wide.trimmed().startsWith(u',') ? QStringLiteral("9,") : QStringLiteral("9"));
  return xFormatNumberMask(value, wide);
}

QString xFormatPictureMask(QStringView value, QStringView mask) {
  QString out;
  for (qsizetype m = 0, v = 0; m < mask.size() && v < value.size(); ++m) {
    const QChar ch = mask[m];
    if (ch == u'9') {
      out += value[v++];
    } else if (ch == u'.' || ch == u'-' || ch == u':') {
      out += ch;
      // v moves only past the same separator, so a value typed without separators loses no
      // character.
      if (value[v] == ch) ++v;
    }
  }
  return out;
}

QString formatFloat(double value, QStringView pattern) {
  const qsizetype point = pattern.indexOf(u'.');
  const QStringView whole = point < 0 ? pattern : pattern.left(point);
  const QStringView fraction = point < 0 ? QStringView() : pattern.mid(point + 1);
  const auto places = [](QStringView part) {
    return int(std::count_if(part.begin(), part.end(), [](QChar c) { return c == u'0' || c == u'#'; }));
  };
  const qsizetype firstZero = whole.indexOf(u'0');
  const int leastWholeDigits = firstZero < 0 ? 0 : places(whole.mid(firstZero));
  const int decimals = places(fraction);
  // Without a "0" in the fraction lastIndexOf gives -1, so the part is empty and no decimal is
  // compulsory. "0#" gives 1, "#0" gives 2.
  const int leastDecimals = places(fraction.left(fraction.lastIndexOf(u'0') + 1));

  // QString::number rounds half away from zero on the decimal digits.
  QString digits = QString::number(std::fabs(value), 'f', decimals);
  QString wholeDigits = digits.section(u'.', 0, 0);
  QString decimalDigits = digits.section(u'.', 1);
  while (decimalDigits.size() > leastDecimals && decimalDigits.endsWith(u'0')) decimalDigits.chop(1);
  // Tested on the rounded digits, so -0.004 in "0.00" comes out as "0.00" without a sign.
  const bool zero = !std::any_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
  while (wholeDigits.startsWith(u'0')) wholeDigits.remove(0, 1);
  // The zeros are filled in before the commas, so they are grouped too: 12 in "0,000" becomes
  // "0012", then "0,012".
  if (wholeDigits.size() < leastWholeDigits) wholeDigits = QString(leastWholeDigits - wholeDigits.size(), u'0') + wholeDigits;
  if (whole.contains(u','))
    for (qsizetype at = wholeDigits.size() - 3; at > 0; at -= 3) wholeDigits.insert(at, u',');
  QString out = wholeDigits;
  if (!decimalDigits.isEmpty()) out += u'.' + decimalDigits;
  if (value < 0 && !zero) out.prepend(u'-');
  return out;
}
