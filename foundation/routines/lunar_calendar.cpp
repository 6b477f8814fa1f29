/*
 * Converts dates between the solar and the lunar calendar from a table of yearly records, and
 * words lunar days and years for display. convertLunarDate checks the text, then hands it to
 * solarToLunar for mode "N" or to lunarToSolar for any other mode. solarToLunar starts from the
 * lunar date of 1 January and walks on month by month, while lunarToSolar adds up month lengths
 * from the lunar new year. Only a successful conversion to a lunar date writes leap; otherwise the
 * caller's value stays.
 */
#include "foundation/routines/lunar_calendar.h"

#include "foundation/routines/date_routines.h"

#include <QDate>

#include <array>

namespace {

constexpr LunarYearRecord kTable[] = {
#include "foundation/routines/lunar_year_table.inc"
};
// solarToLunar also reads the record of the year before its date, so the table must begin one year
// before the first year accepted.
static_assert(kTable[0].year == kFirstLunarYear - 1);
static_assert(std::size(kTable) == kLastLunarYear - kFirstLunarYear + 3);

constexpr std::array<const char16_t*, 10> kStemsHangul = {u"갑", u"을", u"병", u"정", u"무",
                                                          u"기", u"경", u"신", u"임", u"계"};
constexpr std::array<const char16_t*, 10> kStemsHanja = {u"甲", u"乙", u"丙", u"丁", u"戊",
                                                         u"己", u"庚", u"辛", u"壬", u"癸"};
constexpr std::array<const char16_t*, 12> kBranchesHangul = {u"자", u"축", u"인", u"묘", u"진", u"사",
                                                             u"오", u"미", u"신", u"유", u"술", u"해"};
constexpr std::array<const char16_t*, 12> kBranchesHanja = {u"子", u"丑", u"寅", u"卯", u"辰", u"巳",
                                                            u"午", u"未", u"申", u"酉", u"戌", u"亥"};
constexpr std::array<const char16_t*, 12> kAnimals = {u"쥐  ", u"소", u"호랑이", u"토끼", u"용", u"뱀  ",
                                                      u"말  ", u"양", u"원숭이", u"닭  ", u"개", u"돼지"};

// Indexes without a bounds check, so year must lie in the table; convertLunarDate tests the range
// before its helpers come here.
const LunarYearRecord& recordOf(int year) { return kTable[year - kTable[0].year]; }

QDate dateOf(int yyyymmdd) { return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100); }

QString dateText(int year, int month, int day) {
  return QStringLiteral("%1.%2.%3")
      .arg(year, 4, 10, QLatin1Char('0'))
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(day, 2, 10, QLatin1Char('0'));
}

// A part of "YYYY.MM.DD" read as a number: digits only, a blank part is 0,
// anything else -1.
int partOf(QStringView date, qsizetype from, qsizetype length) {
  const QStringView part = date.mid(from, length).trimmed();
  if (part.isEmpty()) return 0;
  bool ok = false;
  const int value = part.toInt(&ok);
  // toInt accepts a sign, so without this test "+5" would count as 5.
  for (QChar c : part)
    if (!c.isDigit()) return -1;
  return ok ? value : -1;
}

QString solarToLunar(QDate day, bool& leap) {
  const LunarYearRecord& a = recordOf(day.year());
  const LunarYearRecord* c = &recordOf(day.year() - 1);
  int ly = a.lunarOfJanuaryFirst / 10000;
  int lm = a.lunarOfJanuaryFirst / 100 % 100;
  // n is the day counted from the start of lunar month lm. If 1 January 2024 is lunar 2023.11.20,
  // 10 February gives 20 + 40 = 60; taking off months of 29 and 30 days leaves 1, the first day of
  // 2024's month 1.
  int n = a.lunarOfJanuaryFirst % 100 + int(QDate(day.year(), 1, 1).daysTo(day));
  // A start inside the leap month counts as a day past the ordinary month
  // of that number, so the walk below steps into the leap month.
  if (a.januaryFirstInLeapMonth) n += c->monthLengths[lm - 1];
  leap = false;
  for (;;) {
    // This must come before monthLengths is read: month 13 is month 1 of the next lunar year,
    // whose lengths stand in the record of the solar year itself.
    if (lm > 12) {
      lm = 1;
      ++ly;
      c = &a;
    }
    if (n <= c->monthLengths[lm - 1]) break;
    n -= c->monthLengths[lm - 1];
    ++lm;
    // A leap month follows the ordinary month of the same number. When the day falls inside it, lm
    // goes back to that number with leap set; otherwise its days are taken off too. A leapMonth of
    // 0 never matches, as lm is at least 2 here.
    if (lm - 1 == c->leapMonth) {
      if (n <= c->leapLength) {
        --lm;
        leap = true;
        break;
      }
      n -= c->leapLength;
    }
  }
  return dateText(ly, lm, n);
}

