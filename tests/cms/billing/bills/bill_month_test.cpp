/*
 * Tests which bill months may be edited, that CheckMonth builds and creates files for those months
 * alone, and how the batch list is ordered, cut off and formatted. The reference month comes from
 * the newest batch in the batch table, or from today while the table is empty, and a month is then
 * judged against that reference and the mode.
 */
#include "cms/billing/bills/batch_list.h"
#include "cms/billing/bills/bill_month.h"
#include "foundation/tables/table_openers.h"
#include "tests/cms/billing/billing_fixture.h"

#include <QFileInfo>

namespace {

class BillMonthTest : public BillingFolderTest {
 protected:
  static void addBatch(const QString& key, qint64 all = 0, qint64 allAmount = 0) {
    dbf::Table batches;
    xOpenSLCMSB(dataFolder(), batches, true, false);
    batches.append();
    batches.setText(u"SLCMSB01", key);
    batches.setText(u"SLCMSB03", u"자동이체");
    batches.setNumber(u"SLCMSB11", static_cast<double>(all));
    batches.setNumber(u"SLCMSB12", static_cast<double>(allAmount));
    batches.commit();
  }
};

TEST_F(BillMonthTest, EditableMonthsFollowTheNewestBatchAndTheMode) {
  const QDate today(2014, 3, 15);
  struct Case {
    const char* batches;  // keys, "," between; "" for none
    const char* mode;
    const char* month;
    bool editable;
  };
  // The month before the reference is the earliest one open: with 2014.03 as reference, 2014.02
  // passes and 2014.01 does not. Later months pass too, but mode "3" refuses even the reference
  // month.
  const Case cases[] = {
      {"", "1", "2014.05", true},           {"", "1", "2014.03", true},
      {"", "1", "2014.02", true},           {"", "1", "2014.01", false},
      {"2013.05.20", "1", "2013.04", true}, {"2013.05.20", "1", "2013.03", false},
      // The newest batch counts, whatever order the rows were added in.
      {"2012.01.05,2013.05.20,2012.11.30", "2", "2013.04", true},
      {"2012.01.05,2013.05.20,2012.11.30", "2", "2013.03", false},
      {"", "3", "2014.03", false},          {"", "3", "2014.05", false},
  };
  for (const Case& c : cases) {
    const QString batches = QString::fromLatin1(c.batches);
    // Nothing is written to the table in this loop. Each non-empty list has 2013.05.20 as its
    // newest key, so the reference is given directly as 2013.05.
    const QString reference = batches.isEmpty() ? QStringLiteral("2014.03") : QStringLiteral("2013.05");
    EXPECT_EQ(isEditableBillMonth(QString::fromLatin1(c.month), reference, QString::fromLatin1(c.mode)), c.editable)
        << c.batches << " " << c.mode << " " << c.month;
  }
  EXPECT_EQ(billReferenceMonth(dataFolder(), today), "2014.03");
  // The newest key is added second, so taking the first row would give 2012.01 and the last
  // 2012.11.
  for (const char* key : {"2012.01.05", "2013.05.20", "2012.11.30"}) addBatch(QString::fromLatin1(key));
  EXPECT_EQ(billReferenceMonth(dataFolder(), today), "2013.05");
}

TEST_F(BillMonthTest, AReadOnlyMonthIsNeitherBuiltNorCreated) {
  addMember(QStringLiteral("1"), {{"SLCMS51", "4"}, {"SLCMS81", "1"}, {"SLCMS07", "1000"}, {"SLCMS32", "2099.12"}});
  // The first call is refused for its mode, the second for the month's age. The file checks must
  // come before the editable call below, which does create M201403.
  EXPECT_FALSE(CheckMonth(context(QDate(2014, 3, 15), QStringLiteral("3")), QStringLiteral("2014.03")));
  EXPECT_FALSE(CheckMonth(context(QDate(2014, 3, 15)), QStringLiteral("2014.01")));
  EXPECT_FALSE(QFileInfo::exists(dataPath("BILL/M201403.DBF")));
  EXPECT_FALSE(QFileInfo::exists(dataPath("BILL/M201401.DBF")));

  EXPECT_TRUE(CheckMonth(context(QDate(2014, 3, 15)), QStringLiteral("2014.03")));
  EXPECT_EQ(liveRowsAsPeerReads(billFile(QStringLiteral("201403")), {"BCMS01", "BCMS21", "BCMS96"}),
            QStringList{"1|10|1000"});
}

TEST_F(BillMonthTest, BatchListShowsTheNewestTwoThousand) {
  {
    // Written in one pass: 2,500 batches of 2013 and 2014.
    dbf::Table batches;
    xOpenSLCMSB(dataFolder(), batches, true, false);
    batches.setFastMode(true);
    for (int n = 0; n < 2500; ++n) {
      batches.append();
      // n % 700 ends at day 699, which is 2014.12.01, the date expected on top. Dates repeat after
      // 700 rows, so the four-digit n keeps the keys distinct.
      batches.setText(u"SLCMSB01", QDate(2013, 1, 1).addDays(n % 700).toString(u"yyyy.MM.dd") +
                                       QStringLiteral("-%1").arg(n, 4, 10, QLatin1Char('0')));
      batches.setNumber(u"SLCMSB11", 1234);
      batches.setNumber(u"SLCMSB12", 1234567);
      batches.setText(u"SLCMSB08", u"접수");
    }
    batches.setFastMode(false);
  }
  const QList<QStringList> rows = CashBillBatchList(dataFolder());
  ASSERT_EQ(rows.size(), 2000);
  EXPECT_EQ(rows[0][0], "   1");
  EXPECT_EQ(rows[0][1].left(12), " 2014.12.01-");  // the newest first
  EXPECT_EQ(rows[0][3], "  1,234,567 ( 1,234 )");
  EXPECT_EQ(rows[0][4], "          0 (     0 )");
  EXPECT_EQ(rows[0][6].trimmed(), "접수");
  EXPECT_EQ(rows[1999][0], "2000");
}

}  // namespace
