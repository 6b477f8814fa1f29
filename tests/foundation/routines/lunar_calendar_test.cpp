#include "foundation/routines/lunar_calendar.h"

#include <gtest/gtest.h>

#include <QDate>

#include <numeric>

namespace {

QDate dateOf(int yyyymmdd) { return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100); }

const LunarYearRecord& recordOf(int year) { return lunarYearTable()[year - lunarYearTable().front().year]; }

QString convert(const char* date, const char* mode, bool* leapOut = nullptr) {
  bool leap = false;
  QString result = convertLunarDate(QString::fromUtf8(date), leap, QString::fromUtf8(mode));
  if (leapOut) *leapOut = leap;
  return result;
}

TEST(LunarYearTable, EachNewYearPlusItsMonthsIsTheNextNewYear) {
  const auto table = lunarYearTable();
  ASSERT_EQ(table.front().year, kFirstLunarYear - 1);
  ASSERT_EQ(table.back().year, kLastLunarYear + 1);
  for (size_t i = 0; i + 1 < table.size(); ++i) {
    const LunarYearRecord& r = table[i];
    SCOPED_TRACE(r.year);
    EXPECT_EQ(table[i + 1].year, r.year + 1);
    for (int length : r.monthLengths) EXPECT_TRUE(length == 29 || length == 30);
    if (r.leapMonth == 0)
      EXPECT_EQ(r.leapLength, 0);
    else
      EXPECT_TRUE(r.leapMonth <= 12 && (r.leapLength == 29 || r.leapLength == 30));
    const int days = std::accumulate(std::begin(r.monthLengths), std::end(r.monthLengths), 0) + r.leapLength;
    EXPECT_EQ(dateOf(r.newYear).addDays(days), dateOf(table[i + 1].newYear));
    EXPECT_EQ(dateOf(r.newYear).year(), r.year);
  }
}

// The rows the calendar has always carried. Its 1901 row held "1900.01.01"
// for the lunar date of 1 January 1901, which put every day of 1901 before
// lunar new year into the wrong month; the real date is 1900.11.11. Its 2016
// row put lunar new year on 9 February, a day late: the Korean calendar has
// it on 8 February 2016 (설날), with a first month of 30 days.
TEST(LunarYearTable, AgreesWithTheRowsTheCalendarAlwaysCarried) {
  struct Row {
    int year;
    int newYear;
    int lunarOfJanuaryFirst;
    int months[12];
    int leapMonth;
    int leapLength;
  };
  const Row rows[] = {
      {1901, 19010219, 19001111, {29, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30, 29}, 0, 0},
      {1902, 19020208, 19011122, {30, 29, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30}, 0, 0},
      {1906, 19060125, 19051207, {29, 30, 30, 29, 29, 30, 29, 30, 29, 30, 29, 30}, 4, 30},
      {2014, 20140131, 20131201, {29, 30, 29, 30, 29, 30, 29, 30, 30, 30, 29, 30}, 9, 29},
      {2016, 20160208, 20151122, {30, 29, 30, 29, 29, 30, 29, 30, 30, 29, 30, 30}, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.year);
    const LunarYearRecord& r = recordOf(row.year);
    EXPECT_EQ(r.newYear, row.newYear);
    EXPECT_EQ(r.lunarOfJanuaryFirst, row.lunarOfJanuaryFirst);
    EXPECT_TRUE(std::equal(std::begin(row.months), std::end(row.months), r.monthLengths));
    EXPECT_EQ(r.leapMonth, row.leapMonth);
    EXPECT_EQ(r.leapLength, row.leapLength);
  }
}

// Every day of the range: the lunar date moves on by one day at a time, and
// converting it back gives the day, except for days of a leap month (the
// lunar-to-solar direction always means the ordinary month) and the days of
// January 1901 that still belong to lunar year 1900.
TEST(LunarCalendar, EveryDayRoundTripsAndAdvancesByOne) {
  int leapDays = 0;
  int previousMonth = 0;
  int previousDay = 0;
  bool previousLeap = false;
  for (QDate d(kFirstLunarYear, 1, 1); d.year() <= kLastLunarYear; d = d.addDays(1)) {
    bool leap = false;
    const QString lunar = convertLunarDate(d.toString(u"yyyy.MM.dd"), leap, u"N");
    ASSERT_EQ(lunar.size(), 10) << d.toString().toStdString();
    const int month = lunar.mid(5, 2).toInt();
    const int day = lunar.mid(8, 2).toInt();
    if (previousDay != 0) {
      const bool nextDay = day == previousDay + 1 && month == previousMonth && leap == previousLeap;
      const bool nextMonth = day == 1 && previousDay >= 29;
      ASSERT_TRUE(nextDay || nextMonth) << d.toString().toStdString() << " " << lunar.toStdString();
    }
    previousMonth = month;
    previousDay = day;
    previousLeap = leap;
    if (leap) {
      ++leapDays;
      continue;
    }
    bool untouched = true;
    const QString back = convertLunarDate(lunar, untouched, u"R");
    EXPECT_TRUE(untouched);
    if (lunar.startsWith(u"1900"))
      EXPECT_EQ(back, u"0000.00.00");
    else
      ASSERT_EQ(back, d.toString(u"yyyy.MM.dd")) << lunar.toStdString();
  }
  EXPECT_GT(leapDays, 70 * 29);
}

