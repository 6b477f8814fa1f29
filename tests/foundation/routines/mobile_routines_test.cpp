#include "foundation/routines/mobile_routines.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitMobileTest, FindsTheMobileNumberAndKeepsTheRest) {
  struct Case {
    QString text, remaining, mobile;
  };
  const QList<Case> cases{
      // The later prefix of the list wins wherever it stands; the rest
      // keeps the other number and what follows it.
      {QStringLiteral("010-1111-2222 019-333-4444"), QStringLiteral("010-1111-2222"), QStringLiteral("019-333-4444")},
      {QStringLiteral("집 02-555-6666 010-7777-8888"), QStringLiteral("02-555-6666"), QStringLiteral("010-7777-8888")},
      {QStringLiteral("02-555-6666"), QStringLiteral("02-555-6666"), QString()},
      {QString(), QString(), QString()},
      // Cut after 15 characters; blanks and dashes run on with the digits.
      {QStringLiteral("010-1234-5678-9999"), QStringLiteral("999"), QStringLiteral("010-1234-5678-9")},
      {QStringLiteral("016-123 4567(휴대)"), QStringLiteral(""), QStringLiteral("016-123 4567")},
  };
  for (const Case& c : cases) {
    const SplitMobile split = xSplitMobile(c.text);
    EXPECT_EQ(split.mobile, c.mobile) << c.text.toStdString();
    EXPECT_EQ(split.remaining, c.remaining) << c.text.toStdString();
  }
}

}  // namespace
