#pragma once

#include <QString>

// TFormSLDays.PostToPlanner as a routine of its own: adds (mode "A") or
// removes (any other mode, "D") the planner line of one anniversary on its
// day, in the year file of the day's solar date (TIME/SL<yyyy>.DBF of
// dataFolder, created when missing). The line is anniversaryPlannerLine(text,
// note, name); with mark "음" date is lunar and goes to its solar date
// first (solarOfLunarDay: a 30th of a month of 29 days is its 29th); a
// solar 29 February of a common year goes to the 28th (solarDayInYear), as
// the anniversary list shows it. A date that is no day of the calendar
// goes, as it is, to this
// year's file. A lunar date the converter
// cannot convert posts nothing. A day whose memo is left blank is deleted.
// Opens and closes the year file itself; failures of the engine throw
// Failure. User-interface thread only.
void PostToPlanner(const QString& dataFolder, const QString& mode, const QString& date, const QString& text,
                   const QString& note, const QString& name, const QString& mark);

// PostToPlanner of the copy in year of an anniversary that repeats yearly,
// on the day the anniversary list shows for year (anniversaryDatesIn): a
// lunar day whose solar day would fall in the next year is that of the
// lunar year before, so the day posted is in year's planner and is the day
// listed. A lunar date the converter cannot convert posts nothing.
void PostYearlyToPlanner(const QString& dataFolder, const QString& mode, int year, const QString& date,
                         const QString& text, const QString& note, const QString& name, const QString& mark);
