// Writes the per-year table of the Korean lunisolar calendar that the date
// picker converts with (foundation/routines/lunar_year_table.inc), from ICU's
// "dangi" calendar, checked after 2050 against accurate new moons. Build and
// run from the repository root:
//
//   npm install --prefix /tmp/lunar astronomy-engine@2.1.19
//   NODE_PATH=/tmp/lunar/node_modules node tools/new_moons.js 2050 2102 > /tmp/new_moons.txt
//   g++ -std=c++20 -O2 tools/gen_lunar_years.cpp -o /tmp/gen_lunar_years $(pkg-config --cflags --libs icu-i18n)
//   /tmp/gen_lunar_years /tmp/new_moons.txt > foundation/routines/lunar_year_table.inc
//
// One row per lunar year Y from kFirstYear to kLastYear: the lengths of the
// ordinary months 1 to 12, the leap month (0 or the month it follows) and its
// length, the solar date of lunar new year, and the lunar date on solar
// 1 January of Y (a date of lunar year Y - 1) and whether that day lies in
// the leap month. Dates are YYYYMMDD numbers.
//
// A lunar month starts on the day, in Korean time (UTC+9), of its new moon.
// ICU computes new moons with a coarse model; where one falls near midnight
// in Korea it can start a month a day away from the calendar the Korea
// Astronomy and Space Science Institute publishes. Compared with that
// calendar over 1900 to 2050, the one such month is the second of 2017
// (official: 26 February): kOfficialStarts sets it. After 2050 no official
// calendar exists; there every month start is checked against the new moons
// of an accurate ephemeris (tools/new_moons.js). Where ICU's day differs and
// the accurate new moon lies more than kMargin from midnight, the month
// starts on the accurate day; a new moon within kMargin of midnight could lie
// on either side (the Earth's rotation in the coming decades is not known to
// the minute), so ICU's day is kept and the month is reported on the error
// stream, as is every month moved. The leap months after 2050 are checked to
// hold no principal solar term, as the calendar's rule wants.
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2101;
constexpr int kFirstCheckedYear = 2051;  // solar years from which month starts are checked
constexpr double kMargin = 5 * 60;       // seconds either side of midnight
constexpr double kKoreanOffset = 9 * 3600;
constexpr double kSecondsPerDay = 86400;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int dayNumber(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int civilDate(int days) {  // as YYYYMMDD
  days += 719468;
  const int era = (days >= 0 ? days : days - 146096) / 146097;
  const int doe = days - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp + (mp < 10 ? 3 : -9);
  return (yoe + era * 400 + (m <= 2)) * 10000 + m * 100 + d;
}

int dayNumber(int yyyymmdd) { return dayNumber(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100); }

struct MonthStart {
  int day;  // dayNumber of the first day
  int year;
  int month;
  bool leap;
};

struct OfficialStart {
  int year;
  int month;
  int date;  // YYYYMMDD
};
constexpr OfficialStart kOfficialStarts[] = {{2017, 2, 20170226}};

// An accurate event: seconds since 1970-01-01 in Korean time.
struct Event {
  double koreanSeconds;
  int longitude;  // of a solar term
  int day() const { return int(std::floor(koreanSeconds / kSecondsPerDay)); }
  // Seconds to the nearest midnight in Korea.
  double fromMidnight() const {
    const double intoDay = koreanSeconds - day() * kSecondsPerDay;
    return std::min(intoDay, kSecondsPerDay - intoDay);
  }
  void print() const {
    const double intoDay = koreanSeconds - day() * kSecondsPerDay;
    std::fprintf(stderr, "%d %02d:%02d:%02d KST", civilDate(day()), int(intoDay) / 3600, int(intoDay) / 60 % 60,
                 int(intoDay) % 60);
  }
};

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::exit(1);
}

void check(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) {
    std::fprintf(stderr, "%s: %s\n", what, u_errorName(status));
    std::exit(1);
  }
}

