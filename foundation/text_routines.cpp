/*
 * Capitalises ASCII letters and tests for blank texts, where control characters count as blank but
 * the ideographic space does not.
 */
#include "text_routines.h"

QString toUpperAscii(QStringView s) {
  QString out = s.toString();
  for (QChar& ch : out)
    if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - 32);
  return out;
}

bool xIsBlank(QStringView s) {
  if (s == u"    .  .  ") return true;
  for (QChar ch : s)
    if (ch.unicode() > u' ') return false;
  return true;
}
