#pragma once

#include <QString>

// The day an anniversary or a yearly event falls on in a given year, the
// same wherever it is posted or listed.

// year's copy of a solar month and day ("MM.DD") as "YYYY.MM.DD": 29
// February falls on the 28th in a common year, which has no 29th.
QString solarDayInYear(int year, const QString& monthDay);

// The solar date of a lunar date "YYYY.MM.DD" (ordinary month): a 30th in a
// month of 29 days is that month's last day, the 29th. kNoLunarDate when
// the converter cannot convert it.
QString solarOfLunarDay(const QString& lunarDate);

// lunarDate with its day moved back to the last day of its month when the
// month is shorter; any date the table does not hold is returned as it is.
QString lunarDayThatExists(const QString& lunarDate);