QString lunarToSolar(int year, int month, int day) {
  const LunarYearRecord& a = recordOf(year);
  // The count starts at newYear, which is itself day 1 of month 1.
  int days = day - 1;
  for (int m = 1; m < month; ++m) days += a.monthLengths[m - 1];
  // With a leap month 4, month 5 starts leapLength days later, while month 4 itself comes before
  // the leap month and is not moved.
  if (a.leapMonth != 0 && month > a.leapMonth) days += a.leapLength;
  return xDateToStr(dateOf(a.newYear).addDays(days));
}

}  // namespace

std::span<const LunarYearRecord> lunarYearTable() { return kTable; }

QString convertLunarDate(QStringView date, bool& leap, QStringView mode) {
  // The range is tested on the text first, as callers have always relied on.
  const QStringView yearText = date.left(4);
  if (yearText < QString::number(kFirstLunarYear) || yearText > QString::number(kLastLunarYear))
    return QString::fromUtf16(kNoLunarDate);
  // Texts such as "2" pass the comparison above without naming a year.
  const int year = partOf(date, 0, 4);
  const int month = partOf(date, 5, 2);
  const int day = partOf(date, 8, 2);
  // Blank parts arrive as 0 and pass this test; isValid or the range test below refuses them.
  if (year < kFirstLunarYear || year > kLastLunarYear || month < 0 || day < 0)
    return QString::fromUtf16(kNoLunarDate);
  if (mode == u"N") {
    const QDate solar(year, month, day);
    if (date.size() != 10 || !solar.isValid()) return QString::fromUtf16(kNoLunarDate);
    return solarToLunar(solar, leap);
  }
  if (month < 1 || month > 12 || day < 1 || day > 30) return QString::fromUtf16(kNoLunarDate);
  return lunarToSolar(year, month, day);
}

QString xConvertLunar(QStringView date, bool& leap, QStringView mode) {
  return convertLunarDate(date, leap, mode);
}

QString lunarDayLine(QStringView lunarDate, bool leap) {
  const int year = partOf(lunarDate, 0, 4);
  return QStringLiteral("%1년 %2월 %3일 %4")
      .arg(std::max(year, 0) + 2333, 4, 10, QLatin1Char('0'))
      .arg(lunarDate.mid(5, 2).toString(), lunarDate.mid(8, 2).toString(),
           leap ? QStringLiteral("(윤달)") : QStringLiteral("(평달)"));
}

QString lunarYearName(int year) {
  if (year < 1) return {};
  // The added 60 keeps years 1 to 3 from giving a negative index. 2024 gives 2020 % 60 = 40, so
  // stem 0 and branch 4: "갑진".
  const int cycle = ((year - 4) % 60 + 60) % 60;  // 0 is 갑자
  const int stem = cycle % 10;
  const int branch = cycle % 12;
  return QString::fromUtf16(kStemsHangul[stem]) + QString::fromUtf16(kBranchesHangul[branch]) +
         QLatin1Char('(') + QString::fromUtf16(kStemsHanja[stem]) +
         QString::fromUtf16(kBranchesHanja[branch]) + QStringLiteral(")년 / ") +
         QString::fromUtf16(kAnimals[cycle % 12]);
}
