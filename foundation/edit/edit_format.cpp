#include "foundation/edit/edit_format.h"

#include "foundation/routines/amount_limits.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

#include <algorithm>

namespace {

bool isAsciiDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

}  // namespace

EditMode editModeOf(QStringView textFormat) {
  if (textFormat.contains(u",999")) return EditMode::Number;
  return textFormat.isEmpty() ? EditMode::Plain : EditMode::Mask;
}

QString formatNumberText(QStringView value, QStringView format) {
  // xFormatNumberMask writes "0" for a value without digits; an empty
  // number edit stays blank.
  if (std::none_of(value.begin(), value.end(), isAsciiDigit)) {
    const bool negative = trimSpaceAndControls(value).startsWith(u'-');
    return xPadLeft(negative ? QStringLiteral("-") : QString(), int(format.size()));
  }
  // A value with more digits than the format has places is shown whole in
  // a format grown by the places it lacks, never with digits dropped.
  const QString whole = xFormatMaskFit(value, format).trimmed();
  // xPadLeft cuts a text wider than its width: only a narrower one is padded.
  return whole.size() < format.size() ? xPadLeft(whole, int(format.size())) : whole;
}

bool acceptsAmountText(QStringView text, int maxLength) {
  if (!acceptsNumberText(text, u"999,999,999,999,999,999", maxLength)) return false;
  return std::none_of(text.begin(), text.end(), isAsciiDigit) || readWholeAmount(text).has_value();
}

bool acceptsPlainText(QStringView text, int maxLength) {
  if (std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() < 0x20 || ch.unicode() == 0x7F; }))
    return false;
  if (cp949::firstUnencodable(text) >= 0) return false;
  return maxLength <= 0 || cp949::byteWidth(text) <= maxLength;
}

bool acceptsNumberText(QStringView text, QStringView format, int maxLength) {
  if (!acceptsPlainText(text, maxLength)) return false;
  qsizetype digits = 0;
  bool sign = false;
  for (QChar ch : text) {
    if (isAsciiDigit(ch)) {
      ++digits;
    } else if (ch == u'-') {
      if (sign || digits > 0) return false;
      sign = true;
    } else if (ch != u' ' && ch != u',') {
      return false;
    }
  }
  return digits <= format.count(u'9');
}
