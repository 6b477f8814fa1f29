#include "cms/members/approval/approval_lists.h"
#include "tests/cms/members/approval/approval_fixture.h"

TEST(ApprovalListsTest, RequestDateIsTodayBeforeNoonThenTheNextWorkingDay) {
  struct Case {
    const char* now;
    const char* date;
  };
  const QList<Case> cases{
      {"2026-12-11T11:59:00", "2026.12.11"},  // a Friday morning
      {"2026-12-11T12:00:00", "2026.12.14"},  // Friday noon: Monday
      {"2026-12-24T12:30:00", "2026.12.28"},  // Thursday before Christmas Friday and the weekend
      {"2027-02-26T13:00:00", "2027.03.02"},  // Friday before a Monday holiday (1 March)
  };
  for (const Case& c : cases)
    EXPECT_EQ(approvalRequestDate(QDateTime::fromString(QString::fromLatin1(c.now), Qt::ISODate)),
              QString::fromLatin1(c.date))
        << c.now;
}

class ApprovalListsFolderTest : public ApprovalTest {};

TEST_F(ApprovalListsFolderTest, PendingMembersAndTheirTickAreStoredAtOnce) {
  addPlanned(QStringLiteral("1"), QStringLiteral("20240305001"), QStringLiteral("N1"),
             {{"SLCMS07", QStringLiteral("1234567")}, {"SLCMS79", QStringLiteral(" 2024.03.01 메모 ")}});
  // A request in flight marks the member's 오류내용: the grid shows the reason alone.
  addPlanned(QStringLiteral("2"), QStringLiteral("20240305002"), QStringLiteral("D1"),
             {{"SLCMS20", QStringLiteral("0")}, {"SLCMS07", QStringLiteral("12345678")},
              {"SLCMS79", QStringLiteral("계좌번호오류 #I07X")}});
  addPlanned(QStringLiteral("3"), QStringLiteral("20240305003"), QStringLiteral("N2"));
  addPlanned(QStringLiteral("4"), QStringLiteral("20240305004"), QStringLiteral("U1"), {{"SLCMS51", QStringLiteral("2")}});

  const PendingMembers list = loadPendingMembers(dataFolder());
  EXPECT_EQ(list.matching, 2);
  ASSERT_EQ(list.rows.size(), 2);
  EXPECT_EQ(list.rows[0].cells,
            (QStringList{"   1", "제외", "         1", "회원1", "신규예정", "1,234,567", "2024.03.01 메모", "03 기업은행",
                         "123-45 678", "예금주1", "800101-1", "20240305001", "1"}));
  EXPECT_FALSE(list.rows[0].excluded);
  EXPECT_TRUE(list.rows[1].excluded);
  EXPECT_EQ(list.rows[1].cells[4], u"해지예정");
  EXPECT_EQ(list.rows[1].cells[5], u"12,345,678");  // whole, though wider than the mask
  EXPECT_EQ(list.rows[1].cells[6], u"계좌번호오류");

  EXPECT_TRUE(setMemberExcluded(dataFolder(), QStringLiteral("         1"), true));
  EXPECT_TRUE(setMemberExcluded(dataFolder(), QStringLiteral("2"), false));
  EXPECT_FALSE(setMemberExcluded(dataFolder(), QStringLiteral("9"), true));
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("1"), {QStringLiteral("SLCMS20")}), u"0");
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("2"), {QStringLiteral("SLCMS20")}), u"1");
}

