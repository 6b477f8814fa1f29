#include "tests/callmark/callmark_fixture.h"
#include "callmark/calls/call_statistics.h"
#include "foundation/tables/table_openers.h"

namespace {

class CallStatisticsTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    dbf::Table::create(dataPath(QStringLiteral("SLCID.DBF")), findTableLayout(u"SLCID.DBF")->fields);
    xOpenSLCID(dataFolder(), m_log, true, false);
  }

  // Appends calls "YYYY.MM.DD HH:MM number", in the order given.
  void addCalls(const QStringList& calls) {
    for (const QString& call : calls) {
      m_log.append();
      m_log.setText(u"CIDDATE", call.left(10));
      m_log.setText(u"CIDTIME", call.mid(11, 5));
      m_log.setText(u"CIDTELE", call.mid(17));
      m_log.commit();
      m_log.unlockRecord();
    }
  }

  dbf::Table m_log;
};

// Consecutive calls from one number count once, in date order whatever the
// order they were logged in; other years and impossible dates stay out.
TEST_F(CallStatisticsTest, ConsecutiveCallsFromOneNumberCountOnce) {
  addCalls({"2024.03.05 09:02 A", "2024.03.05 09:00 A", "2024.03.05 09:01 A",  // A, A, A: 1
            "2024.03.06 09:00 A", "2024.03.06 09:01 B", "2024.03.06 09:02 A",  // after the A above: B, A
            "2023.12.31 23:59 C", "2025.01.01 00:00 C", "2024.13.01 10:00 D", "2024.12.31 23:59 E"});
  const qint64 before = m_log.recNo();
  const CallCounts counts = CountCallsOfYear(m_log, 2024);
  EXPECT_EQ(counts.days[2][4], 1);
  EXPECT_EQ(counts.days[2][5], 2);
  EXPECT_EQ(counts.monthTotals[2], 3);
  EXPECT_EQ(counts.days[11][30], 1);
  EXPECT_EQ(counts.yearTotal(), 4);
  EXPECT_EQ(counts.busiestDay().month, 2);
  EXPECT_EQ(counts.busiestDay().day, 5);
  EXPECT_EQ(m_log.recNo(), before);  // the cursor is back where it was
  // The progress of a count: the year's rows, found from the index.
  for (const auto& [year, rows] : {std::pair{2022, 0}, std::pair{2023, 1}, std::pair{2024, 8}, std::pair{2025, 1}})
    EXPECT_EQ(RowsOfYear(m_log, year), rows) << year;
  EXPECT_EQ(m_log.recNo(), before);
}

TEST_F(CallStatisticsTest, AYearWithoutCallsAndAStoppedCount) {
  addCalls({"2024.01.01 09:00 A", "2024.01.02 09:00 B", "2024.01.03 09:00 C"});
  const CallCounts none = CountCallsOfYear(m_log, 2022);
  EXPECT_EQ(none.yearTotal(), 0);
  EXPECT_EQ(none.busiestDay().month, -1);
  const CallCounts stopped = CountCallsOfYear(m_log, 2024, [](qint64 read) { return read == 2; });
  EXPECT_EQ(stopped.yearTotal(), 2);
}

}  // namespace
