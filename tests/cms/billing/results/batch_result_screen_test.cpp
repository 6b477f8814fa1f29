// The withdrawal batch form and the result list, offscreen, over fixture
// result files.
#include "cms/billing/results/batch_result_screen.h"
#include "cms/billing/results/batch_screen.h"
#include "cms/billing/results/result_import.h"
#include "foundation/excel/excel_import.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/ini/ini_file.h"
#include "tests/cms/billing/billing_fixture.h"
#include "tests/cms/billing/results/result_sheet.h"
#include "tests/support/next_dialog.h"
#include "tests/cms/billing/recording_sms_handover.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;

// The same day is spelled 20140325 where addResults opens the result file. The two must change
// together, or the lists would look for a batch that has no rows.
const QString kBatch = u"2014.03.25"_s;

class BatchResultScreenTest : public BillingFolderTest {
 protected:
  // SLTRANS.DBF is the log of notices already sent. It starts empty, so a row counts as notified
  // only when a test adds a log entry or sends the notice itself.
  void SetUp() override {
    BillingFolderTest::SetUp();
    dbf::Table::create(dataPath("SLTRANS.DBF"), findTableLayout(u"SLTRANS.DBF"_s)->fields);
  }

  // Rows of customer, state, discriminator and mark, in the order given.
  static void addResults(const QList<QStringList>& rows) {
    // Each row needs at least customer and state; value() turns a missing discriminator or mark
    // into an empty string. The amount is fixed at 1000, so a batch total is the row count times
    // 1000. The payer number is "P" plus the customer, which leaves a bare "P" when the customer
    // is blank.
    dbf::Table results;
    xOpenDocPay(dataFolder(), results, false, false, u"20140325"_s);
    results.setFastMode(true);
    for (const QStringList& row : rows) {
      results.append();
      results.setText(u"DPAY01", xPadLeft(row[0], 10));
      results.setText(u"DPAY02", u"P"_s + row[0]);
      results.setNumber(u"DPAY05", 1000);
      results.setText(u"DPAY07", u"201403"_s);
      results.setText(u"DPAY11", row[1]);
      results.setText(u"DPAY08", row.value(2));
      results.setText(u"DPAY13", row.value(3));
      results.commit();
      results.unlockRecord();
    }
  }

  // The grid row showing customer, or -1.
  static int gridRowOf(const TFormSLCashBillShow& list, const QString& customer) {
    // Column 1 holds the number padded on the left, hence the trim before an exact comparison.
    // Callers feed the result straight into item(), which returns null for -1, so ask only for
    // customers known to be listed.
    for (int row = 0; row < list.grid()->rowCount(); ++row)
      if (list.grid()->item(row, 1)->text().trimmed() == customer) return row;
    return -1;
  }
};

