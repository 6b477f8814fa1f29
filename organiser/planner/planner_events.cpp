/*
 * Works out on which days of a planner year an event falls and posts its line there.
 * copyYearlyEvents walks the anniversary table and passes each flagged row to postYearly, which
 * resolves solar and lunar dates and posts through PostEvent. postMonthlyEvent takes a shorter
 * way, one post per month with no name or note.
 */
#include "organiser/planner/planner_events.h"

#include "organiser/calendar_days.h"
#include "organiser/planner/planner_memo.h"
#include "organiser/planner/year_file.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/lunar_calendar.h"
#include "platform/dbf/table.h"

namespace {

QString plannerEventsYearText(int year) { return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')); }

QString solarOf(const QString& lunar) {
  bool leap = false;
  return xConvertLunar(lunar, leap, u"R");
}

// A failed conversion comes back as the marker kNoLunarDate, not as an empty text, so this has to
// be tested before the date is used.
bool converted(const QString& date) { return date != QStringView(kNoLunarDate); }

// copyYearlyEvents fills this by position, and all members are strings: reordering them compiles
// but mixes up the columns.
struct YearlyRow {
  QString monthDay, mark, text, name, note;
};

// Posts the row on its days of year; false when a lunar date of it could
// not be converted.
bool postYearly(dbf::Table& yearFile, int year, const YearlyRow& row) {
  const auto post = [&](const QString& date, const QString& lunar) {
    PostEvent(yearFile, date, lunar, row.note, row.name, row.text);
  };
  // Only this mark means solar; a blank mark is treated as lunar.
  if (row.mark.trimmed() == u"양") {
    const QString date = solarDayInYear(year, row.monthDay);
    post(date, plannerLunarOf(date));
    return true;
  }
  // A year's planner holds that year's days only: of the lunar years before
  // and of year, each day that falls in year is posted (none, one or two).
  // A 30th of a lunar month that has 29 days that year falls on the 29th.
  bool anyConverted = false;
  QString posted;
  // Lunar 12.01 shows why both years are tried: for 2024 it falls on 2024.01.11 (lunar 2023) and
  // on 2024.12.31 (lunar 2024), so it is posted twice. For 2025 it falls on 2024.12.31 and
  // 2026.01.19, so nothing is posted.
  for (const int lunarYear : {year - 1, year}) {
    const QString lunar = lunarDayThatExists(plannerEventsYearText(lunarYear) + u'.' + row.monthDay);
    const QString date = solarOf(lunar);
    if (!converted(date)) continue;
    // Set before the year test, so a row with no day in this year is not reported as skipped.
    anyConverted = true;
    if (date.left(4) != plannerEventsYearText(year) || date == posted) continue;
    post(date, lunar);
    posted = date;
  }
  return anyConverted;
}

}  // namespace

void PostEvent(dbf::Table& yearFile, const QString& date, const QString& lunar, const QString& note,
               const QString& name, const QString& text) {
  // The order of the strings changes here: PostEvent takes note, name, text, while
  // eventPlannerLine wants text, note, name.
  postPlannerLine(yearFile, date, lunar, eventPlannerLine(text, note, name));
}

int copyYearlyEvents(dbf::Table& anniversaries, dbf::Table& yearFile, int year,
                     const std::function<void()>& beforeRow) {
  int skipped = 0;
  for (anniversaries.goTop(); !anniversaries.eof(); anniversaries.skip()) {
    // Runs for unflagged rows too, and must leave the cursor of anniversaries alone, since the row
    // is read after it.
    if (beforeRow) beforeRow();
    if (anniversaries.text(u"SLMS05") != u"Y") continue;
    const YearlyRow row{anniversaries.text(u"SLMS02M"), anniversaries.text(u"SLMS03"), anniversaries.text(u"SLMS04"),
                        anniversaries.text(u"SLMS06"), anniversaries.text(u"SLMS08")};
    if (!postYearly(yearFile, year, row)) ++skipped;
  }
  return skipped;
}

QString monthlyEventRefusal(const QString& day, const QString& content) {
  if (content.trimmed().isEmpty()) return QStringLiteral("행사내용을 입력하십시오.");
  bool number = false;
  const int value = day.trimmed().toInt(&number);
  // Two characters are required, so "5" is refused and "05" passes.
  if (day.trimmed().size() != 2 || !number || value < 1 || value > 32)
    return QStringLiteral("행사일자는 '01'부터 '32'까지 입력할 수 있습니다.");
  return {};
}

void postMonthlyEvent(dbf::Table& yearFile, int year, const QString& day, const QString& content) {
  const int wanted = day.trimmed().toInt();
  for (int month = 1; month <= 12; ++month) {
    const QString monthText = plannerEventsYearText(year) + QStringLiteral(".%1").arg(month, 2, 10, QLatin1Char('0'));
    const int last = xDaysInMonth(monthText).toInt();
    // The smaller of the two days wins: "31" gives 30 in April, and "32" gives 31 in December.
    const QString date = monthText + QStringLiteral(".%1").arg(std::min(wanted, last), 2, 10, QLatin1Char('0'));
    postPlannerLine(yearFile, date, plannerLunarOf(date), content.trimmed());
  }
}
