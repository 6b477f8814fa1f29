/*
 * Runs the edits of one bill (adjustment, memo, extra withdrawal, exclusion) and the month's
 * summary against a bill table on disk, then reads the rows back as another reader sees them. The
 * fixture's key names the row that addBaseBill writes, so a test has to add that bill before it
 * edits through key. An edit answers true or false and fills a refusal text. The tests keep two
 * kinds of false apart: a bill that is not there leaves the text empty, while an amount out of
 * range or a request in flight gives a sentence for the user.
 */
#include "cms/billing/collection/bill_edits.h"
#include "cms/billing/collection/manual_collection.h"
#include "foundation/journal/document_marks.h"
#include "tests/cms/billing/billing_fixture.h"

namespace {

using namespace Qt::StringLiterals;

class BillEditsTest : public BillingFolderTest {
 protected:
  void SetUp() override {
    BillingFolderTest::SetUp();
    // The key writes the month with a dot, while the bill file's name and addBill take 201403. The
    // last two parts must equal BCMS02 and BCMS23 of the base bill, or no edit finds it.
    key = {dataFolder(), u"2014.03"_s, u"P0001"_s, u"000001"_s};
  }

  BillKeyOf key;

  // Removes the whole bill folder, so that the next addBill starts an empty month. Without it each
  // case of a loop would add one more row, and the comparison with a single row would fail.
  static void freshMonth() { QDir(dataPath("BILL")).removeRecursively(); }

  // The amounts agree with each other: 30000 for the month plus 20000 arrears plus an adjustment
  // of 0 is the due of 50000 in BCMS96. Tests that expect a new due count from these figures.
  void addBaseBill() {
    addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"1", 10)}, {"BCMS02", "P0001"}, {"BCMS23", "000001"}, {"BCMS06", "05"},
                          {"BCMS31", "2014.01"}, {"BCMS52", "1"}, {"BCMS91", "U1"}, {"BCMS51", "1"}, {"BCMS21", "15"},
                          {"BCMS20", "1"}, {"BCMS07", "30000"}, {"BCMS13", "20000"}, {"BCMS97", "0"},
                          {"BCMS96", "50000"}, {"BCMS78", "메모"}});
  }
};

TEST_F(BillEditsTest, AnAdjustmentSetsTheDueAndANilDueExcludesTheBill) {
  const QStringList fields = {u"BCMS97"_s, u"BCMS96"_s, u"BCMS20"_s, u"BCMS78"_s};
  struct Case {
    qint64 adjustment;
    const char* row;
  };
  // The due is 50000 plus the adjustment: 5000 gives 55000, -50000 gives 0 and -60000 gives
  // -10000. BCMS20 stays 1 only for the due above zero; a nil or negative due turns it to 0, and
  // the negative due is stored as it is.
  for (const Case& c : {Case{5000, "5000|55000|1|조정"}, Case{-50000, "-50000|0|0|조정"}, Case{-60000, "-60000|-10000|0|조정"}}) {
    freshMonth();
    addBaseBill();
    QString refusal;
    EXPECT_TRUE(saveBillAdjustment(key, c.adjustment, u"조정"_s, refusal));
    EXPECT_TRUE(refusal.isEmpty());
    EXPECT_EQ(liveRowsAsPeerReads(billFile(u"201403"_s), fields), QStringList{QString::fromUtf8(c.row)}) << c.adjustment;
  }
  // Only the discriminator differs from the base bill, which is enough for no row to match. The
  // edits then return false without a text, so a caller must look at the result and not at the
  // refusal alone.
  BillKeyOf missing = key;
  missing.discriminator = u"000002"_s;
  QString refusal;
  EXPECT_FALSE(saveBillAdjustment(missing, 0, u"조정"_s, refusal));
  EXPECT_FALSE(saveBillMemo(missing, u"x"_s, refusal));
  EXPECT_FALSE(saveExtraWithdrawal(missing, u"1"_s, false, 10000, u"<추가출금>"_s, QTime(9, 8, 7), refusal));
  EXPECT_TRUE(refusal.isEmpty());
  EXPECT_TRUE(saveBillMemo(key, u"새 메모"_s, refusal));
  EXPECT_EQ(liveRowsAsPeerReads(billFile(u"201403"_s), {u"BCMS78"_s}), QStringList{u"새 메모"_s});
}

