#include "foundation/routines/mask_routines.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  QString value, mask, want;
};

TEST(MaskRoutines, LaysNumbersIntoNumberMasks) {
  const Case cases[] = {
      {QStringLiteral("7654321"), QStringLiteral(",999,999,999"), QStringLiteral("   7,654,321")},
      // Too short a mask loses the leftmost digit.
      {QStringLiteral("7654321"), QStringLiteral(",999,999"), QStringLiteral(",654,321")},
      {QStringLiteral("-5678"), QStringLiteral(",999,999"), QStringLiteral("  -5,678")},
      // The value's own point is not used.
      {QStringLiteral("12.5"), QStringLiteral("999.99"), QStringLiteral("  1.25")},
      {QStringLiteral("1250"), QStringLiteral("9,999.99"), QStringLiteral("   12.50")},
      {QString(), QStringLiteral(",999"), QStringLiteral("   0")},
      // Trimmed for the walk, but the result takes the mask's width as given.
      {QStringLiteral("1234"), QStringLiteral(" ,999,999 "), QStringLiteral("     1,234")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(u8(xFormatNumberMask(c.value, c.mask)), u8(c.want)) << u8(c.value) << " " << u8(c.mask);
}

TEST(MaskRoutines, FormatsNumbersByDigitPatterns) {
  const struct {
    double value;
    const char* pattern;
    const char* want;
  } cases[] = {
      {23456, "###,###", "23,456"},
      {0, "###,###", ""},  // "#" shows no digit for 0
      {0, "###,###,##0", "0"},
      {1234567.4, "###,###,##0", "1,234,567"},
      {66.5, "###,###", "67"},  // half away from zero
      {-66.5, "###,###", "-67"},
      {-0.2, "###,###", ""},
      {18, "###,###.##", "18"},
      {18.25, "###,###.##", "18.25"},
      {18.5, "###,###.##", "18.5"},
      {18, "###,###.#0", "18.00"},
      {1234.567, "###,###.#0", "1,234.57"},
      {0.5, "###,###.#0", ".50"},
      {12345678, "##,###,###", "12,345,678"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(u8(formatFloat(c.value, QString::fromLatin1(c.pattern))), c.want) << c.value << " " << c.pattern;
}

TEST(MaskRoutines, LaysTextsIntoPictures) {
  const Case cases[] = {
      {QStringLiteral("20240105"), QStringLiteral("9999.99.99"), QStringLiteral("2024.01.05")},
      {QStringLiteral("2024.01.05"), QStringLiteral("9999.99.99"), QStringLiteral("2024.01.05")},
      {QStringLiteral("2024"), QStringLiteral("9999.99.99"), QStringLiteral("2024")},
      {QStringLiteral("1230"), QStringLiteral("99:99"), QStringLiteral("12:30")},
      {QStringLiteral("12:30"), QStringLiteral("99:99"), QStringLiteral("12:30")},
      {QStringLiteral("1234567"), QStringLiteral("999-9999"), QStringLiteral("123-4567")},
      {QStringLiteral("123-4567"), QStringLiteral("999-9999"), QStringLiteral("123-4567")},
      {QStringLiteral("ab"), QStringLiteral("9X9"), QStringLiteral("ab")},
      {QString(), QStringLiteral("99"), QString()},
      {QStringLiteral("12"), QString(), QString()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(u8(xFormatPictureMask(c.value, c.mask)), u8(c.want)) << u8(c.value) << " " << u8(c.mask);
}

TEST(MaskRoutines, ChoosesTheKindOfMask) {
  EXPECT_EQ(u8(xFormatMask(u"1234567", u"9,999,999")), "1,234,567");
  EXPECT_EQ(u8(xFormatMask(u"20240105", u"9999.99.99")), "2024.01.05");
  EXPECT_EQ(u8(xFormatMask(u"12345", u"99,99")), "1234");  // no ",999": a picture
}

// A print shows a number too wide for its mask whole, in the mask grown on
// the left, never with its leading digits (or its sign) dropped or hidden.
TEST(MaskRoutines, NumbersThatDoNotFitTheirMaskShowWhole) {
  const Case cases[] = {
      {QStringLiteral("99999999999"), QStringLiteral("99,999,999,999"), QStringLiteral("99,999,999,999")},
      {QStringLiteral("100000000000"), QStringLiteral("99,999,999,999"), QStringLiteral("100,000,000,000")},
      {QStringLiteral("7654321"), QStringLiteral(",999,999"), QStringLiteral("7,654,321")},
      {QStringLiteral("10000000"), QStringLiteral("9,999,999"), QStringLiteral("10,000,000")},
      {QStringLiteral("-2999999997"), QStringLiteral("999,999,999"), QStringLiteral("-2,999,999,997")},
      // Leading zeros are no digits of the number.
      {QStringLiteral("0001234"), QStringLiteral("9,999"), QStringLiteral("1,234")},
      // The sign needs its own place.
      {QStringLiteral("-5678"), QStringLiteral("9,999"), QStringLiteral("-5,678")},
      {QStringLiteral("-678"), QStringLiteral("9,999"), QStringLiteral(" -678")},
      {QStringLiteral("0"), QStringLiteral("9,999"), QStringLiteral("    0")},
      // A picture is laid as it is.
      {QStringLiteral("20240105"), QStringLiteral("9999.99.99"), QStringLiteral("2024.01.05")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(u8(xFormatMaskFit(c.value, c.mask)), u8(c.want)) << u8(c.value) << " " << u8(c.mask);
  EXPECT_TRUE(xFitsMask(u"9999", u"9,999"));
  EXPECT_FALSE(xFitsMask(u"10000", u"9,999"));
}

}  // namespace
