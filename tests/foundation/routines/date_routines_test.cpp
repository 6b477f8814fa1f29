/*
 * Checks the date helpers against tables of inputs and exact results. The helpers that fall back
 * on the present, or fill in a missing year from it, take that date as an argument, so two fixed
 * constants stand in for the clock and the expected texts hold on any day. Each table is walked by
 * a loop that prints the input of a failing row. The tests share only constants and a row type, so
 * they can run in any order.
 */
#include "foundation/routines/date_routines.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

namespace {

// Mid-year, so the month after it, 202407, needs no change of year.
const QDate kToday(2024, 6, 15);
// The time is not midnight, so a result that fell back to now cannot be mistaken for a parsed
// date, which carries 00:00.
const QDateTime kNow(kToday, QTime(9, 41, 7));

TEST(DateRoutines, WritesAndTakesApartDates) {
  EXPECT_EQ(u8(xDateToStr(QDate(2024, 1, 5))), "2024.01.05");
  EXPECT_EQ(u8(xDateToStr(QDate())), "");
  // Folding the parts into one number checks all three at once: 2024 * 10000 + 1 * 100 + 5 =
  // 20240105.
  EXPECT_EQ(
      xYearOf(QDate(2024, 1, 5)) * 10000 + xMonthOf(QDate(2024, 1, 5)) * 100 + xDayOf(QDate(2024, 1, 5)),
      20240105);
  // Sunday comes first here but is day 7 in Qt's numbering, so an off-by-one in a name lookup
  // shows at this end.
  EXPECT_EQ(u8(xWeekdayName(QDate(2024, 1, 7))), u8(QStringLiteral("일")));
  EXPECT_EQ(u8(xWeekdayName(QDate(2024, 1, 1))), u8(QStringLiteral("월")));
  EXPECT_EQ(u8(xWeekdayName(QDate(2024, 1, 6))), u8(QStringLiteral("토")));
  EXPECT_EQ(u8(xWeekdayName(QDate())), "");
}

// What a date edit may save: the empty date, or a day (a month) that exists.
TEST(DateRoutines, TellsStorableDatesFromImpossibleOnes) {
  // 2024.1 .05 is a half-filled month and is refused, while a wholly blank mask counts as the
  // empty date. Hyphens pass as separators, but eight bare digits do not.
  const struct {
    const char* text;
    bool storable;
  } cases[] = {
      {"2024.02.29", true},  {"2026.12.31", true}, {"2024-01-05", true}, {"    .  .  ", true},
      {"", true},            {"2024.06", true},    {"    .  ", true},    {"2026.13.45", false},
      {"2023.02.29", false}, {"2100.02.29", false}, {"2024.04.31", false}, {"0000.01.01", false},
      {"2024.00.10", false}, {"2024.1 .05", false}, {"2024.  .  ", false}, {"2024.13", false},
      {"20240105", false},
  };
  for (const auto& c : cases) EXPECT_EQ(xIsStorableDate(QString::fromLatin1(c.text)), c.storable) << c.text;
}

// A day beyond the month is pulled back to its last day, so 2024.04.99 reads as 30 April. Month
// 13, a zero year, month or day, blanks and letters give the fallback instead, time included.
TEST(DateRoutines, ReadsDateTexts) {
  struct Case {
    QString s;
    QDateTime want;
  } cases[] = {
      {QStringLiteral("2024.01.05"), QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
      {QStringLiteral("2023.02.30"), QDateTime(QDate(2023, 2, 28), QTime(0, 0))},
      {QStringLiteral("2024.02.30"), QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
      {QStringLiteral("2024.04.99"), QDateTime(QDate(2024, 4, 30), QTime(0, 0))},
      // A one-digit day is that day, not the end of the month.
      {QStringLiteral("2024.01.5"), QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
      {QStringLiteral("2024.13.01"), kNow},
      {QStringLiteral("2024.00.01"), kNow},
      {QStringLiteral("0000.01.01"), kNow},
      {QStringLiteral("2024.01.00"), kNow},
      {QStringLiteral("2100.02.29"), kNow},
      {QStringLiteral("    .  .  "), kNow},
      {QStringLiteral("abc"), kNow},
  };
  for (const Case& c : cases) EXPECT_EQ(xStrToDate(c.s, kNow), c.want) << u8(c.s);
}

struct TextCase {
  QString s, want;
};

// A day after the month makes no difference, and month 13 answers 31 instead of failing.
TEST(DateRoutines, CountsDaysOfMonths) {
  const TextCase cases[] = {
      {QStringLiteral("2024.02"), QStringLiteral("29")}, {QStringLiteral("2023.02.10"), QStringLiteral("28")},
      {QStringLiteral("2100.02"), QStringLiteral("29")}, {QStringLiteral("2024.04.10"), QStringLiteral("30")},
      {QStringLiteral("2024.12"), QStringLiteral("31")}, {QStringLiteral("2024.13"), QStringLiteral("31")},
  };
  for (const TextCase& c : cases) EXPECT_EQ(u8(xDaysInMonth(c.s)), u8(c.want)) << u8(c.s);
}

TEST(DateRoutines, StepsMonthsInTheFormGiven) {
  // The day is carried over as text, so 2024.03.31 steps to 2024.02.31 and the result need not be
  // a real date. A text in no known form, such as one with a one-digit day, comes back unchanged.
  const TextCase prev[] = {
      {QStringLiteral("202401"), QStringLiteral("202312")},
      {QStringLiteral("2024.03"), QStringLiteral("2024.02")},
      {QStringLiteral("2024.03.31"), QStringLiteral("2024.02.31")},
      {QStringLiteral("2024.03.3"), QStringLiteral("2024.03.3")},
      {QString(), QString()},
  };
  for (const TextCase& c : prev) EXPECT_EQ(u8(xPrevMonth(c.s)), u8(c.want)) << u8(c.s);

  // Unlike the step back, an empty or unreadable text counts from today: June 2024 gives 202407.
  const TextCase next[] = {
      {QStringLiteral("202312"), QStringLiteral("202401")},
      {QStringLiteral("2024.12.05"), QStringLiteral("2025.01.05")},
      {QStringLiteral(" 2024.05 "), QStringLiteral("2024.06")},
      {QString(), QStringLiteral("202407")},
      {QStringLiteral("abc"), QStringLiteral("202407")},
      {QStringLiteral("2024.5.1"), QStringLiteral("2024.5.1")},
  };
  for (const TextCase& c : next) EXPECT_EQ(u8(xNextMonth(c.s, kToday)), u8(c.want)) << u8(c.s);
}

TEST(DateRoutines, NormalisesDateSpellings) {
  // A missing year comes from today, so 3.5 becomes 2024.03.05. Texts that are not recognised come
  // back exactly as typed, outer blanks included.
  const TextCase cases[] = {
      {QStringLiteral("3.5"), QStringLiteral("2024.03.05")},
      {QStringLiteral("3.15"), QStringLiteral("2024.03.15")},
      {QStringLiteral("12.5"), QStringLiteral("2024.12.05")},
      {QStringLiteral("12.25"), QStringLiteral("2024.12.25")},
      {QStringLiteral("2024.01"), QStringLiteral("2024.01.01")},
      {QStringLiteral("2024.01."), QStringLiteral("2024.01.01")},
      {QStringLiteral("24.01.05"), QStringLiteral("2024.01.05")},
      {QStringLiteral("2024년1월5일"), QStringLiteral("2024.01.05")},
      {QStringLiteral("2024.12.5"), QStringLiteral("2024.12.05")},
      {QStringLiteral("2024.1.15"), QStringLiteral("2024.01.15")},
      {QStringLiteral("2024-1-5"), QStringLiteral("2024.01.05")},
      {QStringLiteral("2024/01/05"), QStringLiteral("2024.01.05")},
      {QStringLiteral(" 2024.01.05 "), QStringLiteral("2024.01.05")},
      {QStringLiteral("20240105"), QStringLiteral("20240105")},
      {QStringLiteral("2024. 1. 5"), QStringLiteral("2024. 1. 5")},
      {QStringLiteral(" hello "), QStringLiteral(" hello ")},
  };
  for (const TextCase& c : cases) EXPECT_EQ(u8(xNormalizeDate(c.s, kToday)), u8(c.want)) << u8(c.s);
}

// The start day itself counts if it is a workday. From Saturday 23 December 2023 the search passes
// Sunday and then the holiday on Monday, so both conditions must be tested again after each step.
TEST(DateRoutines, FindsTheNextWorkday) {
  struct Case {
    QDate from, want;
  } cases[] = {
      {QDate(2024, 5, 3), QDate(2024, 5, 3)},      // a Friday
      {QDate(2024, 1, 6), QDate(2024, 1, 8)},      // Saturday to Monday
      {QDate(2024, 8, 15), QDate(2024, 8, 16)},    // a holiday on a Thursday
      {QDate(2023, 12, 23), QDate(2023, 12, 26)},  // weekend, then Christmas on the Monday
  };
  for (const Case& c : cases) {
    const QDateTime from(c.from, QTime(14, 30));
    EXPECT_EQ(xNextWorkday(from), QDateTime(c.want, QTime(14, 30))) << u8(xDateToStr(c.from));
  }
  // An invalid start must come back invalid; the search has no day to step from.
  EXPECT_FALSE(xNextWorkday(QDateTime()).isValid());
}

}  // namespace
