#pragma once

#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// The events the planner writes into the days of a year from outside its
// day grid: the yearly rows of SLMS.DBF (annual events and the customers'
// yearly anniversaries) and one text on the same day of every month. Each
// event is one line of its day's memo (eventPlannerLine); a line the memo
// holds already is moved to its end, not doubled, and a day the year file
// lacks is appended. Both work on the planner's open year file, leaving its
// cursor on the last day written. Failures of the engine throw Failure; the
// days written before stay written. User-interface thread only.

// TFormYearMain.PostEvent: the line of text, note and name on date (its
// lunar date lunar, written when the day is new).
void PostEvent(dbf::Table& yearFile, const QString& date, const QString& lunar, const QString& note,
               const QString& name, const QString& text);

// The yearly copy: every row of anniversaries (SLMS.DBF, from its first row
// in its current order) whose SLMS05 is "Y" is posted on its solar day of
// year: a solar row ("양") on year + SLMS02M; any other row on the solar
// date of the lunar year + SLMS02M, or of the lunar year before when that
// falls after year, and also on the solar date of the lunar year before
// when that falls in year. A lunar date the converter cannot convert is
// skipped. beforeRow, when given, runs before each row (the screen keeps
// its window alive there). Returns the number of rows skipped for it.
int copyYearlyEvents(dbf::Table& anniversaries, dbf::Table& yearFile, int year,
                     const std::function<void()>& beforeRow = {});

// Why the monthly event of day and content is refused, or "" when it is
// not: an empty content, or a day other than "01" to "32".
QString monthlyEventRefusal(const QString& day, const QString& content);

// The monthly event: content (trimmed) on day of each month of year; day
// "32", or a day past a month's end, is that month's last day (February has
// 29 days in a year divisible by 4). REQUIRES: monthlyEventRefusal() is "".
void postMonthlyEvent(dbf::Table& yearFile, int year, const QString& day, const QString& content);
