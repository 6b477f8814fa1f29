/*
 * Checks how a month's bill file becomes the rows, group counts and cell texts of a collection
 * tab. The fixture writes bills straight into the month's table, loadCollectionTab picks those of
 * one tab and filter, and CollectionTabModel turns the loaded rows into texts, ticks, search hits
 * and a sort order. Member rows and SLTRANS rows are joined in during loading, so they must be on
 * disk before it. Cells are mostly addressed by heading through column(), which keeps the tests
 * independent of column positions. The last test needs no folder, since it looks only at the
 * column tables.
 */
#include "cms/billing/collection/collection_list.h"
#include "tests/cms/billing/billing_fixture.h"

#include <QFileInfo>

namespace {

using namespace Qt::StringLiterals;

class CollectionListTest : public BillingFolderTest {
 protected:
  void SetUp() override {
    BillingFolderTest::SetUp();
    dbf::Table::create(dataPath("SLTRANS.DBF"), findTableLayout(u"SLTRANS.DBF"_s)->fields);
  }

  // Appends count bills of method in state to the month's file, in one open.
  static void addBills(const QString& period, int count, const char* method, const char* state, int firstCustomer) {
    dbf::Table bills;
    xOpenBillM(dataFolder(), bills, false, false, period);
    // Fast mode covers the bulk of appends and is switched off again before the table goes out of
    // scope.
    bills.setFastMode(true);
    for (int i = 0; i < count; ++i) {
      bills.append();
      bills.setText(u"BCMS01", xPadLeft(QString::number(firstCustomer + i), 10));
      bills.setText(u"BCMS51", QString::fromLatin1(method));
      bills.setText(u"BCMS21", QString::fromLatin1(state));
      bills.commit();
    }
    bills.setFastMode(false);
  }

