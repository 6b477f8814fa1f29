/*
 * Checks how a register of members is summed into six rows of count and amount by state, and into
 * lines by day for approved members. Each test writes its members first, then opens the table and
 * hands it to summarizeMembers, whose result feeds the text functions. Expected sums follow from
 * the amounts written in the same test.
 */
#include "cms/members/register/member_summary.h"

#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "tests/cms/members/cms_member_fixture.h"

namespace {

using MemberSummaryTest = CmsMemberFolderTest;

TEST_F(MemberSummaryTest, StatesFallIntoTheirRowsAndElevenDaysGiveTenLabelsOtherAndTotal) {
  int n = 0;
  // Captures nothing but the counter, so addMember has to stay callable without the fixture's
  // this.
  auto member = [&n](const char* state, const char* day, qint64 amount) {
    addMember(QString::number(++n),
              {{"SLCMS21", QString::fromLatin1(state)}, {"SLCMS06", QString::fromLatin1(day)},
               {"SLCMS07", QString::number(amount)}});
  };
  // Approved members on eleven days; "05" comes back after others.
  const char* days[] = {"05", "10", "15", "20", "25", "01", "02", "03", "04", "06", "27"};
  for (const char* day : days) member("11", day, 10'000);
  member("11", "05", 5'000);
  member("11", "27", 1'000);  // the eleventh day again: still 기타
  member("N2", "05", 100);
  member("U2", "05", 200);
  member("N1", "05", 300);
  member("U1", "05", 400);
  member("13", "05", 1'000'000'000);  // sums beyond 32 bits
  member("13", "05", 2'000'000'000);
  for (const char* other : {"D1", "D2", "12", "00", ""}) member(other, "05", 7);
  // A deleted row; counting it would make 14 approved members.
  addMember(QStringLiteral("99"), {{"SLCMS21", QStringLiteral("11")}, {"SLCMS07", QStringLiteral("1")}}, true);

  dbf::Table members;
  xOpenSLCMS(dataFolder(), members, false, false);
  const MemberSummary summary = summarizeMembers(members);

  // Rows are the rest, "11", N2 with U2 (100 + 200), N1 with U1 (300 + 400), "13" and the total.
  // The total leaves out the first row: 13 + 2 + 2 + 2 = 19.
  const QList<std::pair<int, qint64>> states = {
      {5, 7 * 5}, {13, 116'000}, {2, 300}, {2, 700}, {2, 3'000'000'000LL}, {19, 3'000'117'000LL}};
  for (int bucket = 0; bucket <= 5; ++bucket) {
    SCOPED_TRACE(bucket);
    EXPECT_EQ(summary.states[bucket].count, states[bucket].first);
    EXPECT_EQ(summary.states[bucket].amount, states[bucket].second);
  }
  EXPECT_EQ(summaryAmountText(summary.states[5].amount).trimmed(), u"3,000,117,000");  // never cut
  EXPECT_EQ(summaryCountText(summary.states[1].count), u"     13");

  // Days keep the order in which they first appear. "27" comes eleventh, so its 10,000 + 1,000 go
  // to 기타.
  const QStringList expected = {
      "05일      15,000 (   2)", "10일      10,000 (   1)", "15일      10,000 (   1)", "20일      10,000 (   1)",
      "25일      10,000 (   1)", "01일      10,000 (   1)", "02일      10,000 (   1)", "03일      10,000 (   1)",
      "04일      10,000 (   1)", "06일      10,000 (   1)", "기타      11,000 (   2)", "합계     116,000 (  13)"};
  EXPECT_EQ(summaryDayLines(summary), expected);
}

TEST_F(MemberSummaryTest, WithoutApprovedMembersTheDayBlockIsEmpty) {
  addMember(QStringLiteral("1"), {{"SLCMS21", QStringLiteral("13")}, {"SLCMS06", QStringLiteral("05")}});
  dbf::Table members;
  xOpenSLCMS(dataFolder(), members, false, false);
  const MemberSummary summary = summarizeMembers(members);
  EXPECT_TRUE(summaryDayLines(summary).isEmpty());
  EXPECT_EQ(summary.states[4].count, 1);
  EXPECT_EQ(summary.states[5].count, 1);
}

}  // namespace