TEST_F(BillEditsTest, AnExtraWithdrawalIsASecondPlannedRowOfTheCustomer) {
  addBaseBill();
  QString refusal;
  // The time passed in becomes the new row's discriminator: 9:08:07 is stored as 090807 in BCMS23.
  EXPECT_TRUE(saveExtraWithdrawal(key, u"1"_s, false, 10000, u"<추가출금>"_s, QTime(9, 8, 7), refusal));
  const QStringList fields = {u"BCMS01"_s, u"BCMS02"_s, u"BCMS06"_s, u"BCMS31"_s, u"BCMS52"_s, u"BCMS91"_s,
                              u"BCMS20"_s, u"BCMS21"_s, u"BCMS23"_s, u"BCMS32"_s, u"BCMS51"_s, u"BCMS78"_s,
                              u"BCMS07"_s, u"BCMS13"_s, u"BCMS96"_s, u"BCMS97"_s};
  const QStringList rows = liveRowsAsPeerReads(billFile(u"201403"_s), fields);
  ASSERT_EQ(rows.size(), 2);
  // The new row takes the day, BCMS31, BCMS52 and BCMS91 from the base bill, but its BCMS07 and
  // BCMS13 stay blank. The 10000 stands both as adjustment and as due, and the state is 10
  // although the base bill's is 15.
  EXPECT_EQ(rows[1], u"1|P0001|05|2014.01|1|U1|1|10|090807|1|1|<추가출금>|||10000|10000"_s);

  // Changing it gives it a new discriminator and plans it again.
  BillKeyOf extra = key;
  // The row must be addressed by the discriminator it has now. The change writes 100000 from the
  // new time, so a further edit would need a key with that value.
  extra.discriminator = u"090807"_s;
  EXPECT_TRUE(saveExtraWithdrawal(extra, u"1"_s, true, 12000, u"<추가출금>변경"_s, QTime(10, 0, 0), refusal));
  EXPECT_EQ(liveRowsAsPeerReads(billFile(u"201403"_s), fields).at(1),
            u"1|P0001|05|2014.01|1|U1|1|10|100000|1|1|<추가출금>변경|||12000|12000"_s);
}

// An amount the bill cannot hold is refused with its range, whole: the bill
// keeps what it had.
TEST_F(BillEditsTest, AmountsBeyondTheBillsRangeAreRefusedWithTheRange) {
  addBaseBill();
  const QStringList fields = {u"BCMS97"_s, u"BCMS96"_s, u"BCMS78"_s};
  struct Case {
    qint64 adjustment;
    QString refusal;
  };
  // The two cases fail at different checks. -1000000 is one below the lowest adjustment. 9990000
  // is a valid adjustment, but with the 50000 already due it makes 10040000, so the sentence names
  // the due instead.
  for (const Case& c : {Case{-1000000, u"조정금액은 -999,999원부터 9,999,999원까지입니다"_s},
                        Case{9990000, u"납기내금액은 -999,999원부터 9,999,999원까지입니다"_s}}) {
    QString refusal;
    EXPECT_FALSE(saveBillAdjustment(key, c.adjustment, u"조정"_s, refusal));
    EXPECT_EQ(refusal, c.refusal);
  }
  QString refusal;
  EXPECT_FALSE(saveExtraWithdrawal(key, u"1"_s, false, 12345678, u"<추가출금>"_s, QTime(9, 8, 7), refusal));
  EXPECT_EQ(refusal, u"추가출금액은 -999,999원부터 9,999,999원까지입니다"_s);
  // One row with its first values shows both that no refused adjustment was partly written and
  // that the refused extra withdrawal added no row.
  EXPECT_EQ(liveRowsAsPeerReads(billFile(u"201403"_s), fields), QStringList{u"0|50000|메모"_s});
}

