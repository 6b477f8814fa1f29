/*
 * Derives birth dates from resident numbers and ages from birth dates; input that fails a check
 * gives an empty string.
 */
#include "placement/records/birth_dates.h"

namespace {

const QString kDateFormat = QStringLiteral("yyyy.MM.dd");

// The century of a resident number's seventh digit, 0 for none.
int centuryOf(QChar digit) {
  switch (digit.unicode()) {
    case u'9':
    case u'0':
      return 1800;
    case u'1':
    case u'2':
    case u'5':
    case u'6':
      return 1900;
    case u'3':
    case u'4':
    case u'7':
    case u'8':
      return 2000;
    default:
      return 0;
  }
}

bool inRange(const QString& date) {
  // Texts of the form yyyy.MM.dd sort in date order, so comparing strings is enough. Both bounds
  // are excluded.
  return date > QStringLiteral("1900.01.01") && date < QStringLiteral("2100.01.01");
}

}  // namespace

QString birthDateFromResidentNumber(const QString& residentNumber) {
  const QString number = residentNumber.trimmed();
  if (number.size() < 8 || number.at(6) != u'-') return {};
  bool digits = false;
  number.left(6).toInt(&digits);
  const int century = centuryOf(number.at(7));
  if (!digits || century == 0) return {};
  // "900215-1" gives 1900 + 90, month 2, day 15, hence "1990.02.15"; with "900230" the date is
  // invalid and the result empty.
  const QDate date(century + number.left(2).toInt(), number.mid(2, 2).toInt(), number.mid(4, 2).toInt());
  return date.isValid() ? date.toString(kDateFormat) : QString();
}

QString ageByDays(const QString& birthDate, const QDate& today) {
  if (!inRange(birthDate)) return {};
  const QDate born = QDate::fromString(birthDate, kDateFormat);
  if (!born.isValid()) return {};
  return QString::number(born.daysTo(today) / 365);
}
