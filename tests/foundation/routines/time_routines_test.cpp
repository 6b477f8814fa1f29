/*
 * Checks two ways of taking the difference of two clock times given as text, with or without
 * seconds. One treats an end before the start as the next day, the other lets the result go
 * negative.
 */
#include "foundation/routines/time_routines.h"

#include <gtest/gtest.h>

namespace {

struct TimeRoutinesCase {
  QString a, b, want;
};

// From 23:30 to 00:15 crosses midnight and gives 45 minutes, while equal times give zero. An empty
// time or one written like 9:3 gives the fixed answer 12:00:00.
TEST(TimeRoutines, MeasuresFromStartToEnd) {
  const TimeRoutinesCase cases[] = {
      {QStringLiteral("23:30"), QStringLiteral("00:15"), QStringLiteral("00:45:00")},
      {QStringLiteral("09:00"), QStringLiteral("17:30"), QStringLiteral("08:30:00")},
      {QStringLiteral("09:00:10"), QStringLiteral(" 09:01:05 "), QStringLiteral("00:00:55")},
      {QStringLiteral("10:00"), QStringLiteral("10:00"), QStringLiteral("00:00:00")},
      {QString(), QStringLiteral("10:00"), QStringLiteral("12:00:00")},
      {QStringLiteral("10:00"), QStringLiteral(" 9:3 "), QStringLiteral("12:00:00")},
  };
  for (const TimeRoutinesCase& c : cases)
    EXPECT_EQ(xTimeDiff(c.a, c.b).toStdString(), c.want.toStdString())
        << c.a.toStdString() << " " << c.b.toStdString();
}

// The first time minus the second: 10:00 less 10:30 stays negative, and the minus sign appears at
// the minutes.
TEST(TimeRoutines, SubtractsWithoutWrapping) {
  const TimeRoutinesCase cases[] = {
      {QStringLiteral("10:30"), QStringLiteral("10:00"), QStringLiteral("00:30:00")},
      {QStringLiteral("12:00:30"), QStringLiteral("11:59"), QStringLiteral("00:01:30")},
      {QStringLiteral("10:00"), QStringLiteral("10:30"), QStringLiteral("00:-30:00")},
  };
  for (const TimeRoutinesCase& c : cases)
    EXPECT_EQ(xTimeSubtract(c.a, c.b).toStdString(), c.want.toStdString())
        << c.a.toStdString() << " " << c.b.toStdString();
}

}  // namespace
