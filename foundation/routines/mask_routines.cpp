#include "routines/mask_routines.h"

#include <algorithm>

#include "routines/text_routines.h"

QString xFormatMask(QStringView value, QStringView mask) {
  return mask.contains(u",999") ? xFormatNumberMask(value, mask) : xFormatPictureMask(value, mask);
}

QString xFormatNumberMask(QStringView value, QStringView mask) {
  const QString m = trimSpaceAndControls(mask);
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
  if (trimSpaceAndControls(value).startsWith(u'-')) out += u'-';
  std::reverse(out.begin(), out.end());
  return xPadLeft(out, xByteLen(mask));
}

QString xFormatPictureMask(QStringView value, QStringView mask) {
  QString out;
  for (qsizetype m = 0, v = 0; m < mask.size() && v < value.size(); ++m) {
    const QChar ch = mask[m];
    if (ch == u'9') {
      out += value[v++];
    } else if (ch == u'.' || ch == u'-' || ch == u':') {
      out += ch;
      if (value[v] == ch) ++v;
    }
  }
  return out;
}
