/*
 * Checks that lookupMemberAccount finds a member by SLCMS91, fills in its fields and asks the
 * address callback for the rest, and that a failed lookup returns false.
 */
#include "cms/members/member/member_account_lookup.h"

#include "tests/cms/members/cms_member_fixture.h"

namespace {

using MemberAccountLookupTest = CmsMemberFolderTest;

TEST_F(MemberAccountLookupTest, FindsTheMemberByItsWholeIdAndAddsWhereTheCustomerLives) {
  // U1234 stands before U123 in the table, so a lookup that took a prefix for a match would return
  // member 7.
  addMember("7", {{"SLCMS91", "U1234"}, {"SLCMS03", QString::fromUtf8("먼저")}});
  addMember("8", {{"SLCMS91", "U123"}, {"SLCMS03", QString::fromUtf8("홍길동 ")}, {"SLCMS04", QString::fromUtf8("본점")},
                  {"SLCMS14", QString::fromUtf8("김담당")}, {"SLCMS54", "a@b.kr"}});
  addMember("9", {{"SLCMS91", "U999"}}, /*deleted=*/true);
  QStringList asked;
  const LookupSeekerAddressCallback address = [&](const QString& code, SeekerAddress& place) {
    asked << code;
    if (code.trimmed() != u"8") return false;
    place.address1 = QString::fromUtf8("서울");
    place.address2 = "1-2";
    place.mobile = "010-1111-2222";
    return true;
  };

  MemberAccountInfo info;
  // Blanks around the id do not keep it from matching.
  info.uniqueId = " U123 ";
  ASSERT_TRUE(lookupMemberAccount(dataFolder(), address, info));
  EXPECT_EQ(info.uniqueId.trimmed(), "U123");
  EXPECT_EQ(info.customerNo, xPadLeft(u"8", 10));
  EXPECT_EQ(QStringList({info.memberName, info.customerInfo, info.managerName, info.mail, info.address1, info.address2,
                         info.mobile}),
            QStringList({QString::fromUtf8("홍길동"), QString::fromUtf8("본점"), QString::fromUtf8("김담당"), "a@b.kr",
                         QString::fromUtf8("서울"), "1-2", "010-1111-2222"}));
  // The callback is asked once, with the number padded to 10 characters.
  EXPECT_EQ(asked, QStringList({xPadLeft(u"8", 10)}));

  // A customer the seeker table does not know keeps the member's fields.
  MemberAccountInfo first;
  first.uniqueId = "U1234";
  ASSERT_TRUE(lookupMemberAccount(dataFolder(), address, first));
  EXPECT_EQ(first.memberName, QString::fromUtf8("먼저"));
  EXPECT_TRUE(first.mobile.isEmpty());
  // An empty callback is allowed; the lookup then succeeds on the member's row alone.
  ASSERT_TRUE(lookupMemberAccount(dataFolder(), {}, first));

  // U12 is a prefix of two ids, U999 belongs to a deleted row, and a blank id matches nobody; the
  // caller's id stays as it was.
  for (const char* missing : {"U12", "U999", "   ", "X"}) {
    MemberAccountInfo none;
    none.uniqueId = QString::fromLatin1(missing);
    EXPECT_FALSE(lookupMemberAccount(dataFolder(), address, none)) << missing;
    EXPECT_EQ(none.uniqueId, QString::fromLatin1(missing));
  }
}

}  // namespace
