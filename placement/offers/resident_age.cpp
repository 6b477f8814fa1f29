#include "offers/resident_age.h"

namespace {

// The century of the digit after the dash; 0 for none.
int centuryOf(QChar digit) {
  switch (digit.unicode()) {
    case u'1': case u'2': case u'5': case u'6': return 1900;
    case u'3': case u'4': case u'7': case u'8': return 2000;
    default: return 0;  // 9 and 0: the 1800s, or no digit at all
  }
}

}  // namespace

std::optional<int> ageFromResidentNumber(const QString& residentNumber, const QDate& today) {
  constexpr qsizetype kCenturyDigit = 7;  // the eighth character, after "YYMMDD-"
  if (residentNumber.size() <= kCenturyDigit) return std::nullopt;
  const int century = centuryOf(residentNumber.at(kCenturyDigit));
  if (century == 0) return std::nullopt;
  bool yearOk = false, monthOk = false, dayOk = false;
  const int year = residentNumber.mid(0, 2).toInt(&yearOk);
  const int month = residentNumber.mid(2, 2).toInt(&monthOk);
  const int day = residentNumber.mid(4, 2).toInt(&dayOk);
  if (!yearOk || !monthOk || !dayOk) return std::nullopt;
  const QDate birth(century + year, month, day);
  if (!birth.isValid() || birth <= QDate(1900, 1, 1) || birth > today) return std::nullopt;
  return int(birth.daysTo(today) / 365) + 1;
}
