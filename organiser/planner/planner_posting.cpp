#include "organiser/planner/planner_posting.h"

#include "organiser/anniversaries/anniversary_dates.h"
#include "organiser/calendar_days.h"
#include "organiser/planner/planner_memo.h"
#include "organiser/planner/year_file.h"
#include "foundation/routines/lunar_calendar.h"
#include "platform/dbf/table.h"

#include <QDate>

namespace {

// The year of the file a day goes to: the date's own, this year's for a
// text that is no day of the calendar.
int fileYearOf(const QString& date) {
  const QDate day = QDate::fromString(date, QStringLiteral("yyyy.MM.dd"));
  return day.isValid() ? day.year() : QDate::currentDate().year();
}

}  // namespace

void PostYearlyToPlanner(const QString& dataFolder, const QString& mode, int year, const QString& date,
                         const QString& text, const QString& note, const QString& name, const QString& mark) {
  // Any mark but "음" is a solar date, as PostToPlanner takes it.
  const QString calendar = mark.trimmed() == u"음" ? QStringLiteral("음") : QStringLiteral("양");
  const QString day = anniversaryDatesIn(year, date.trimmed(), calendar, QStringLiteral("Y")).solar;
  if (day == QStringView(kNoLunarDate)) return;
  PostToPlanner(dataFolder, mode, day, text, note, name, QStringLiteral("양"));
}

void PostToPlanner(const QString& dataFolder, const QString& mode, const QString& date, const QString& text,
                   const QString& note, const QString& name, const QString& mark) {
  QString solar = date.trimmed();
  if (mark.trimmed() == u"음") {
    solar = solarOfLunarDay(solar);
    if (solar == QStringView(kNoLunarDate)) return;
  } else {
    bool numbered = false;
    const int year = solar.left(4).toInt(&numbered);
    if (numbered && solar.size() == 10) solar = solarDayInYear(year, solar.mid(5));
  }
  // The file of the solar day, so a lunar date that falls in the next
  // January is shown in the year it falls in.
  dbf::Table yearFile;
  openYearFile(dataFolder, yearFile, fileYearOf(solar));
  const QString line = anniversaryPlannerLine(text, note, name);
  if (mode == u"A")
    postPlannerLine(yearFile, solar, plannerLunarOf(solar), line);
  else
    removePlannerLine(yearFile, solar, line);
  yearFile.close();
}
