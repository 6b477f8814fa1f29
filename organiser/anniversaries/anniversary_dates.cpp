/*
 * Works out an anniversary's solar and lunar dates for a year: the calendar it was entered in
 * gives one date, and convert derives the other.
 */
#include "organiser/anniversaries/anniversary_dates.h"

#include "organiser/calendar_days.h"
#include "foundation/routines/lunar_calendar.h"

#include <QDate>

namespace {

const QString kSolarToLunar = QStringLiteral("N");
const QString kLunarToSolar = QStringLiteral("R");

QString convert(const QString& date, const QString& mode) {
  bool leap = false;  // the list keeps no leap-month mark
  return xConvertLunar(date, leap, mode);
}

QString anniversaryDatesYearText(int year) { return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')); }

}  // namespace

AnniversaryDates anniversaryDatesIn(int year, const QString& entered, const QString& calendar, const QString& repeat) {
  const bool solar = calendar.trimmed() == u"양";
  if (repeat == u"N") {
    if (solar) return {entered, convert(entered, kSolarToLunar)};
    return {convert(entered, kLunarToSolar), entered};
  }
  // "1980.03.15" gives "03.15"; the year entered plays no part in a yearly date.
  const QString monthDay = entered.mid(5, 5);
  if (solar) {
    const QString date = solarDayInYear(year, monthDay);
    return {date, convert(date, kSolarToLunar)};
  }
  QString lunar = lunarDayThatExists(anniversaryDatesYearText(year) + u'.' + monthDay);
  QString solarDate = convert(lunar, kLunarToSolar);
  // For 2024, lunar 12.15 falls on 2025.01.14, so lunar 2023.12.15 is taken instead, which is
  // 2024.01.25. The failure text reads as year 0 and causes no second try.
  if (solarDate.left(4).toInt() > year) {
    lunar = lunarDayThatExists(anniversaryDatesYearText(year - 1) + u'.' + monthDay);
    solarDate = convert(lunar, kLunarToSolar);
  }
  return {solarDate, lunar};
}

// Entered in 1980, the age in 2024 is 45, returned as " 45".
QString koreanAgeIn(int year, const QString& entered) {
  return QStringLiteral("%1").arg(year - entered.left(4).toInt() + 1, 3);
}