// Of 2500 customers, the 500 divisible by 5 get state 15 (failed), customer 7 gets 16 (cancelled)
// and the other 1999 get 11. The total on the first button leaves out the cancelled row: 1999 +
// 500 = 2499. The counts cover the whole batch although the grid stops at 2000 rows.
TEST_F(BatchResultScreenTest, TheBatchFormOpensTheSelectedBatchWhoseListCountsAllAndShowsTheFirstRows) {
  QList<QStringList> rows;
  // Appending from the highest number down makes file order the reverse of customer order, so
  // customer 1 in the first grid row proves that the list sorts.
  for (int customer = 2500; customer >= 1; --customer)
    rows.append({QString::number(customer), customer % 5 == 0 ? u"15"_s : customer == 7 ? u"16"_s : u"11"_s});
  addResults(rows);
  addRow("SLCMSB.DBF", {{"SLCMSB01", kBatch + u" 01"_s}});
  addRow("SLCMSB.DBF", {{"SLCMSB01", u"2014.02.25 01"_s}});

  TFormSLCashBillShow list;
  TFormSLCashBillAuto form;
  // The form gets the test's own list window through this hook, so the list it opens can be
  // inspected directly.
  form.ResultList = [&list] { return &list; };
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_EQ(form.grid()->rowCount(), 2);
  form.grid()->selectRow(1);
  // The test does not assume which of the two batches the form puts first; it looks for the date
  // and keeps the row number for the checks after the list closes.
  const int batchRow = form.grid()->item(0, 1)->text().contains(kBatch) ? 0 : 1;
  form.grid()->selectRow(batchRow);
  form.ShowResults();
  ASSERT_TRUE(list.isVisible());
  EXPECT_EQ(list.windowTitle(), u" 자료보기 / 2014.03.25"_s);
  EXPECT_EQ(list.filterButton(0)->text(), u"전체(2499)"_s);
  EXPECT_EQ(list.filterButton(1)->text(), u"성공(1999)"_s);
  EXPECT_EQ(list.filterButton(2)->text(), u"실패( 500)"_s);
  EXPECT_EQ(list.filterButton(3)->text(), u"취소(   1)"_s);
  EXPECT_EQ(list.filter(), u"SP"_s);
  ASSERT_EQ(list.grid()->rowCount(), 2000);
  EXPECT_EQ(list.grid()->item(0, 1)->text().trimmed(), u"1"_s);
  EXPECT_EQ(list.grid()->horizontalHeaderItem(13)->text(), u"출금예정"_s);

  // The counts are in the batch row, and the form shows them once the list closes.
  list.close();
  // 2499 uncancelled rows at 1000 each give 2,499,000. The batch must also still be selected after
  // the refresh, so that the user does not lose their place.
  EXPECT_EQ(form.grid()->item(batchRow, 3)->text(), u"  2,499,000 ( 2,499 )"_s);
  EXPECT_TRUE(form.grid()->item(batchRow, 0)->isSelected());
}