  // Turns a heading into a model column. The model puts the running number and the tick box in
  // front, so entry 0 of the tab's table is column 2. An unknown heading fails the test without
  // stopping it, and the 0 returned then points at the running number.
  static int column(int tab, const QString& heading) {
    const QList<CollectionColumn>& columns = collectionTab(tab).columns;
    for (int i = 0; i < columns.size(); ++i)
      if (columns[i].heading == heading) return i + 2;
    ADD_FAILURE() << heading.toStdString();
    return 0;
  }
};

TEST_F(CollectionListTest, EveryBillOfTheFilterIsListedAndOnlyTheGroupsAreCounted) {
  addBills(u"201403"_s, 3500, "1", "10", 1);
  addBills(u"201403"_s, 2, "1", "12", 5000);
  // These three bills make the difference between listed and counted. The full list has 3500 + 2 +
  // 3 = 3505 rows, while the total is 3500 + 2 + 1 = 3503, so only one of the three states belongs
  // to a group.
  for (const char* state : {"14", "99", "16"}) addBills(u"201403"_s, 1, "1", state, 6000);
  // Bills of method 2 must not show up in tab 0. They are counted on tab 1 alone, as 4 in their
  // group and 4 in the total.
  addBills(u"201403"_s, 4, "2", "10", 7000);

  const CollectionTabContents planned = loadCollectionTab(dataFolder(), u"2014.03"_s, 0, 2);
  EXPECT_EQ(planned.counts, (QList<qint64>{1, 0, 3500, 0, 2, 3503}));
  EXPECT_EQ(planned.rows.size(), 3500);
  const CollectionTabContents all = loadCollectionTab(dataFolder(), u"2014.03"_s, 0, 5);
  EXPECT_EQ(all.rows.size(), 3505);
  const CollectionTabContents virtualAll = loadCollectionTab(dataFolder(), u"2014.03"_s, 1, 4);
  EXPECT_EQ(virtualAll.counts, (QList<qint64>{0, 4, 0, 0, 4}));

  // A month without a file lists nothing and stays without one.
  EXPECT_TRUE(loadCollectionTab(dataFolder(), u"2014.04"_s, 0, 2).rows.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(dataPath("BILL/M201404.DBF")));
}

TEST_F(CollectionListTest, RowsJoinTheirMemberAndShowTheTabsWords) {
  addMember(u"123"_s, {{"SLCMS03", "홍길동"}, {"SLCMS43", "12345678"}, {"SLCMS42", "국민은행"},
                       {"SLCMS21", "11"}, {"SLCMS61", "7"}, {"SLCMS63", "신한은행"}});
  // The value "1" in BCMS32 puts the extra-withdrawal mark before the bank name, and "0" in BCMS20
  // shows as a set tick.
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"123", 10)}, {"BCMS51", "1"}, {"BCMS21", "15"}, {"BCMS20", "0"},
                        {"BCMS07", "1234567"}, {"BCMS79", "출금만기"}, {"BCMS32", "1"}, {"BCMS91", "U1"}});
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"9", 10)}, {"BCMS51", "1"}, {"BCMS21", "11"}});
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"123", 10)}, {"BCMS51", "2"}, {"BCMS21", "14"}, {"BCMS91", "U1"}});
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"123", 10)}, {"BCMS51", "2"}, {"BCMS21", "13"}, {"BCMS91", "U2"}});
  // The row is matched by month and unique number. U1 therefore reads 완료 in the message column of
  // the deposit tab, and the bill of U2 stays blank.
  addRow("SLTRANS.DBF", {{"SLTR10", "2014.03"}, {"SLTR02", "U1"}});

  CollectionTabModel transfers(0);
  transfers.setRows(loadCollectionTab(dataFolder(), u"2014.03"_s, 0, 5).rows);
  ASSERT_EQ(transfers.rowCount(), 2);
  EXPECT_EQ(transfers.columnCount(), 30);
  EXPECT_EQ(transfers.cellText(0, 0), u"   1"_s);
  EXPECT_EQ(transfers.cellText(0, column(0, u"고객명"_s)), u"홍길동"_s);
  EXPECT_EQ(transfers.cellText(0, column(0, u"월납입액"_s)), u"1,234,567"_s);
  EXPECT_EQ(transfers.cellText(0, column(0, u"출금"_s)), u"실패"_s);
  EXPECT_EQ(transfers.cellText(0, column(0, u"회원상태"_s)), u"승인완료"_s);
  EXPECT_EQ(transfers.cellText(0, column(0, u"출금은행명"_s)), u"<추가출금>국민은행"_s);
  EXPECT_EQ(transfers.cellText(0, column(0, u"출금계좌번호"_s)), u"**345678"_s);
  EXPECT_EQ(transfers.data(transfers.index(0, 1), Qt::CheckStateRole), QVariant(Qt::Checked));
  EXPECT_TRUE(transfers.data(transfers.index(0, 3), Qt::BackgroundRole).isValid());
  // The bill without a member: blank member columns, no tick on a settled bill.
  EXPECT_EQ(transfers.cellText(1, column(0, u"고객명"_s)), QString());
  EXPECT_EQ(transfers.cellText(1, column(0, u"회원상태"_s)), QString());
  EXPECT_FALSE(transfers.data(transfers.index(1, 1), Qt::CheckStateRole).isValid());
  EXPECT_FALSE(transfers.data(transfers.index(1, 3), Qt::BackgroundRole).isValid());

  // The mask is applied when the text is asked for, so the same loaded rows show the full account
  // without a new load.
  transfers.setManagerMode(true);
  EXPECT_EQ(transfers.cellText(0, column(0, u"출금계좌번호"_s)), u"12345678"_s);

  // "/123" is the customer number as stored, right-aligned in 10.
  EXPECT_EQ(transfers.findRow(collectionSearchKey(u" /123 "_s), 0), 0);
  EXPECT_EQ(transfers.findRow(collectionSearchKey(u"/123"_s), 1), -1);
  EXPECT_EQ(transfers.findRow(collectionSearchKey(u"길동"_s), 0), 0);
  EXPECT_EQ(transfers.findRow(collectionSearchKey(u"  "_s), 0), -1);

  // Right-aligned customer numbers sort as numbers; running numbers go along.
  transfers.sort(2);
  EXPECT_EQ(transfers.cellText(0, 2), xPadLeft(u"9", 10));
  EXPECT_EQ(transfers.cellText(0, 0), u"   2"_s);

  CollectionTabModel deposits(1);
  deposits.setRows(loadCollectionTab(dataFolder(), u"2014.03"_s, 1, 4).rows);
  ASSERT_EQ(deposits.rowCount(), 2);
  EXPECT_EQ(deposits.columnCount(), 33);
  EXPECT_EQ(deposits.cellText(0, column(1, u"입금"_s)), u"취소"_s);
  EXPECT_EQ(deposits.cellText(1, column(1, u"입금"_s)), u"기타"_s);
  EXPECT_EQ(deposits.cellText(0, column(1, u"문자"_s)), u"완료"_s);
  EXPECT_EQ(deposits.cellText(1, column(1, u"문자"_s)), QString());
  EXPECT_EQ(deposits.cellText(0, column(1, u"회원상태"_s)), u"기타"_s);
  // The same member shows the bank of SLCMS63 here but that of SLCMS42 on the transfer tab.
  EXPECT_EQ(deposits.cellText(0, column(1, u"은행명"_s)), u"신한은행"_s);
}

TEST(CollectionTabs, EveryTabHasItsColumnCount) {
  // The expected numbers include the two leading columns, so tab 0 has 28 entries in its table.
  // The list needs one number for each tab.
  const int counts[] = {30, 33, 28, 26};
  for (int tab = 0; tab < kCollectionTabCount; ++tab)
    EXPECT_EQ(collectionTab(tab).columns.size() + 2, counts[tab]) << tab;
}

}  // namespace
