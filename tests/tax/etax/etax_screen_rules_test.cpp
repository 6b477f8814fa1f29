/*
 * Tests the rules behind the e-tax screens as plain functions: the text for an invoice state, the
 * number of sendings a balance allows, and the check and clean-up of the member page. The date and
 * all amounts are passed in, so no clock, file or service takes part. The member tests start from
 * one valid page and change single fields, which ties each message to its field.
 */
#include "tax/etax/etax_screen_rules.h"

#include "tax/etax/etax_settings.h"

#include <gtest/gtest.h>

namespace {

const QDate kToday(2024, 3, 7);

// 3014 begins with 3 and reads as issued, and a bare 4 counts like a state in the four thousands.
// A negative code or an unlisted first digit gives the date alone.
TEST(EtaxScreenRulesTest, StateTextNamesTheStateByItsFirstDigit) {
  const struct {
    qint64 state;
    const char16_t* text;
  } cases[] = {
      {3014, u"2024.03.07발행완료"}, {5031, u"2024.03.07발행취소"}, {-10, u"2024.03.07"},
      {1000, u"2024.03.07임시저장"}, {4, u"2024.03.07발행거부"},    {9000, u"2024.03.07"},
  };
  for (const auto& c : cases) EXPECT_EQ(invoiceStateText(c.state, kToday), QString::fromUtf16(c.text)) << c.state;
  // Issued means 3000 to 3999, both ends included.
  EXPECT_TRUE(isIssuedState(3000));
  EXPECT_TRUE(isIssuedState(3999));
  EXPECT_FALSE(isIssuedState(4000));
  EXPECT_FALSE(isIssuedState(2999));
}

TEST(EtaxScreenRulesTest, TheBalanceAllowsOnlyTheCountsWhoseCostsAreKnown) {
  // 10000 / 100 = 100 invoices and 10000 / 20 = 500 messages. Both together cost 120, and 83.3 is
  // rounded down to 83.
  const EtaxSendCounts all = etaxSendCounts(10000, 100, 20);
  EXPECT_EQ(all.invoices, 100);
  EXPECT_EQ(all.messages, 500);
  EXPECT_EQ(all.both, 83);
  // A negative cost is an error code, not a price. It takes away the invoice count and the
  // combined one, while messages can still be counted.
  const EtaxSendCounts refused = etaxSendCounts(10000, -3, 20);
  EXPECT_FALSE(refused.invoices);
  EXPECT_EQ(refused.messages, 500);
  EXPECT_FALSE(refused.both);
  const EtaxSendCounts empty = etaxSendCounts(0, 100, 20);
  EXPECT_FALSE(empty.invoices || empty.messages || empty.both);
  // A balance past 32 bits keeps every digit.
  EXPECT_EQ(etaxSendCounts(qint64(5'000'000'000), 100, 0).invoices, 50'000'000);
}

// Has to pass the check as it stands, or the cases below would report a field they did not change.
EtaxSettings validPage() {
  EtaxSettings page;
  page.NO = QStringLiteral("123-45-67890");
  page.COMP = QStringLiteral("한빛상사");
  page.NAME = QStringLiteral("김대표");
  page.POST = QStringLiteral("100-101");
  page.ADDR1 = QStringLiteral("서울시 중구");
  page.UP = QStringLiteral("서비스");
  page.JONG = QStringLiteral("직업소개");
  page.TEL1 = QStringLiteral("02-123-4567");
  page.CONTACT = QStringLiteral("박담당");
  page.JUMIN = QStringLiteral("800101-1234567");
  page.MOBILE = QStringLiteral("010-1234-5678");
  page.EMAIL = QStringLiteral("a@b.kr");
  page.ID = QStringLiteral("member1");
  page.PW = QStringLiteral("5870");
  return page;
}

// A Hangul syllable counts as two bytes, so "가나" passes where "가" and the three letters "abc"
// fail. Blanks are removed first, which leaves "abc " one byte short.
TEST(EtaxScreenRulesTest, MemberInputIsMeasuredInBytesOfTheTrimmedTexts) {
  EXPECT_EQ(memberInputProblem(validPage()), QString());
  const struct {
    // A pointer to a member lets one table address any text field of the page.
    QString EtaxSettings::*field;
    const char16_t* value;
    const char16_t* message;  // empty: passes
  } cases[] = {
      {&EtaxSettings::NO, u"--", u"오류: 사업자등록번호"},  // the mask's separators alone
      {&EtaxSettings::COMP, u"  가  ", u"오류: 업체명"},
      {&EtaxSettings::COMP, u"가나", u""},  // four bytes
      {&EtaxSettings::NAME, u"abc", u"오류: 대표자명"},
      {&EtaxSettings::POST, u"123-45", u"오류: 우편번호"},
      {&EtaxSettings::POST, u"123-456", u""},
      {&EtaxSettings::POST, u" 06236 ", u""},  // a road-name postcode
      {&EtaxSettings::POST, u"0623", u"오류: 우편번호"},
      {&EtaxSettings::POST, u"0623a", u"오류: 우편번호"},
      {&EtaxSettings::ADDR1, u"", u"오류: 사업장주소1"},
      {&EtaxSettings::UP, u"업", u"오류: 업태"},
      {&EtaxSettings::JONG, u"종", u"오류: 종목"},
      {&EtaxSettings::TEL1, u"112", u"오류: 전화번호1"},
      {&EtaxSettings::CONTACT, u"박", u"오류: 담당자명"},
      {&EtaxSettings::JUMIN, u" - ", u"오류: 담당자주민번호"},
      {&EtaxSettings::MOBILE, u"010", u"오류: 담당자휴대폰"},
      {&EtaxSettings::EMAIL, u"a@b", u"오류: 담당자이메일"},
      {&EtaxSettings::ID, u"abc ", u"오류: 아이다"},
      {&EtaxSettings::PW, u"abc", u"오류: 패스워드"},
      {&EtaxSettings::PW, u"abcd", u""},
  };
  for (const auto& c : cases) {
    EtaxSettings page = validPage();
    page.*c.field = QString::fromUtf16(c.value);
    EXPECT_EQ(memberInputProblem(page), QString::fromUtf16(c.message)) << QString::fromUtf16(c.value).toStdString();
  }
  // The first failing field decides.
  EtaxSettings page = validPage();
  // The password is cleared first, yet the name is reported: the order of the checks decides, not
  // the order of the changes.
  page.PW.clear();
  page.NAME.clear();
  EXPECT_EQ(memberInputProblem(page), QStringLiteral("오류: 대표자명"));
}

TEST(EtaxScreenRulesTest, SentMemberValuesAreTrimmedAndTheNumbersLoseTheirHyphens) {
  EtaxSettings page = validPage();
  page.COMP = QStringLiteral(" 한빛상사 ");
  const EtaxSettings sent = sentMemberValues(page);
  EXPECT_EQ(sent.NO, QStringLiteral("1234567890"));
  EXPECT_EQ(sent.JUMIN, QStringLiteral("8001011234567"));
  EXPECT_EQ(sent.COMP, QStringLiteral("한빛상사"));
  // Only the business and resident numbers lose their hyphens; a phone number keeps them.
  EXPECT_EQ(sent.TEL1, QStringLiteral("02-123-4567"));
}

}  // namespace