// The three customers cover the three outcomes under the filter CP. Customer 1 has state 11 and a
// log entry, so the cell says sent; customer 2 has state 11 and no entry, so it gets a box;
// customer 3 has state 13, which is not the kind this filter notifies, so it gets none.
TEST_F(BatchResultScreenTest, BoxesOnlyWhereANoticeIsDueAndTicksSendAndMarkThem) {
  QDir().mkpath(home() + u"LOG"_s);
  ini::writeValues(home() + u"LOG/SLUSER.INI"_s,
                   {{u"NH"_s, u"CashMsgOk1"_s, u"Y"_s}, {u"NH"_s, u"CashMsg2"_s, u".고객명님 완료"_s}});
  for (const char* customer : {"1", "2", "3"})
    addMember(QString::fromLatin1(customer), {{"SLCMS52", u"수신"_s + QString::fromLatin1(customer)},
                                              {"SLCMS53", u"0101234567"_s + QString::fromLatin1(customer)},
                                              {"SLCMS91", u"U"_s + QString::fromLatin1(customer)}});
  addResults({{u"1"_s, u"11"_s, u"000001"_s}, {u"2"_s, u"11"_s, u"000002"_s}, {u"3"_s, u"13"_s, u"000003"_s}});
  // The log entry matches customer 1's result by unique id, state, batch date and discriminator.
  // Change one of these and the row no longer stands for that notice.
  addRow("SLTRANS.DBF", {{"SLTR02", u"U1"_s}, {"SLTR04", u"11"_s}, {"SLTR11", kBatch}, {"SLTR12", u"000001"_s}});

  RecordingHandover handover;
  TFormSLCashBillShow list;
  list.Sms = [&handover] { return &handover; };
  list.BatchDate = kBatch;
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  list.LoadBatch(u"CP"_s);
  ASSERT_EQ(list.grid()->rowCount(), 3);
  EXPECT_EQ(list.grid()->horizontalHeaderItem(13)->text(), u"출금완료"_s);
  const int sent = gridRowOf(list, u"1"_s), due = gridRowOf(list, u"2"_s), requested = gridRowOf(list, u"3"_s);
  EXPECT_EQ(list.grid()->item(sent, 13)->text(), u"  전송"_s);
  EXPECT_FALSE(list.grid()->item(sent, 13)->flags() & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(list.grid()->item(requested, 13)->flags() & Qt::ItemIsUserCheckable);
  EXPECT_EQ(list.grid()->item(requested, 8)->text(), u"  접수"_s);
  EXPECT_TRUE(list.grid()->item(due, 13)->flags() & Qt::ItemIsUserCheckable);

  // Space over the already notified row ticks nothing and moves on.
  list.grid()->setFocus();
  // The current cell is set explicitly before each key press, so the second tick does not depend
  // on where the first Space moved the cursor.
  list.grid()->setCurrentCell(sent, 13);
  QTest::keyClick(list.grid(), Qt::Key_Space);
  list.grid()->setCurrentCell(due, 13);
  QTest::keyClick(list.grid(), Qt::Key_Space);
  EXPECT_EQ(list.grid()->item(due, 13)->checkState(), Qt::Checked);

  // The scripted boxes must exist before F5, since sending asks for confirmation; the single
  // queued yes answers it.
  ScriptedMessageBoxes boxes;
  boxes.queueAnswers({true});
  QTest::keyClick(&list, Qt::Key_F5);
  // One request shows that Space on customer 1 really ticked nothing. The text comes from the
  // CashMsg2 template with the name placeholder replaced by SLCMS52, here 수신2.
  ASSERT_EQ(handover.requests.size(), 1);
  EXPECT_EQ(handover.requests[0].Message, u"수신2님 완료"_s);
  EXPECT_EQ(list.grid()->item(gridRowOf(list, u"2"_s), 13)->text(), u"  전송"_s);

  // Nothing ticked now: nothing to send.
  QTest::keyClick(&list, Qt::Key_F5);
  EXPECT_EQ(handover.requests.size(), 1);
  EXPECT_EQ(boxes.shown().last().message, u"전송대상이 없습니다"_s);
}

// Customer 1123 ends in 123, so the search for /123 has to match the whole number rather than its
// tail. 1123 is also the row marked 찾기 with a blank discriminator, and the month's bill for it
// supplies the value used in the repair.
TEST_F(BatchResultScreenTest, SearchAndTheRepairOfARowMarkedForSearch) {
  addMember(u"123"_s, {{"SLCMS03", u"홍길동"_s}});
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"1123", 10)}, {"BCMS23", u"101010"_s}});
  addResults({{u"1123"_s, u"11"_s, u""_s, u"찾기"_s}, {u"123"_s, u"11"_s, u"000001"_s}});
  TFormSLCashBillShow list;
  list.BatchDate = kBatch;
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  list.LoadBatch(u"SP"_s);

  list.searchBox()->setText(u"/123"_s);
  EXPECT_TRUE(list.FindCustomer(false));
  EXPECT_EQ(list.grid()->currentRow(), gridRowOf(list, u"123"_s));
  list.searchBox()->setText(u"없는이름"_s);
  EXPECT_FALSE(list.FindCustomer(false));
  // A failed search reports itself through the colour of the search label, and no message box is
  // scripted at this point.
  EXPECT_EQ(list.searchLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));

  ScriptedMessageBoxes boxes;
  list.grid()->selectRow(gridRowOf(list, u"123"_s));
  // On a row without the mark the repair stops at an explanation. That is the one box expected;
  // the later repair of the marked row is checked through the grid.
  list.FixDiscriminator();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, u"확인이 <찾기>로 되어있는 자료에 대해서만 이 작업이 가능합니다"_s);
  list.grid()->selectRow(gridRowOf(list, u"1123"_s));
  list.FixDiscriminator();
  // The row is looked up again after the repair rather than reusing the earlier position. Column
  // 12 must now hold the bill's BCMS23, and the mark in column 17 must be gone.
  const int fixed = gridRowOf(list, u"1123"_s);
  EXPECT_EQ(list.grid()->item(fixed, 12)->text(), u"101010"_s);
  EXPECT_EQ(list.grid()->item(fixed, 17)->text(), u""_s);
}

