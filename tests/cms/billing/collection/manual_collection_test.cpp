/*
 * Checks the rules and record changes for collecting or cancelling a bill by hand, for the current
 * month and the month before. The pure rules (which month may be picked, the memo, the amount
 * range) run on bills built in memory. The rest runs on real tables: setUpMonths seeds a member
 * and two months of bills, a collection function is called with target and an entry, and the rows
 * are then read back as joined strings. Those strings follow the order of the two field lists, so
 * a changed list changes the expected texts too.
 */
#include "cms/billing/collection/manual_collection.h"
#include "foundation/routines/date_routines.h"
#include "tests/cms/billing/billing_fixture.h"

#include <array>

namespace {

using namespace Qt::StringLiterals;

// Padded to ten characters because the customer fields of the tables are matched in that padded
// form.
const QString kCustomer = xPadLeft(u"1", 10);
// The order gives the layout of the expected bill strings: state, BCMS20, date, amount collected,
// arrears, due, memo. So "12|0|2014.03.20|30000|0|50000|방문수금" is a bill of 50,000 with 30,000
// collected.
const QStringList kBillFields = {u"BCMS21"_s, u"BCMS20"_s, u"BCMS22"_s, u"BCMS98"_s,
                                 u"BCMS13"_s, u"BCMS96"_s, u"BCMS78"_s};
// In the expected history strings this reads: customer, member number, date, state, amount, memo,
// bill month, SLCMSP08 (blank here), SLCMSP51.
const QStringList kHistoryFields = {u"SLCMSP01"_s, u"SLCMSP02"_s, u"SLCMSP03"_s, u"SLCMSP04"_s, u"SLCMSP05"_s,
                                    u"SLCMSP06"_s, u"SLCMSP07"_s, u"SLCMSP08"_s, u"SLCMSP51"_s};

// States 10, 15 and 16 allow a collection, 12 allows a cancellation, and 11, 13, 18, 19 and 99
// allow neither. The two months are judged separately, so "15"/"12" can collect this month and
// cancel the one before.
TEST(ManualCollectionChoice, TheMonthBeforeWinsAndClosedBillsAreRefused) {
  struct Case {
    const char* thisState;  // nullptr: no bill
    const char* prevState;
    bool collectThis, collectPrev;
    bool cancelThis, cancelPrev;
  };
  const Case cases[] = {
      {"15", "12", true, false, false, true},   {"10", "15", true, true, false, false},
      {"12", "12", false, false, true, true},   {"10", nullptr, true, false, false, false},
      {"13", "18", false, false, false, false}, {"11", "19", false, false, false, false},
      {"16", "99", true, true, false, false},   {nullptr, "12", false, false, false, true},
  };
  // A null state leaves the bill default-constructed, which the choice has to treat as no bill at
  // all.
  const auto bill = [](const char* state) {
    CollectionBill b;
    if (state) b = {true, 0, 0, 0, 0, 0, {}, QString::fromLatin1(state)};
    return b;
  };
  // When both months are open the earlier one is preselected: "10"/"15" enables both and chooses
  // Previous. With neither open the choice is None.
  const auto chosen = [](bool thisMonth, bool prevMonth) {
    return prevMonth ? CollectionMonth::Previous : thisMonth ? CollectionMonth::This : CollectionMonth::None;
  };
  for (const Case& c : cases) {
    const CollectionBills bills{bill(c.thisState), bill(c.prevState)};
    // The flag selects the question: true asks what can be collected, false what can be cancelled.
    const CollectionChoice collect = collectionChoice(bills, true);
    const CollectionChoice cancel = collectionChoice(bills, false);
    const auto label = [&] { return std::string(c.thisState ? c.thisState : "-") + "/" + (c.prevState ? c.prevState : "-"); };
    EXPECT_EQ(collect.thisEnabled, c.collectThis) << label();
    EXPECT_EQ(collect.prevEnabled, c.collectPrev) << label();
    EXPECT_EQ(collect.chosen, chosen(c.collectThis, c.collectPrev)) << label();
    EXPECT_EQ(cancel.thisEnabled, c.cancelThis) << label();
    EXPECT_EQ(cancel.prevEnabled, c.cancelPrev) << label();
    EXPECT_EQ(cancel.chosen, chosen(c.cancelThis, c.cancelPrev)) << label();
  }
  // An empty result means the memo is accepted. A memo of blanks only counts as missing.
  EXPECT_EQ(manualCollectionRefusal(u"  "_s), u"참고사항을 입력하셔야 합니다"_s);
  EXPECT_EQ(manualCollectionRefusal(u" 입금 "_s), QString());
  // State 10 has no word of its own and gives an empty text, while 99 falls through to the general
  // word.
  EXPECT_EQ(collectionStateWord(u"10"_s), QString());
  EXPECT_EQ(collectionStateWord(u"12"_s), u"수금"_s);
  EXPECT_EQ(collectionStateWord(u"99"_s), u"기타"_s);
}

// A collection the bills cannot hold is refused with the range: the amount
// itself, or on the month before the arrears and due it leaves behind.
TEST(ManualCollectionAmounts, WhatTheBillsCannotHoldIsRefusedWithTheRange) {
  CollectionBills bills;
  bills.thisMonth = {true, 9000000, 0, 900000, 9900000, 0, {}, u"10"_s};
  bills.prevMonth = {true, 9000000, 0, 0, 9000000, 0, {}, u"15"_s};
  // 9,999,999 is the upper end and still accepted, although it exceeds the due of 9,900,000: the
  // limit is what the field holds, not what is owed.
  EXPECT_EQ(manualCollectionAmountRefusal(bills, CollectionMonth::This, 9999999), QString());
  EXPECT_EQ(manualCollectionAmountRefusal(bills, CollectionMonth::This, 12345678),
            u"수금액은 -999,999원부터 9,999,999원까지입니다"_s);
  // Paying the earlier bill in full leaves no arrears, so this month's due drops to 9,000,000 and
  // fits.
  EXPECT_EQ(manualCollectionAmountRefusal(bills, CollectionMonth::Previous, 9000000), QString());
  // Here the amount itself fits, but 9,000,000 - 8,000,000 leaves arrears of 1,000,000. This
  // month's due would become 9,000,000 + 1,000,000 = 10,000,000, one won over the limit.
  EXPECT_EQ(manualCollectionAmountRefusal(bills, CollectionMonth::Previous, 8000000),
            u"금월의 전월미수와 납기내금액은 -999,999원부터 9,999,999원까지입니다"_s);
}

// Holds the target that the collection functions take. Call setUpMonths before using target or
// bills, since it fills the one and creates the rows for the other.
class ManualCollectionTest : public BillingFolderTest {
 protected:
  // A member paid 100,000 so far; its regular bill of the month before
  // (50,000 due, an extra withdrawal of the same member ahead of it in the
  // file) and its bill of month (50,000 a month, 1,000 adjustment, arrears
  // arrears).
  void setUpMonths(const QString& month, const char* prevState, const char* thisState, qint64 arrears) {
    target = {dataFolder(), month, u"1"_s, u"P0001"_s, kCustomer, QString()};
    addMember(u"1"_s, {{"SLCMS02", "P0001"}, {"SLCMS16", "100000"}});
    // Bill files are named without the dot: for "2014.01" the month before is "2013.12", stored
    // under "201312".
    const QString prev = QString(xPrevMonth(month)).remove(u'.');
    // The extra withdrawal shares customer and member number with the regular bill and comes
    // first, so a search that stops at the first match would pick the wrong row. Its 7,000 must
    // stay as it is in the cases below.
    addBill(prev, {{"BCMS01", kCustomer}, {"BCMS02", "P0001"}, {"BCMS23", "A00001"}, {"BCMS32", "1"},
                   {"BCMS21", "10"}, {"BCMS20", "1"}, {"BCMS07", "7000"}, {"BCMS13", "0"}, {"BCMS96", "7000"},
                   {"BCMS98", "0"}});
    addBill(prev, {{"BCMS01", kCustomer}, {"BCMS02", "P0001"}, {"BCMS21", QString::fromLatin1(prevState)},
                   {"BCMS20", "1"}, {"BCMS07", "50000"}, {"BCMS13", "0"}, {"BCMS96", "50000"}, {"BCMS98", "0"}});
    // The due is the sum of its parts: with arrears of 50,000 it is 50,000 + 1,000 + 50,000 =
    // 101,000.
    addBill(QString(month).remove(u'.'),
            {{"BCMS01", kCustomer}, {"BCMS02", "P0001"}, {"BCMS21", QString::fromLatin1(thisState)},
             {"BCMS20", "1"}, {"BCMS07", "50000"}, {"BCMS13", QString::number(arrears)}, {"BCMS97", "1000"},
             {"BCMS96", QString::number(arrears + 51000)}, {"BCMS98", "0"}});
  }

