/*
 * Checks the formatting of telephone numbers, the validity test for business registration numbers
 * and the translation of CMS states. All are plain calls from text to result, with no state
 * between them.
 */
#include "foundation/routines/format_routines.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

namespace {

// Area codes 02 and 031 are padded to four characters before the hyphen, 010 is not. Surplus
// digits are cut from the end: 02123456789 loses its 9.
TEST(FormatRoutines, SeparatesTelephoneNumbers) {
  struct Case {
    QString s, want;
  } cases[] = {
      {QStringLiteral("1234-5678"), QStringLiteral("1234-5678")},
      {QString(), QString()},
      {QStringLiteral("010234567"), QStringLiteral("010-234-567")},
      {QStringLiteral("021234567"), QStringLiteral("02  -123-4567")},
      {QStringLiteral("0212345678"), QStringLiteral("02  -1234-5678")},
      {QStringLiteral("02123456789"), QStringLiteral("02  -1234-5678")},
      {QStringLiteral("0101234567"), QStringLiteral("010-123-4567")},
      {QStringLiteral("010-2345-6789"), QStringLiteral("010-2345-6789")},
      {QStringLiteral("010234567890"), QStringLiteral("010-2345-6789")},
      {QStringLiteral("031123456"), QStringLiteral("031 -123-456")},
      {QStringLiteral("(031) 123-4567"), QStringLiteral("031 -123-4567")},
      {QStringLiteral("03112345678"), QStringLiteral("031 -1234-5678")},
      {QStringLiteral("050412345678"), QStringLiteral("0504 -1234-5678")},
  };
  for (const Case& c : cases) EXPECT_EQ(u8(xFormatPhone(c.s)), u8(c.want)) << u8(c.s);
}

TEST(FormatRoutines, PutsTheAreaCodeBeforeTheNumberTyped) {
  // The typed area code gives way to the new one, while the rest keeps its trailing blank. With no
  // number, blanks fill its place.
  EXPECT_EQ(u8(phoneWithAreaCode(u"031", u"02  -123-4567 ")), u8(QStringLiteral("031 -123-4567 ")));
  EXPECT_EQ(u8(phoneWithAreaCode(u" 02 ", u"")), u8(QStringLiteral("02  -         ")));
}

// Blank and all-zero numbers pass as not filled in. For 1234567891 the weighted sum is 169, so the
// check digit is 10 - 9 = 1; ending in 2 fails.
TEST(FormatRoutines, ChecksBusinessRegistrationNumbers) {
  struct Case {
    QString s;
    bool valid;
  } cases[] = {
      {QString(), true},
      {QStringLiteral(" - "), true},
      {QStringLiteral("000-00-00000"), true},
      {QStringLiteral("220-81-62517"), true},
      {QStringLiteral("1234567891"), true},
      {QStringLiteral("123-45-6789"), false},
      {QStringLiteral("123-45-67892"), false},
      {QStringLiteral("220-81-625170"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(xCheckBizNo(c.s), c.valid) << u8(c.s);
}

// Mode 1 turns a code into its text, 2 and 0 turn a text into a code. A code given to mode 2 finds
// nothing and yields an empty text.
TEST(FormatRoutines, TranslatesCmsStates) {
  EXPECT_EQ(u8(xCmsStatus(u"N1", 1)), u8(QStringLiteral("신규예정")));
  EXPECT_EQ(u8(xCmsStatus(u"13", 1)), u8(QStringLiteral("보류회원")));
  EXPECT_EQ(u8(xCmsStatus(u"해지접수", 2)), "D2");
  EXPECT_EQ(u8(xCmsStatus(u"승인완료", 0)), "11");
  EXPECT_EQ(u8(xCmsStatus(u"N1", 2)), "");
  EXPECT_EQ(u8(xCmsStatus(u"XX", 1)), "");
}

}  // namespace