TEST_F(BatchResultScreenTest, TheCustomerJumpFindsABlankNumberByPayerAndTheAccountNeedsTheUniqueId) {
  // The row has no customer number; its payer number is "P".
  addMember(u"55"_s, {{"SLCMS02", u"P"_s}});
  addResults({{u""_s, u"11"_s, u"000001"_s}});
  TFormSLCashBillShow list;
  list.BatchDate = kBatch;
  QStringList jumps;
  // The jump is replaced by a recorder that keeps kind and code and reports success, so no other
  // screen is needed. The expected M:55 carries the member's number, found through SLCMS02, not
  // the blank one in the result row.
  list.JumpToRecord = [&jumps](QObject*, const QString&, const QString& code, const QString& kind, const QString&,
                               const QString&) {
    jumps.append(kind + u":"_s + code);
    return true;
  };
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  list.LoadBatch(u"SP"_s);
  ASSERT_EQ(list.grid()->rowCount(), 1);
  list.grid()->selectRow(0);
  QTest::keyClick(&list, Qt::Key_F2);
  EXPECT_EQ(jumps, QStringList{u"M:55"_s});

  ScriptedMessageBoxes boxes;
  // Member 55 was added without SLCMS91, so F3 ends in the box that names the missing field.
  QTest::keyClick(&list, Qt::Key_F3);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(u"개인고유번호(SLCMS91)가 공백이라서 처리가 안됩니다."_s));
}

// The import screen over the month's bills never empties them: its mode
// "init" does nothing, the rows go in with another mode.
TEST_F(BatchResultScreenTest, TheDueImportRunsThroughTheImportScreenWithoutItsEmptyingMode) {
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"1", 10)}, {"BCMS07", u"30000"_s}});
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"2", 10)}, {"BCMS07", u"20000"_s}});
  const QString sheet = writeResultSheet(root() + u"/due.xlsx"_s, u"[['관리번호', '납기내금액'], ['2', 45000], ['9', 1]]"_s);
  ScriptedMessageBoxes boxes;
  boxes.queueAnswers({true, true});  // whatever emptying the month would ask
  QString title;
  // The screen asks for a file first: that is refused, and the sheet loaded.
  std::function<void(QDialog&)> answer = [&](QDialog& dialog) {
    // The handler sees two dialogs in turn. The import screen comes first and falls through to the
    // last line, which arms the handler again; the file dialog comes second and is rejected here.
    // The step armed in this branch then works on the import screen itself.
    if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
      files->reject();
      onNextDialog([&](QDialog& frameDialog) {
        auto& frame = static_cast<TFormExcel2DBF&>(frameDialog);
        title = frame.Title;
        // A fatal assertion inside the lambda leaves only the lambda. The test body goes on, and
        // its checks on title and bills then fail as well.
        ASSERT_TRUE(frame.LoadFile(sheet));
        frame.SaveWithMode(u"init"_s);
        EXPECT_EQ(liveRowsAsPeerReads(billFile(u"201403"_s), {u"BCMS01"_s}).size(), 2);
        frame.SaveWithMode(u"over"_s);
      }, files);
      return;
    }
    onNextDialog(answer, &dialog);  // the import screen, before it asks
  };
  // The handler has to be armed before Run, which opens the dialogs and does not return until they
  // are finished.
  onNextDialog(answer);
  TSLCashBillNapImport importer;
  importer.Month = u"2014.03"_s;
  importer.Run(nullptr);
  EXPECT_EQ(title, u"번째 엑셀포맷을 지원합니다."_s);
  // Customer 2 gets 45000 in BCMS96, while customer 1, absent from the sheet, keeps it blank.
  // Customer 9 has no bill and none is created, which accounts for the one of two rows reported
  // missing.
  EXPECT_EQ(liveRowsAsPeerReads(billFile(u"201403"_s), {u"BCMS01"_s, u"BCMS96"_s}),
            (QStringList{u"1|"_s, u"2|45000"_s}));
  ASSERT_FALSE(boxes.shown().isEmpty());
  EXPECT_EQ(boxes.shown().last().message, u"2 자료중에 1건이 누락되었습니다"_s);
}

