// The result list of a withdrawal batch over fixture result files, counts
// and repairs read back with python3-dbf.
#include "cms/billing/results/batch_notices.h"
#include "cms/billing/results/batch_results.h"
#include "cms/members/notices/notice_sender.h"
#include "platform/ini/ini_file.h"
#include "tests/cms/billing/billing_fixture.h"
#include "tests/cms/billing/recording_sms_handover.h"

namespace {

using namespace Qt::StringLiterals;

const QString kBatch = u"2014.03.25"_s;

// Tests fill this by position, so the order of the fields matters. Leaving out the amount gives
// 10000.
struct Result {
  QString customer, state, discriminator, mark;
  int amount = 10000;
};

class BatchResultsTest : public BillingFolderTest {
 protected:
  void SetUp() override {
    BillingFolderTest::SetUp();
    dbf::Table::create(dataPath("SLTRANS.DBF"), findTableLayout(u"SLTRANS.DBF"_s)->fields);
  }

  // Rows are numbered in DPAY04 in the order they are appended, independent of the customer
  // number. The file name is fixed to the day in kBatch, and DPAY07 to the month whose bills the
  // repair test adds.
  static void addResults(const QList<Result>& rows) {
    dbf::Table results;
    xOpenDocPay(dataFolder(), results, false, false, u"20140325"_s);
    results.setFastMode(true);
    int sequence = 0;
    for (const Result& row : rows) {
      results.append();
      results.setText(u"DPAY01", xPadLeft(row.customer, 10));
      results.setText(u"DPAY02", u"P"_s + row.customer);
      results.setText(u"DPAY03", u"예금주"_s + row.customer);
      results.setText(u"DPAY04", QString::number(++sequence));
      results.setNumber(u"DPAY05", row.amount);
      results.setText(u"DPAY06", u"25"_s);
      results.setText(u"DPAY07", u"201403"_s);
      results.setText(u"DPAY08", row.discriminator);
      results.setText(u"DPAY11", row.state);
      results.setText(u"DPAY13", row.mark);
      results.commit();
      results.unlockRecord();
    }
  }

