#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The age the job-offer screen proposes from a resident number
// ("YYMMDD-SNNNNNN"): the birth date is the first six digits, its century
// told by S, the digit after the dash: 1, 2, 5, 6 (the latter two for
// foreigners) the 1900s, 3, 4, 7, 8 the 2000s, 9 and 0 the 1800s. The age
// is the days from the birth date to today divided by 365, plus one, as
// ages are counted here. None for a number too short, a date that does not
// exist, a birth in the 1800s (the age would not be believed) or one after
// today.
std::optional<int> ageFromResidentNumber(const QString& residentNumber, const QDate& today);