// The month starts of ICU's dangi calendar from lunar year kFirstYear - 2 to
// the first month after lunar year kLastYear.
std::vector<MonthStart> icuMonthStarts() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("UTC"));
  icu::GregorianCalendar solar(*utc, status);
  check(status, "gregorian calendar");
  std::unique_ptr<icu::Calendar> lunar(
      icu::Calendar::createInstance(utc->clone(), icu::Locale("ko_KR@calendar=dangi"), status));
  check(status, "dangi calendar");

  std::vector<MonthStart> starts;
  int lunarYear = kFirstYear - 2;  // the walk starts inside lunar year 1898
  solar.clear();
  solar.set(kFirstYear - 1, UCAL_JANUARY, 1, 12, 0, 0);
  for (;;) {
    const int y = solar.get(UCAL_YEAR, status);
    const int m = solar.get(UCAL_MONTH, status) + 1;
    const int d = solar.get(UCAL_DATE, status);
    check(status, "solar date");
    if (y > kLastYear + 1) break;  // the last year's closing months end in the next
    lunar->setTime(solar.getTime(status), status);
    const int lm = lunar->get(UCAL_MONTH, status) + 1;
    const int ld = lunar->get(UCAL_DATE, status);
    const bool leap = lunar->get(UCAL_IS_LEAP_MONTH, status) != 0;
    check(status, "lunar date");
    if (lm == 1 && ld == 1 && !leap) lunarYear = y;
    if (ld == 1) starts.push_back({dayNumber(y, m, d), lunarYear, lm, leap});
    solar.add(UCAL_DATE, 1, status);
    check(status, "next day");
  }
  return starts;
}

// New moons ("N") and principal solar terms ("T") of tools/new_moons.js.
void readEvents(const char* file, std::vector<Event>& newMoons, std::vector<Event>& terms) {
  std::FILE* in = std::fopen(file, "r");
  if (!in) fail("cannot open the file of new moons");
  char kind = 0;
  int y, mo, d, h, mi, longitude = 0;
  double s;
  char line[128];
  while (std::fgets(line, sizeof line, in)) {
    const int fields = std::sscanf(line, "%c %d-%d-%dT%d:%d:%lfZ %d", &kind, &y, &mo, &d, &h, &mi, &s, &longitude);
    if (fields < 7) fail("a line of the file of new moons cannot be read");
    const Event event{dayNumber(y, mo, d) * kSecondsPerDay + h * 3600 + mi * 60 + s + kKoreanOffset, longitude};
    (kind == 'N' ? newMoons : terms).push_back(event);
  }
  std::fclose(in);
}

void printMonth(const char* what, const MonthStart& start) {
  std::fprintf(stderr, "%s lunar %d/%02d%s: ", what, start.year, start.month, start.leap ? " (leap)" : "");
}

// Moves the month starts after 2050 to the accurate new moons where ICU's
// day is off by more than the margin, and reports the months within it.
void checkAgainstNewMoons(std::vector<MonthStart>& starts, const std::vector<Event>& newMoons) {
  const int firstChecked = dayNumber(kFirstCheckedYear, 1, 1);
  for (MonthStart& start : starts) {
    if (start.day < firstChecked) continue;
    const Event* nearest = nullptr;
    for (const Event& newMoon : newMoons)
      if (!nearest || std::abs(newMoon.day() - start.day) < std::abs(nearest->day() - start.day)) nearest = &newMoon;
    if (!nearest || std::abs(nearest->day() - start.day) > 1) fail("a month start has no new moon within a day");
    if (nearest->day() != start.day && nearest->fromMidnight() > kMargin) {
      printMonth("moved", start);
      std::fprintf(stderr, "%d -> %d, new moon ", civilDate(start.day), civilDate(nearest->day()));
      start.day = nearest->day();
    } else if (nearest->fromMidnight() <= kMargin) {
      printMonth("within the margin, kept", start);
      std::fprintf(stderr, "%d, new moon ", civilDate(start.day));
    } else {
      continue;
    }
    nearest->print();
    std::fprintf(stderr, "\n");
  }
}

