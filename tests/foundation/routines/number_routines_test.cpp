/*
 * Checks the helpers that read numbers from text, count record codes up, spell amounts in Korean
 * and split off VAT. The readers forgive stray characters, but an integer that does not fit must
 * raise a Failure instead of wrapping. The limits of the integer types appear in several tables
 * because that is where such arithmetic breaks first.
 */
#include "foundation/routines/number_routines.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/failure.h"
#include "tests/support/qstring_printing.h"

namespace {

// Stray characters are skipped, so 12a3 reads as 123, and a minus counts only in front: 1-2 is 12.
// A decimal point ends the number without rounding. Leading zeros must not count towards overflow,
// as the 22-character row shows.
TEST(NumberRoutines, ReadsIntegersLeniently) {
  struct Case {
    QString s;
    int want;
  } cases[] = {
      {QString(), 0},
      {QStringLiteral("    .  .  "), 0},
      {QStringLiteral("5,678"), 5678},
      {QStringLiteral("12a3"), 123},
      {QStringLiteral("  -42 "), -42},
      {QStringLiteral("3.99"), 3},
      {QStringLiteral("-"), 0},
      {QStringLiteral("abc"), 0},
      {QStringLiteral("a12"), 12},
      {QStringLiteral("+5"), 5},
      {QStringLiteral("1-2"), 12},
      {QStringLiteral("2147483647"), std::numeric_limits<int>::max()},
      {QStringLiteral("-2147483648"), std::numeric_limits<int>::min()},
      {QStringLiteral("0000000000000000000012"), 12},
  };
  for (const Case& c : cases) EXPECT_EQ(xToInt(c.s), c.want) << u8(c.s);
}

TEST(NumberRoutines, RefusesIntegersOutsideThe32BitRange) {
  for (const QString& s : {QStringLiteral("2147483648"), QStringLiteral("-2147483649"),
                           QStringLiteral("99,999,999,999,999,999,999")}) {
    try {
      xToInt(s);
      // Records the failure without leaving the test, so the remaining texts are still tried.
      ADD_FAILURE() << "accepted " << u8(s);
    } catch (const Failure& f) {
      EXPECT_EQ(f.kind(), Failure::Kind::InvalidArgument);
      // The message must quote the text as given, commas included, so the user can find the entry.
      EXPECT_TRUE(f.text().contains(s)) << u8(f.text());
    }
  }
}

TEST(NumberRoutines, ReadsRealsWithThousandsSeparators) {
  struct Case {
    QString s;
    double want;
  } cases[] = {
      {QStringLiteral("1,234.5"), 1234.5}, {QStringLiteral(" -0.25 "), -0.25},
      {QStringLiteral("abc"), 0.0},        {QString(), 0.0},
      {QStringLiteral("inf"), 0.0},        {QStringLiteral("1.2.3"), 0.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(xStrToFloat(c.s), c.want) << u8(c.s);
}

// Only the run of digits at the end counts up. It keeps its leading zeros and grows when the carry
// runs out of places, so A99 becomes A100.
TEST(NumberRoutines, CountsRecordCodesUp) {
  struct Case {
    QString code, want;
  } cases[] = {
      {QString(), QStringLiteral("1")},
      {QStringLiteral("0099"), QStringLiteral("0100")},
      {QStringLiteral("99"), QStringLiteral("100")},
      {QStringLiteral("A99"), QStringLiteral("A100")},
      {QStringLiteral("AB-12"), QStringLiteral("AB-13")},
      {QStringLiteral("ILM0009"), QStringLiteral("ILM0010")},
      {QStringLiteral("  00123"), QStringLiteral("00124")},
      {QStringLiteral("가나01"), QStringLiteral("가나02")},
      // No digits at the end: the length stays unless the code was padded.
      {QStringLiteral("ABC"), QStringLiteral("BC1")},
      {QStringLiteral(" ABC"), QStringLiteral("ABC1")},
      // Runs beyond the 32-bit range count on with the carry.
      {QStringLiteral("2147483648"), QStringLiteral("2147483649")},
      {QStringLiteral("2199999999"), QStringLiteral("2200000000")},
      {QStringLiteral("9999999999"), QStringLiteral("10000000000")},
      {QStringLiteral("X00000000000000000019"), QStringLiteral("X00000000000000000020")},
  };
  for (const Case& c : cases) EXPECT_EQ(u8(xNextCode(c.code)), u8(c.want)) << u8(c.code);
}

// The leading 일 is dropped in 십일, 백일 and 천만 but written in 일만, 일억 and 일십억. The smallest int has no
// positive counterpart in 32 bits, so its sign must be taken off in the wider type.
TEST(NumberRoutines, SpellsNumbersInKorean) {
  struct Case {
    qint64 n;
    QString want;
  } cases[] = {
      {0, QStringLiteral("영")},
      {11, QStringLiteral("십일")},
      {101, QStringLiteral("백일")},
      {10000, QStringLiteral("일만")},
      {23456, QStringLiteral("이만삼천사백오십육")},
      {10000000, QStringLiteral("천만")},
      {100000000, QStringLiteral("일억")},
      {110000000, QStringLiteral("일억천만")},
      {1000000000, QStringLiteral("일십억")},
      {1010000000, QStringLiteral("일십억천만")},
      {-20, QStringLiteral("-이십")},
      {std::numeric_limits<int>::max(), QStringLiteral("이십일억사천칠백사십팔만삼천육백사십칠")},
      {std::numeric_limits<int>::min(), QStringLiteral("-이십일억사천칠백사십팔만삼천육백사십팔")},
      {9876543210, QStringLiteral("구십팔억칠천육백오십사만삼천이백십")},
  };
  for (const Case& c : cases) EXPECT_EQ(u8(xNumberToKorean(c.n)), u8(c.want)) << c.n;
}

TEST(NumberRoutines, TakesVatOutOfAnAmount) {
  struct Case {
    qint64 amount, vat;
  } cases[] = {
      {11000, 1000},  {10000, 909},
      {0, 0},         {11, 1},
      {12, 1},        {21, 1},
      {22, 2},        {-11000, -1000},
      {-10000, -909}, {-12, -1},
      {-10, 0},       {std::numeric_limits<qint64>::max(), 838488366986797800},
      {std::numeric_limits<qint64>::min(), -838488366986797800},
  };
  for (const Case& c : cases) EXPECT_EQ(xVatOf(c.amount), c.vat) << c.amount;
}

}  // namespace