// A result sheet without a caption row, through the import screen: its
// first row is applied like the second, counted, and named by its own row.
TEST_F(BatchResultScreenTest, AResultSheetWithoutCaptionsIsImportedWhole) {
  struct Case {
    QString layout, rows;
  };
  // The layouts differ in where the amount stands: second column in layout 1, fourth in layout 3.
  // Layout 1 also has one amount as text with a comma, '60,000', which must be booked as 60000.
  // Customer 77 has no bill in either case.
  const Case cases[] = {
      {u"1"_s, u"[['1008', '60,000', '가'], ['1010', 62000, '나'], ['77', 1000, '다']]"_s},
      {u"3"_s, u"[['1008', '가', '2014-03-25', 60000, '출금'], ['1010', '나', '2014-03-25', 62000, '출금'],"
               " ['77', '다', '2014-03-25', 1000, '출금']]"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout.toStdString());
    // Both cases use the same month, so the bill file and its index are removed together.
    // Otherwise the second case would find the bills already settled by the first.
    QFile::remove(dataPath("BILL/M201403.DBF"));
    QFile::remove(dataPath("BILL/M201403.NSX"));
    addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"1008", 10)}, {"BCMS02", u"00000001008"_s}, {"BCMS21", u"10"_s},
                          {"BCMS07", u"60000"_s}, {"BCMS96", u"60000"_s}});
    addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"1010", 10)}, {"BCMS02", u"00000001010"_s}, {"BCMS21", u"10"_s},
                          {"BCMS07", u"62000"_s}, {"BCMS96", u"62000"_s}});
    const QString sheet = writeResultSheet(root() + u"/results.xlsx"_s, c.rows);
    ScriptedMessageBoxes boxes;
    std::function<void(QDialog&)> answer = [&](QDialog& dialog) {
      if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
        files->reject();
        onNextDialog([&](QDialog& frameDialog) {
          auto& frame = static_cast<TFormExcel2DBF&>(frameDialog);
          ASSERT_TRUE(frame.LoadFile(sheet));
          frame.SaveWithMode(u"skip"_s);
        }, files);
        return;
      }
      onNextDialog(answer, &dialog);
    };
    // As in the import above, the handler goes first to the import screen and then to the file
    // dialog, and must be armed before Run.
    onNextDialog(answer);
    TSLCashBILLimport importer;
    importer.Layout = c.layout;
    importer.Month = u"2014.03"_s;
    importer.Run(nullptr);
    EXPECT_EQ(liveRowsAsPeerReads(billFile(u"201403"_s), {u"BCMS01"_s, u"BCMS98"_s}),
              (QStringList{u"1008|60000"_s, u"1010|62000"_s}));
    // The boxes are created anew for each case, so exactly one is expected each time. Its total of
    // 3 and the row number 3 for customer 77 show that the first row was not taken for a caption.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].message.startsWith(u"전체 자료갯수 3중에"_s)) << boxes.shown()[0].message.toStdString();
    EXPECT_TRUE(boxes.shown()[0].message.contains(u"엑셀 3행 [미확인] 00000000077"_s));
    QFile errors(batchErrorListPath());
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    // The error list is compared as raw bytes, without decoding. It repeats the sheet row as 003
    // and the number filled with zeros to eleven digits.
    EXPECT_TRUE(errors.readAll().startsWith("[\xb9\xcc\xc8\xae\xc0\xce] 003-00000000077"));
  }
}

}  // namespace