TEST(LunarCalendar, ConvertsTheKnownDates) {
  struct Case {
    const char* date;
    const char* mode;
    const char* result;
    bool leap;
  };
  const Case cases[] = {
      {"2013.04.11", "N", "2013.03.02", false},
      {"2014.11.01", "N", "2014.09.09", true},   // the leap ninth month of 2014
      {"2014.10.23", "N", "2014.09.30", false},  // the day before it begins
      {"2016.01.01", "N", "2015.11.22", false},
      {"2016.02.08", "N", "2016.01.01", false},
      {"2016.02.09", "N", "2016.01.02", false},
      {"1901.01.01", "N", "1900.11.11", false},
      {"1901.02.19", "N", "1901.01.01", false},
      {"2017.02.26", "N", "2017.02.01", false},  // the official calendar, a day before ICU's
      {"2017.03.01", "N", "2017.02.04", false},
      {"2033.12.31", "N", "2033.11.10", true},  // 1 January 2034 lies in a leap month
      {"2034.01.01", "N", "2033.11.11", true},
      {"2034.01.19", "N", "2033.11.29", true},
      {"2034.01.20", "N", "2033.12.01", false},
      // The new moon of 7 August 2051 falls five minutes after midnight in
      // Korea: the seventh month starts that day, not the day before.
      {"2051.08.06", "N", "2051.06.30", false},
      {"2051.08.07", "N", "2051.07.01", false},
      {"2100.12.31", "N", "2100.12.01", false},
      {"2014.10.01", "R", "2014.11.22", false},  // after the 29 days of the leap month
      {"2014.09.15", "R", "2014.10.08", false},
      {"2016.01.01", "R", "2016.02.08", false},
      {"2100.12.29", "R", "2101.01.28", false},
  };
  for (const Case& c : cases) {
    bool leap = false;
    EXPECT_EQ(convert(c.date, c.mode, &leap), QString::fromUtf8(c.result)) << c.date << c.mode;
    EXPECT_EQ(leap, c.leap) << c.date;
  }
}

TEST(LunarCalendar, RefusesDatesOutsideTheRangeOrMalformed) {
  const char* solar[] = {"1900.12.31", "2101.01.01", "",        "2",          "20x3.04.11",
                         "2013.02.30", "2013.13.01", "2013.04", "2013.04.1x", "9999.99.99"};
  for (const char* date : solar) EXPECT_EQ(convert(date, "N"), u"0000.00.00") << date;
  const char* lunar[] = {"1900.12.01", "2101.01.01", "2013.13.01", "2013.00.05",
                         "2013.05.31", "2013.05.00", "2013.0x.01", ""};
  for (const char* date : lunar) EXPECT_EQ(convert(date, "R"), u"0000.00.00") << date;
}

TEST(LunarCalendar, LunarToSolarLeavesTheLeapFlagAsTheCallerSetIt) {
  bool leap = true;
  EXPECT_EQ(xConvertLunar(u"2014.09.15", leap, u"R"), u"2014.10.08");
  EXPECT_TRUE(leap);
  EXPECT_EQ(xConvertLunar(u"2014.11.01", leap, u"N"), u"2014.09.09");
  EXPECT_TRUE(leap);
  EXPECT_EQ(xConvertLunar(u"2014.12.01", leap, u"N"), u"2014.10.10");
  EXPECT_FALSE(leap);
}

TEST(LunarCalendar, NamesTheDayAndTheYear) {
  EXPECT_EQ(lunarDayLine(u"2013.03.02", false), u"4346년 03월 02일 (평달)");
  EXPECT_EQ(lunarDayLine(u"2014.09.09", true), u"4347년 09월 09일 (윤달)");
  EXPECT_EQ(lunarDayLine(u"0000.00.00", false), u"2333년 00월 00일 (평달)");
  EXPECT_EQ(lunarYearName(2013), u"계사(癸巳)년 / 뱀  ");
  EXPECT_EQ(lunarYearName(1984), u"갑자(甲子)년 / 쥐  ");
  EXPECT_EQ(lunarYearName(2043), u"계해(癸亥)년 / 돼지");
  EXPECT_EQ(lunarYearName(0), u"");
}

}  // namespace