TEST_F(ApprovalListsFolderTest, DayRowsAreFilteredAndCountedIntoTheirHistoryRow) {
  addRow("SLCMSH.DBF", {{"SLCMSH01", kDate}, {"SLCMSH03", QStringLiteral("완료")}, {"SLCMSH04", QStringLiteral("9")}});
  addRow("SLCMSH.DBF", {{"SLCMSH01", QStringLiteral("2024.03.06")}, {"SLCMSH03", QStringLiteral("접수")}});
  addDayRow({{"DMEM01", QStringLiteral("         2")}, {"DMEM02", QStringLiteral("P2")}, {"DMEM04", QStringLiteral("2")},
             {"DMEM11", QStringLiteral("25")}, {"DMEM12", QStringLiteral("잔액부족")}, {"DMEM13", QStringLiteral("U")}});
  addDayRow({{"DMEM01", QStringLiteral("         1")}, {"DMEM02", QStringLiteral("P1")}, {"DMEM04", QStringLiteral("1")},
             {"DMEM05", QStringLiteral("30000")}, {"DMEM11", QStringLiteral("21")}, {"DMEM13", QStringLiteral("N")}});
  addDayRow({{"DMEM02", QStringLiteral("P3")}, {"DMEM11", QStringLiteral("23")}, {"DMEM13", QStringLiteral("X")}});

  const DayCounts counts = countDayRows(dataFolder(), kDate);
  EXPECT_EQ(std::make_tuple(counts.all, counts.success, counts.failure), std::make_tuple(3, 2, 1));
  storeDayCounts(dataFolder(), kDate, counts);
  storeDayCounts(dataFolder(), QStringLiteral("2024.03.07"), counts);  // no row: nothing
  EXPECT_EQ(rowsRead("SLCMSH.DBF", {"SLCMSH01", "SLCMSH04", "SLCMSH05", "SLCMSH07"}),
            (QStringList{"+2024.03.05|3|2|1", "+2024.03.06|||"}));

  const QList<QStringList> history = loadRequestHistory(dataFolder());
  ASSERT_EQ(history.size(), 2);
  EXPECT_EQ(history[0].mid(0, 3), (QStringList{"   1", "  2024.03.06", "  접수"}));
  EXPECT_EQ(history[1].mid(1, 4), (QStringList{"  2024.03.05", "  완료", "        3", "        2"}));

  const auto column = [](const QList<QStringList>& rows, int at) {
    QStringList cells;
    for (const QStringList& row : rows) cells.append(row[at].trimmed());
    return cells;
  };
  EXPECT_EQ(column(loadDayRows(dataFolder(), kDate, QStringLiteral("SM")), 11), (QStringList{"P3", "P1", "P2"}));
  const QList<QStringList> success = loadDayRows(dataFolder(), kDate, QStringLiteral("CM"));
  EXPECT_EQ(column(success, 2), (QStringList{"접수", "완료"}));
  EXPECT_EQ(column(success, 1), (QStringList{"기타", "신규"}));
  EXPECT_EQ(success[1][6], u"   30,000");
  const QList<QStringList> failure = loadDayRows(dataFolder(), kDate, QStringLiteral("EM"));
  ASSERT_EQ(failure.size(), 1);
  EXPECT_EQ(failure[0].mid(0, 5), (QStringList{"   2", "변경", "실패", "잔액부족", "         2"}));

  addPlanned(QStringLiteral("7"), QStringLiteral("P3"), QStringLiteral("N2"));
  EXPECT_EQ(customerOfPayer(dataFolder(), QStringLiteral("P3")), u"7");
  EXPECT_EQ(customerOfPayer(dataFolder(), QStringLiteral("P9")), QString());
}

// A refusal stays beside the request sent again after it the same day, and
// an approval beside a later request: each member counts once, by the row
// appended last; rows without a payer number count each.
TEST_F(ApprovalListsFolderTest, TheDayCountsEachMemberOnceByItsLatestRow) {
  const std::pair<const char*, const char*> rows[] = {
      {"P1", "25"}, {"P2", "21"}, {"P1", "21"}, {"P2", "25"}, {"P3", "23"}, {"", "25"}, {"", "21"}};
  for (const auto& [payer, state] : rows)
    addDayRow({{"DMEM02", QString::fromLatin1(payer)}, {"DMEM11", QString::fromLatin1(state)}});
  const DayCounts counts = countDayRows(dataFolder(), kDate);
  EXPECT_EQ(std::make_tuple(counts.all, counts.success, counts.failure), std::make_tuple(5, 3, 2));
}

TEST_F(ApprovalListsFolderTest, BankPickerListsVirtualBanksOrTheFirstHundred) {
  dbf::Table::create(dataPath("SLCMSBK.DBF"),
                     {{"CMSBK01", 'C', 2, 0}, {"CMSBK02", 'C', 20, 0}, {"CMSBK11", 'C', 1, 0}, {"CMSBK12", 'C', 1, 0}});
  for (int code = 149; code >= 0; --code)
    addRow("SLCMSBK.DBF", {{"CMSBK01", QString::number(code, 36).rightJustified(2, u'0')},
                           {"CMSBK02", QStringLiteral("은행%1").arg(code)},
                           {"CMSBK12", code % 50 == 3 ? QStringLiteral("1") : QString()}});
  const QList<CmsBank> all = loadCmsBanks(dataFolder(), false);
  ASSERT_EQ(all.size(), 100);
  EXPECT_EQ(all.first().code, u"00");
  EXPECT_EQ(all.last().name, u"은행99");
  const QList<CmsBank> virtualBanks = loadCmsBanks(dataFolder(), true);
  ASSERT_EQ(virtualBanks.size(), 3);
  EXPECT_EQ(virtualBanks[1].code, u"1h");  // 53
  EXPECT_EQ(virtualBanks[1].name, u"은행53");
}
