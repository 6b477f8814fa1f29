/*
 * Checks the shape of the text character by character, then lets Qt decide whether the date and
 * time exist.
 */
#include "callmark/calls/date_time_text.h"

#include <QDate>
#include <QTime>

bool isRealDateTimeText(const QString& text) {
  if (text.size() != 16) return false;
  for (qsizetype at = 0; at < text.size(); ++at) {
    const QChar c = text[at];
    switch (at) {
      case 4:
      case 7:
        if (c != u'.') return false;
        break;
      case 10:
        if (c != u' ') return false;
        break;
      case 13:
        if (c != u':') return false;
        break;
      default:
        if (c < u'0' || c > u'9') return false;
    }
  }
  // Digits in the right places are not enough: "2023.02.30 10:00" gets this far and fails as a
  // date.
  return QDate::fromString(text.left(10), QStringLiteral("yyyy.MM.dd")).isValid() &&
         QTime::fromString(text.mid(11), QStringLiteral("HH:mm")).isValid();
}