  // The member tables and the bill files anew, for the next case.
  static void freshTables() {
    QDir(dataPath("BILL")).removeRecursively();
    for (const char* file : {"SLCMS", "SLCMSP"}) {
      const QString table = dataPath(file) + u".DBF"_s;
      QFile::remove(table);
      // The index beside the table goes too, so that nothing written for the previous case remains
      // next to the new, empty table.
      QFile::remove(dataPath(file) + u".NSX"_s);
      dbf::Table::create(table, findTableLayout(QFileInfo(table).fileName())->fields);
    }
  }

  // Takes the month with its dot, as target and xPrevMonth give it. Rows come in file order, so
  // the extra withdrawal stands before the regular bill of the earlier month.
  QStringList bills(const QString& month) const {
    return liveRowsAsPeerReads(billFile(QString(month).remove(u'.')), kBillFields);
  }

  ManualCollectionTarget target;
};

// Collecting the earlier month lowers this month's arrears and due by what was paid: 50,000 -
// 30,000 leaves 20,000, and the due becomes 71,000. Collecting this month with arrears moves the
// earlier bill to state 18, and cancelling brings it back to 15 but leaves its date in place. A
// cancellation rewrites the one history row instead of adding a second.
TEST_F(ManualCollectionTest, CollectionsAndCancellationsWriteBothMonthsTheHistoryAndTheMember) {
  // The values index the function array in the loop below, so both must keep the same order.
  enum Step { CollectThis, CollectPrev, CancelThis, CancelPrev };
  struct Case {
    const char* name;
    const char* month;
    const char* prevState;
    qint64 arrears;
    QList<std::pair<Step, qint64>> steps;  // with the amount collected
    QStringList thisMonth, prevMonth, history;
    // Total paid, last state and last date. A cancellation restores the starting 100,000 and
    // leaves state 16, whereas the history row gets 15.
    QString member;  // SLCMS16|SLCMS24|SLCMS25
  };
  const QString extra = u"10|1||0|0|7000|"_s;
  const Case cases[] = {
      {"30,000 of last month's 50,000",
       "2014.03", "15", 50000, {{CollectPrev, 30000}},
       {u"15|1||0|20000|71000|"_s},
       {extra, u"12|0|2014.03.20|30000|0|50000|방문수금"_s},
       {u"1|P0001|2014.03.20|12|30000|방문수금|2014.02||1"_s},
       u"130000|12|2014.03.20"_s},
      {"this month without arrears leaves last month be",
       "2014.03", "15", 0, {{CollectThis, 51000}},
       {u"12|0|2014.03.20|51000|0|51000|방문수금"_s},
       {extra, u"15|1||0|0|50000|"_s},
       {u"1|P0001|2014.03.20|12|51000|방문수금|2014.03||1"_s},
       u"151000|12|2014.03.20"_s},
      {"this month with arrears carries last month",
       "2014.03", "15", 50000, {{CollectThis, 101000}},
       {u"12|0|2014.03.20|101000|50000|101000|방문수금"_s},
       {extra, u"18|1|2014.03.20|0|0|50000|"_s},
       {u"1|P0001|2014.03.20|12|101000|방문수금|2014.03||1"_s},
       u"201000|12|2014.03.20"_s},
      {"this month collected and cancelled",
       "2014.03", "15", 50000, {{CollectThis, 101000}, {CancelThis, 0}},
       {u"15|1||0|50000|101000|수금취소"_s},
       {extra, u"15|1|2014.03.20|0|0|50000|"_s},
       {u"1|P0001|2014.03.20|15|101000|수금취소|2014.03||1"_s},
       u"100000|16|2014.03.20"_s},
      {"last month collected and cancelled across the year",
       "2014.01", "15", 50000, {{CollectPrev, 30000}, {CancelPrev, 0}},
       {u"15|1||0|50000|101000|"_s},
       {extra, u"15|1|2014.03.20|0|0|50000|수금취소"_s},
       {u"1|P0001|2014.03.20|15|30000|수금취소|2013.12||1"_s},
       u"100000|16|2014.03.20"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshTables();
    setUpMonths(QString::fromLatin1(c.month), c.prevState, "15", c.arrears);
    for (const auto& [step, amount] : c.steps) {
      const bool cancel = step == CancelThis || step == CancelPrev;
      // Cancelling steps pass 0, yet the history keeps 30,000 or 101,000, so the amount taken back
      // does not come from the entry.
      const ManualCollectionEntry entry{u"2014.03.20"_s, amount, cancel ? u"수금취소"_s : u"방문수금"_s};
      const auto run = std::array{CollectThisMonth, CollectPrevMonth, CancelThisMonth, CancelPrevMonth}[step];
      EXPECT_TRUE(run(target, entry));
    }
    EXPECT_EQ(bills(target.month), c.thisMonth);
    EXPECT_EQ(bills(xPrevMonth(target.month)), c.prevMonth);
    EXPECT_EQ(liveRowsAsPeerReads(u"SLCMSP.DBF"_s, kHistoryFields), c.history);
    EXPECT_EQ(liveRowsAsPeerReads(u"SLCMS.DBF"_s, {u"SLCMS16"_s, u"SLCMS24"_s, u"SLCMS25"_s}),
              QStringList{c.member});
  }
}

// The month before must show the bill of 50,000 in state 12, not the 7,000 withdrawal in state 10
// that precedes it in the file.
TEST_F(ManualCollectionTest, TheDialogSeesTheRegularBillOfLastMonth) {
  setUpMonths(u"2014.03"_s, "12", "15", 50000);
  const CollectionBills bills = loadCollectionBills(target);
  EXPECT_TRUE(bills.thisMonth.found);
  EXPECT_EQ(bills.thisMonth.due, 101000);
  EXPECT_EQ(bills.thisMonth.state, u"15"_s);
  EXPECT_TRUE(bills.prevMonth.found);
  EXPECT_EQ(bills.prevMonth.due, 50000);
  EXPECT_EQ(bills.prevMonth.state, u"12"_s);
}

TEST_F(ManualCollectionTest, AMissingBillStopsWhereItIsFound) {
  setUpMonths(u"2014.03"_s, "15", "15", 50000);
  const ManualCollectionEntry entry{u"2014.03.20"_s, 30000, u"입금"_s};
  // Only the payer number differs. That is enough for this month's bill not to be found, while
  // last month's is still found further down.
  ManualCollectionTarget stranger = target;
  stranger.payerNo = u"P0002"_s;
  EXPECT_FALSE(CollectThisMonth(stranger, entry));
  EXPECT_FALSE(CancelThisMonth(stranger, entry));
  EXPECT_EQ(bills(target.month), QStringList{u"15|1||0|50000|101000|"_s});
  // Last month's bill is written before this month's is looked for.
  EXPECT_FALSE(CollectPrevMonth(stranger, entry));
  // last() picks the regular bill, which was added after the extra withdrawal.
  EXPECT_EQ(bills(u"2014.02"_s).last(), u"12|0|2014.03.20|30000|0|50000|입금"_s);
  // History and member are still untouched, as the run ends at the missing bill before reaching
  // them.
  EXPECT_TRUE(liveRowsAsPeerReads(u"SLCMSP.DBF"_s, kHistoryFields).isEmpty());
  EXPECT_EQ(liveRowsAsPeerReads(u"SLCMS.DBF"_s, {u"SLCMS16"_s}), QStringList{u"100000"_s});
}

}  // namespace