  // writeBatchCounts needs this row to write into; for a day without one it returns false.
  static void addBatch() { addRow("SLCMSB.DBF", {{"SLCMSB01", kBatch + u" 01"_s}}); }
};

// The last digit of the customer picks the state: 0 gives 15, 1 gives 16, 2 gives 13 and the rest
// 11. That makes 250 failed, 250 cancelled, 250 requested and 1750 completed rows. Each amount
// equals the customer number, so a row counted in the wrong group also shows up in the sums.
TEST_F(BatchResultsTest, ABatchOfMoreRowsThanTheListCountsEveryRowAndListsTheFirstInCustomerOrder) {
  QList<Result> rows;
  BatchCounts expected;
  // Appended from the highest customer number down.
  for (int customer = 2500; customer >= 1; --customer) {
    const QString state = customer % 10 == 0 ? u"15"_s : customer % 10 == 1 ? u"16"_s : customer % 10 == 2 ? u"13"_s : u"11"_s;
    rows.append({QString::number(customer), state, u"000001"_s, {}, customer});
    // Cancelled rows are counted apart and add to neither the total nor an amount. State 13 goes
    // in with the succeeded rows, giving 2250 in total, of which 2000 succeeded and 250 failed.
    if (state == u"16") {
      ++expected.cancelled;
      continue;
    }
    ++expected.all;
    expected.allAmount += customer;
    (state == u"15" ? expected.failed : expected.succeeded) += 1;
    (state == u"15" ? expected.failedAmount : expected.succeededAmount) += customer;
  }
  addResults(rows);
  addBatch();

  const BatchCounts counts = countBatchResults(dataFolder(), kBatch);
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(counts.all + counts.cancelled, 2500);
  ASSERT_TRUE(writeBatchCounts(dataFolder(), kBatch, counts));
  // The fields come in pairs of count and amount, for the total, the succeeded and the failed rows
  // in that order.
  EXPECT_EQ(liveRowsAsPeerReads(u"SLCMSB.DBF"_s, {u"SLCMSB11"_s, u"SLCMSB12"_s, u"SLCMSB21"_s, u"SLCMSB22"_s,
                                                 u"SLCMSB41"_s, u"SLCMSB42"_s}),
            QStringList{u"%1|%2|%3|%4|%5|%6"_s.arg(expected.all).arg(expected.allAmount).arg(expected.succeeded)
                            .arg(expected.succeededAmount).arg(expected.failed).arg(expected.failedAmount)});
  EXPECT_FALSE(writeBatchCounts(dataFolder(), u"2014.03.26"_s, counts));

  const QList<BatchResultRow> all = listBatchResults(dataFolder(), kBatch, u"SP"_s);
  // The filter SP takes the 2250 rows that are not cancelled, more than the list holds, so its
  // size must equal the limit. The counts above come from the whole file and are not cut.
  ASSERT_EQ(all.size(), kBatchResultLimit);
  EXPECT_EQ(all.first().cells[1], xPadLeft(u"2", 10));  // 1 is cancelled
  EXPECT_EQ(all.first().cells[0], u"   1"_s);
  EXPECT_EQ(all.first().cells[5], u"        2"_s);
  EXPECT_EQ(all.first().cells[8], u"  접수"_s);
  struct Case {
    const char* filter;
    int rows;
    const char* word;
  };
  // CP lists states 11 and 13 together, so no single state word fits it and the check is skipped.
  // EP holds just the failed rows and PP just the cancelled ones, so the last row can stand for
  // its group.
  for (const Case& c : {Case{"CP", 2000, nullptr}, Case{"EP", 250, "  실패"}, Case{"PP", 250, "  취소"}}) {
    const QList<BatchResultRow> listed = listBatchResults(dataFolder(), kBatch, QString::fromLatin1(c.filter));
    EXPECT_EQ(listed.size(), c.rows) << c.filter;
    if (c.word) {
      EXPECT_EQ(listed.last().cells[8], QString::fromUtf8(c.word)) << c.filter;
    }
  }
  // A missing result file is made empty: zero counts.
  EXPECT_EQ(countBatchResults(dataFolder(), u"2014.04.01"_s), BatchCounts{});
}

TEST_F(BatchResultsTest, OnlyRowsOfTheFilterNoticeKindNotYetNotifiedGetABox) {
  addMember(u"1"_s, {{"SLCMS03", u"홍길동"_s}, {"SLCMS91", u"U1"_s}, {"SLCMS53", u"01012345678"_s}});
  addMember(u"2"_s, {{"SLCMS03", u"김철수"_s}, {"SLCMS91", u"U2"_s}, {"SLCMS53", u"01099998888"_s}});
  addResults({{u"1"_s, u"11"_s, u"000001"_s, {}}, {u"2"_s, u"11"_s, u"000002"_s, {}}, {u"3"_s, u"13"_s, u"000003"_s, {}},
              {u"4"_s, u"15"_s, u"000004"_s, {}}});
  // Customer 1's completion notice of this batch went out before.
  addRow("SLTRANS.DBF", {{"SLTR02", u"U1"_s}, {"SLTR04", u"11"_s}, {"SLTR11", kBatch}, {"SLTR12", u"000001"_s}});
  struct Case {
    const char* filter;
    QList<NoticeCell> cells;
    QStringList texts;
  };
  // Each filter offers boxes for one state: CP for 11, SP for 13 and EP for 15. Under SP customer
  // 1 shows nothing rather than sent, because the logged notice is of another kind. Customers 3
  // and 4 have no member record and still get a box, so listing does not depend on a mobile
  // number.
  const QList<Case> cases{
      {"CP", {NoticeCell::Sent, NoticeCell::Box, NoticeCell::None}, {u"  전송"_s, u"문자"_s, u""_s}},
      {"SP", {NoticeCell::None, NoticeCell::None, NoticeCell::Box, NoticeCell::None}, {u""_s, u""_s, u"문자"_s, u""_s}},
      {"EP", {NoticeCell::Box}, {u"문자"_s}},
  };
  for (const Case& c : cases) {
    const QList<BatchResultRow> rows = listBatchResults(dataFolder(), kBatch, QString::fromLatin1(c.filter));
    ASSERT_EQ(rows.size(), c.cells.size()) << c.filter;
    for (int row = 0; row < rows.size(); ++row) {
      EXPECT_EQ(rows[row].notice, c.cells[row]) << c.filter << row;
      EXPECT_EQ(rows[row].cells[13], c.texts[row]) << c.filter << row;
    }
  }
  const QList<BatchResultRow> rows = listBatchResults(dataFolder(), kBatch, u"CP"_s);
  EXPECT_EQ(rows[1].cells.mid(14, 3), (QStringList{u""_s, u"01099998888"_s, u"U2"_s}));
  EXPECT_EQ(rows[1].cells[2], u"김철수"_s);
}

// Customer 1 is ticked with a full mobile number, customer 2 is ticked with nine digits, and
// customer 3 has a good number but no tick. Just one notice can therefore go out.
TEST_F(BatchResultsTest, NoticesGoToTickedRowsWithAMobileAndAreLoggedOnlyWhenSent) {
  QDir().mkpath(home() + u"LOG"_s);
  ini::writeValues(home() + u"LOG/SLUSER.INI"_s,
                   {{u"NH"_s, u"CashMsgOk1"_s, u"Y"_s}, {u"NH"_s, u"CashMsg1"_s, u".고객명님 .출금액원"_s}});
  addMember(u"1"_s, {{"SLCMS52", u"홍길동"_s}, {"SLCMS91", u"U1"_s}, {"SLCMS53", u"01012345678"_s},
                     {"SLCMS42", u"A은행"_s}, {"SLCMS43", u"1234567"_s}, {"SLCMS44", u"홍"_s}});
  addMember(u"2"_s, {{"SLCMS52", u"김철수"_s}, {"SLCMS91", u"U2"_s}, {"SLCMS53", u"010999888"_s}});
  addMember(u"3"_s, {{"SLCMS52", u"박영희"_s}, {"SLCMS91", u"U3"_s}, {"SLCMS53", u"01077776666"_s}});
  addResults({{u"1"_s, u"13"_s, u"000001"_s, {}, 12345}, {u"2"_s, u"13"_s, u"000002"_s, {}},
              {u"3"_s, u"13"_s, u"000003"_s, {}}});
  QList<BatchResultRow> rows = listBatchResults(dataFolder(), kBatch, u"SP"_s);
  ASSERT_EQ(rows.size(), 3);
  rows[0].ticked = rows[1].ticked = true;  // 2's mobile is too short; 3 is not ticked

  // The same rows go through a refusal and then a consent. The refusal must return 0 and hand over
  // nothing, and the single log row read afterwards shows that it logged nothing either.
  for (const bool answer : {false, true}) {
    RecordingHandover handover;
    TTransComm comm(&handover);
    comm.Confirm = [answer](const QString&) { return answer; };
    comm.LoadSettings();
    EXPECT_EQ(sendBatchNotices(comm, dataFolder(), kBatch, u"13"_s, rows), answer ? 1 : 0);
    EXPECT_EQ(handover.requests.size(), answer ? 1 : 0);
  }
  // The log row carries the unique id, state, batch date and discriminator by which the list
  // recognises a notified row, which is why the listing that follows shows it as sent.
  EXPECT_EQ(rowsAsPeerReads("SLTRANS.DBF", {u"SLTR02"_s, u"SLTR03"_s, u"SLTR04"_s, u"SLTR05"_s, u"SLTR11"_s,
                                            u"SLTR12"_s, u"SLTR51"_s}),
            QStringList{u"+U1|1|13|01012345678|2014.03.25|000001|1"_s});
  // Sent now: the list shows it and offers no box.
  EXPECT_EQ(listBatchResults(dataFolder(), kBatch, u"SP"_s)[0].notice, NoticeCell::Sent);
}

TEST_F(BatchResultsTest, SearchFindsNamesHoldersAndSlashedCustomerNumbers) {
  // A leading slash asks for a customer number: the slash is dropped and the rest padded on the
  // left to ten places, as the numbers are stored. Other text is just trimmed.
  EXPECT_EQ(batchSearchText(u"  /123 "_s), u"       123"_s);
  EXPECT_EQ(batchSearchText(u" 홍길 "_s), u"홍길"_s);
  // Cell 1 is the customer number, cell 2 the name and cell 11 the account holder. The second row
  // has just four cells, so the search must cope with rows that end before the holder.
  const QList<QStringList> rows{
      {u""_s, xPadLeft(u"1123", 10), u"김"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"홍길동"_s},
      {u""_s, xPadLeft(u"123", 10), u"홍길순"_s, u""_s},
  };
  // The padding keeps /123 from matching 1123, whose number has a digit where the search text has
  // a space.
  EXPECT_EQ(findBatchRow(rows, batchSearchText(u"/123"_s), 0), 1);
  EXPECT_EQ(findBatchRow(rows, u"홍길"_s, 0), 0);  // the holder
  // The last argument is the row to start from, and that row is itself searched; starting at 1
  // skips the holder match in row 0.
  EXPECT_EQ(findBatchRow(rows, u"홍길"_s, 1), 1);
  EXPECT_EQ(findBatchRow(rows, u"이"_s, 0), -1);
}

TEST_F(BatchResultsTest, ARowMarkedForSearchIsTiedToTheCustomersBill) {
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"7", 10)}, {"BCMS02", u"P7"_s}, {"BCMS23", u"101010"_s}});
  // The customer's second row is the one marked.
  addResults({{u"7"_s, u"11"_s, u"000001"_s, {}}, {u"7"_s, u"11"_s, u""_s, u"찾기"_s}, {u"8"_s, u"11"_s, u""_s, u"찾기"_s}});
  const QList<BatchResultRow> rows = listBatchResults(dataFolder(), kBatch, u"SP"_s);
  ASSERT_EQ(rows.size(), 3);
  // The two refusals run before the repair, and the one read at the end covers them all. Customer
  // 8 is marked but has no bill, so its row must keep the mark.
  EXPECT_EQ(fixBatchDiscriminator(dataFolder(), kBatch, rows[0]), FixOutcome::NotMarked);
  EXPECT_EQ(fixBatchDiscriminator(dataFolder(), kBatch, rows[2]), FixOutcome::NoBill);
  EXPECT_EQ(fixBatchDiscriminator(dataFolder(), kBatch, rows[1]), FixOutcome::Fixed);
  // Only the marked row of customer 7 takes the bill's 101010 and loses its mark. The same
  // customer's first row keeps 000001, so the repair must address the listed row and not the first
  // one found for the customer.
  EXPECT_EQ(liveRowsAsPeerReads(u"DOCPAY/p20140325.DBF"_s, {u"DPAY01"_s, u"DPAY08"_s, u"DPAY13"_s}),
            (QStringList{u"7|000001|"_s, u"7|101010|"_s, u"8||찾기"_s}));
}

}  // namespace
