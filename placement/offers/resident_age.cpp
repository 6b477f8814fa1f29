/*
 * Counts an age from the birth date in a resident number; text that yields no valid date fails
 * isValid and gives none.
 */
#include "placement/offers/resident_age.h"

#include "placement/records/birth_dates.h"

std::optional<int> ageFromResidentNumber(const QString& residentNumber, const QDate& today) {
  const QDate birth = QDate::fromString(birthDateFromResidentNumber(residentNumber), QStringLiteral("yyyy.MM.dd"));
  if (!birth.isValid() || birth <= QDate(1900, 1, 1) || birth > today) return std::nullopt;
  return int(birth.daysTo(today) / 365) + 1;
}
