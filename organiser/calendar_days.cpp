/*
 * Moves a day that the year or lunar month lacks back to its last day, working on fixed-width
 * text.
 */
#include "organiser/calendar_days.h"

#include "foundation/routines/lunar_calendar.h"

#include <QDate>

QString solarDayInYear(int year, const QString& monthDay) {
  // "02.29" gives "2023.02.28" for 2023 but "2024.02.29" for 2024.
  const QString day = monthDay == u"02.29" && !QDate::isLeapYear(year) ? QStringLiteral("02.28") : monthDay;
  return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + u'.' + day;
}

QString lunarDayThatExists(const QString& lunarDate) {
  if (lunarDate.size() != 10 || lunarDate.mid(8, 2) != u"30") return lunarDate;
  const int year = lunarDate.left(4).toInt();
  const int month = lunarDate.mid(5, 2).toInt();
  // Has to precede the lookup, as year and month become array indexes.
  if (year < kFirstLunarYear || year > kLastLunarYear || month < 1 || month > 12) return lunarDate;
  // The offset puts kFirstLunarYear at index 1, not 0.
  const LunarYearRecord& record = lunarYearTable()[year - (kFirstLunarYear - 1)];
  if (record.monthLengths[month - 1] >= 30) return lunarDate;
  return lunarDate.left(8) + QString::number(record.monthLengths[month - 1]);
}

QString solarOfLunarDay(const QString& lunarDate) {
  bool leap = false;  // the organiser keeps no leap-month mark
  return xConvertLunar(lunarDayThatExists(lunarDate), leap, u"R");
}