// After 2050: every month is 29 or 30 days long, and a leap month holds no
// principal term.
void checkMonths(const std::vector<MonthStart>& starts, const std::vector<Event>& terms) {
  const int firstChecked = dayNumber(kFirstCheckedYear, 1, 1);
  for (size_t i = 0; i + 1 < starts.size(); ++i) {
    const MonthStart& start = starts[i];
    if (start.day < firstChecked) continue;
    const int length = starts[i + 1].day - start.day;
    if (length != 29 && length != 30) fail("a month after 2050 is neither 29 nor 30 days long");
    if (!start.leap) continue;
    for (const Event& term : terms)
      if (term.day() >= start.day && term.day() < starts[i + 1].day) {
        printMonth("a principal term in", start);
        term.print();
        fail("\nthe leap month breaks the calendar's rule");
      }
  }
}

struct LunarYear {
  int months[13] = {};
  int leapMonth = 0;
  int leapLength = 0;
  int newYear = 0;
  int lunarOfJanuaryFirst = 0;
  bool januaryFirstInLeapMonth = false;
};

std::map<int, LunarYear> yearsOf(const std::vector<MonthStart>& starts) {
  std::map<int, LunarYear> years;
  for (size_t i = 0; i + 1 < starts.size(); ++i) {
    const MonthStart& start = starts[i];
    const int length = starts[i + 1].day - start.day;
    LunarYear& year = years[start.year];
    if (start.leap) {
      year.leapMonth = start.month;
      year.leapLength = length;
    } else {
      year.months[start.month] = length;
    }
    if (start.month == 1 && !start.leap) year.newYear = civilDate(start.day);
    // The month that holds solar 1 January of the next solar year(s).
    for (int y = civilDate(start.day) / 10000; y <= civilDate(starts[i + 1].day) / 10000; ++y) {
      const int januaryFirst = dayNumber(y, 1, 1);
      if (januaryFirst < start.day || januaryFirst >= starts[i + 1].day) continue;
      years[y].lunarOfJanuaryFirst = start.year * 10000 + start.month * 100 + (januaryFirst - start.day + 1);
      years[y].januaryFirstInLeapMonth = start.leap;
    }
  }
  return years;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) fail("usage: gen_lunar_years NEW_MOONS_FILE  (made by tools/new_moons.js)");
  std::vector<MonthStart> starts = icuMonthStarts();
  for (const OfficialStart& official : kOfficialStarts)
    for (MonthStart& start : starts)
      if (start.year == official.year && start.month == official.month && !start.leap) start.day = dayNumber(official.date);

  std::vector<Event> newMoons, terms;
  readEvents(argv[1], newMoons, terms);
  checkAgainstNewMoons(starts, newMoons);
  checkMonths(starts, terms);
  const std::map<int, LunarYear> years = yearsOf(starts);

  std::printf(
      "// Generated by tools/gen_lunar_years.cpp from ICU's Korean lunisolar calendar,\n"
      "// corrected to the official Korean calendar where the two differ and after\n"
      "// 2050 to accurate new moons.\n"
      "// year, lengths of months 1-12, leap month, leap length, solar date of lunar\n"
      "// new year, lunar date on solar 1 January (YYYYMMDD), whether that day lies in\n"
      "// the leap month.\n");
  for (int y = kFirstYear; y <= kLastYear; ++y) {
    const LunarYear& ly = years.at(y);
    std::printf("{%d, {", y);
    for (int m = 1; m <= 12; ++m) std::printf(m == 1 ? "%d" : ", %d", ly.months[m]);
    std::printf("}, %d, %d, %d, %d, %s},\n", ly.leapMonth, ly.leapLength, ly.newYear, ly.lunarOfJanuaryFirst,
                ly.januaryFirstInLeapMonth ? "true" : "false");
  }
  return 0;
}
