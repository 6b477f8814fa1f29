#pragma once

#include <QDate>
#include <QString>

// Birth dates and ages of the record screens (job seekers, job offers),
// from the edits' texts "YYYY.MM.DD" and "######-#######". Stateless.

// The birth date a resident number gives, "YYYY.MM.DD": the century from
// the digit after the dash (1, 2, 5, 6: 1900s; 3, 4, 7, 8: 2000s; 9, 0:
// 1800s), the rest from the first six digits. Empty when the number has no
// six leading digits or no such digit after the dash, or the date does not
// exist.
QString birthDateFromResidentNumber(const QString& residentNumber);

// The age of a birth date on today, the one rule of the record screens and
// the registers: the days from the birth date to today integer-divided by
// 365. Empty when the text does not lie strictly between "1900.01.01" and
// "2100.01.01" or is no date.
QString ageByDays(const QString& birthDate, const QDate& today);