TEST_F(BillEditsTest, TheSummaryCountsTheBillsThatTakePartByGroupAndByDay) {
  addMember(u"1"_s, {{"SLCMS21", "11"}});
  addMember(u"2"_s, {{"SLCMS21", "12"}});
  // Twelve bills of 1000, one a day, all of the admitted member. The first is settled (11) and the
  // other eleven are planned (10).
  for (int day = 1; day <= 12; ++day)
    addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"1", 10)}, {"BCMS02", QString::number(day)},
                          {"BCMS06", QString::number(day).rightJustified(2, u'0')}, {"BCMS21", day == 1 ? "11" : "10"},
                          {"BCMS07", "1000"}, {"BCMS13", "10"}, {"BCMS97", "1"}, {"BCMS96", "1011"}});
  // A stopped bill of an admitted member, a planned bill of a cancelled one:
  // neither takes part; a settled bill without a member does.
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"1", 10)}, {"BCMS06", "03"}, {"BCMS21", "16"}, {"BCMS07", "5"}});
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"2", 10)}, {"BCMS06", "03"}, {"BCMS21", "10"}, {"BCMS07", "5"}});
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"3", 10)}, {"BCMS06", "20"}, {"BCMS21", "12"}, {"BCMS07", "7000"}});

  const BillMonthSummary summary = summariseBillMonth(dataFolder(), u"201403"_s);
  // Settled are the first day's 1000 and the 7000 of the customer without a member row, together
  // 8000. The eleven planned ones make 13 in all, and the arrears are 12 times 10.
  EXPECT_EQ(summary.done.count, 2);
  EXPECT_EQ(summary.done.monthly, 8000);
  EXPECT_EQ(summary.planned.count, 11);
  EXPECT_EQ(summary.planned.due, 11 * 1011);
  EXPECT_EQ(summary.all.count, 13);
  EXPECT_EQ(summary.all.arrears, 120);
  ASSERT_EQ(summary.dayLabels.size(), 12);
  EXPECT_EQ(summary.dayLabels[0], u"01일       1,000 (   1)"_s);
  EXPECT_EQ(summary.dayLabels[9], u"10일       1,000 (   1)"_s);
  // The label after the tenth day gathers the later days: 1000 each for the 11th and 12th and 7000
  // for the 20th. The labels add up the month's amount, not the due, hence 1,000 and not 1,011 for
  // a day.
  EXPECT_EQ(summary.dayLabels[10], u"기타       9,000 (   3)"_s);
  EXPECT_EQ(summary.dayLabels[11], u"합계      19,000 (  13)"_s);
}

}  // namespace

namespace {

// A bill a request is out for (it carries the request's mark) keeps its
// amounts until the request is settled: the adjustment, the rewritten extra
// withdrawal and the manual collection are refused naming it; the memo
// still saves.
TEST_F(BillEditsTest, ABillARequestIsOutForIsNotChangedByAnyEdit) {
  addBaseBill();
  const QString bill = billDocument(u"201403"_s, u"1"_s, u"P0001"_s, u"000001"_s);
  // The swap names the mark it expects to find, here none, and the one to put in its place. The
  // later swap back must therefore name #AB12.
  ASSERT_EQ(swapDocumentMark(dataFolder(), bill, {}, u"#AB12"_s), MarkSwap::Done);
  QString refusal;
  EXPECT_FALSE(saveBillAdjustment(key, 5000, u"조정"_s, refusal));
  EXPECT_TRUE(refusal.contains(u"청구 2014.03 P0001-000001"_s)) << refusal.toStdString();
  refusal.clear();
  EXPECT_FALSE(saveExtraWithdrawal(key, u"1"_s, true, 10000, u"<추가출금>"_s, QTime(9, 8, 7), refusal));
  EXPECT_FALSE(refusal.isEmpty());
  // Loaded after the mark is set, because the refusal is asked of these loaded bills.
  const CollectionBills bills = loadCollectionBills({dataFolder(), u"2014.03"_s, u"1"_s, u"P0001"_s, u"1"_s, u"000001"_s});
  EXPECT_FALSE(manualCollectionInFlightRefusal(bills, CollectionMonth::This).isEmpty());
  // The memo, the exclusion and the deletion are refused as well, each naming the bill. The text
  // is cleared before each call so that an earlier refusal cannot pass for a new one.
  for (const auto& edit : QList<std::function<bool(QString&)>>{
           [&](QString& why) { return saveBillMemo(key, u"새 메모"_s, why); },
           [&](QString& why) { return saveBillExclusion(key, true, why); },
           [&](QString& why) { return deleteExtraWithdrawal(key, why); }}) {
    refusal.clear();
    EXPECT_FALSE(edit(refusal));
    EXPECT_TRUE(refusal.contains(u"청구 2014.03 P0001-000001"_s)) << refusal.toStdString();
  }
  EXPECT_EQ(liveRowsAsPeerReads(billFile(u"201403"_s), {u"BCMS96"_s, u"BCMS78"_s, u"BCMS20"_s, u"BCMS21"_s}),
            QStringList{u"50000|메모|1|15"_s});

  ASSERT_EQ(swapDocumentMark(dataFolder(), bill, u"#AB12"_s, {}), MarkSwap::Done);
  refusal.clear();
  // The same adjustment that was refused above goes through once the mark is gone, so the mark
  // alone held it back.
  EXPECT_TRUE(saveBillAdjustment(key, 5000, u"조정"_s, refusal)) << refusal.toStdString();
}

}  // namespace
