/*
 * Checks the start month's written form and the cases in which writeMemberState must leave the
 * member table alone.
 */
#include "cms/members/records/member_states.h"

#include "tests/cms/members/cms_member_fixture.h"

namespace {

using MemberStatesTest = CmsMemberFolderTest;

TEST(MemberStartMonth, ATypedMonthIsWrittenYearPointTwoDigits) {
  // Blanks are dropped and a single-digit month gets a leading zero, so "2024. 3" becomes
  // "2024.03". An entry mask with nothing typed counts as empty.
  const QList<std::pair<QString, QString>> cases = {
      {"2024.03", "2024.03"}, {"2024.3 ", "2024.03"}, {"2024. 3", "2024.03"},
      {"2024.12", "2024.12"}, {"    .  ", ""},        {"", ""},
  };
  for (const auto& [typed, written] : cases) EXPECT_EQ(normalizeStartMonth(typed), written) << typed.toStdString();
}

TEST_F(MemberStatesTest, AMemberGoneBeforeTheSaveOrAnOptionOutsideTheListIsWrittenNothing) {
  addMember(QStringLiteral("8"), {{"SLCMS81", QStringLiteral("1")}});
  const QDate today = QDate::currentDate();
  EXPECT_FALSE(writeMemberState(dataFolder(), MemberStateFamily::Cash,
                                {QStringLiteral("9"), 1, QStringLiteral("메모"), QStringLiteral("2024.01")}, today)
                   .written);
  // One option below the list and one above it, for a member who does exist.
  for (const int option : {-1, 3})
    EXPECT_FALSE(writeMemberState(dataFolder(), MemberStateFamily::Cash,
                                  {QStringLiteral("8"), option, QStringLiteral("메모"), QStringLiteral("2024.01")}, today)
                     .written);
  // State 1 is as it was added and SLCMS79 is still blank, so no part of the refused saves was
  // written.
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("8"), {QStringLiteral("SLCMS81"), QStringLiteral("SLCMS79")}), u"1|");
}

}  // namespace
