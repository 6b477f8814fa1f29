// Result and due sheets written with python3-openpyxl, read as the import
// screen reads them, bills and history read back with python3-dbf.
#include "cms/billing/results/billing_imports.h"
#include "cms/billing/results/result_import.h"
#include "foundation/excel/import_rows.h"
#include "foundation/excel/sheet_import.h"
#include "foundation/journal/document_marks.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/text/cp949.h"
#include "tests/cms/billing/billing_fixture.h"
#include "tests/cms/billing/results/result_sheet.h"

namespace {

using namespace Qt::StringLiterals;

class ResultImportTest : public BillingFolderTest {
 protected:
  void SetUp() override {
    BillingFolderTest::SetUp();
    addMember(u"1"_s, {{"SLCMS21", u"11"_s}});
    addMember(u"2"_s, {{"SLCMS21", u"12"_s}});
    addMember(u"3"_s, {{"SLCMS21", u"11"_s}});
    // A payer of digits, one stored with its hyphen and one without.
    addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"1", 10)}, {"BCMS02", u"00012345678"_s}, {"BCMS23", u"000001"_s},
                          {"BCMS21", u"10"_s}, {"BCMS07", u"30000"_s}, {"BCMS13", u"0"_s}, {"BCMS96", u"30000"_s},
                          {"BCMS97", u"0"_s}});
    addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"2", 10)}, {"BCMS02", u"00000123456"_s}, {"BCMS23", u"000001"_s},
                          {"BCMS21", u"10"_s}, {"BCMS07", u"20000"_s}, {"BCMS13", u"5000"_s}, {"BCMS96", u"25000"_s},
                          {"BCMS97", u"0"_s}});
    addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"3", 10)}, {"BCMS02", u"0000123-456"_s}, {"BCMS23", u"000001"_s},
                          {"BCMS21", u"10"_s}, {"BCMS07", u"30000"_s}, {"BCMS13", u"0"_s}, {"BCMS96", u"30000"_s},
                          {"BCMS97", u"0"_s}});
  }

  // The rows (a Python list of lists, captions first) as an .xlsx sheet,
  // read back as the import screen reads it.
  QList<QStringList> sheet(const QString& rowsExpression) {
    return sheet::readFirstSheet(writeResultSheet(root() + u"/results.xlsx"_s, rowsExpression));
  }

  // The rows of grid handed over as the import screen hands them, through
  // the run it makes of the importer's sheet import (sheet_import.h): the
  // importer's own rule for the first row, each row with its sheet row
  // number. A sheet brought again is applied again: the user says so.
  static ImportCounts handOver(const QList<QStringList>& grid, const SheetImport& import, bool again = true) {
    const ImportDialogue dialogue{[again](const QString&) { return again; }, [](const QString&) {}};
    const SheetImportResult result = runSheetImport(dataFolder(), import, gridRows(grid), u"skip"_s, dialogue);
    EXPECT_TRUE(result.ran || !again);
    return result.counts;
  }

  ImportCounts importSheet(const QString& layout, const QList<QStringList>& grid, bool again = true) {
    TSLCashBILLimport importer;
    importer.Layout = layout;
    importer.Month = u"2014.03"_s;
    importer.Today = QDate(2014, 3, 26);
    importer.Open(dataFolder());
    const ImportCounts counts = handOver(grid, resultSheetImport(importer), again);
    importer.Close();
    return counts;
  }

  static QStringList bills(const QStringList& fields) { return liveRowsAsPeerReads(billFile(u"201403"_s), fields); }
  static QStringList history() {
    return liveRowsAsPeerReads(u"SLCMSP.DBF"_s, {u"SLCMSP01"_s, u"SLCMSP02"_s, u"SLCMSP03"_s, u"SLCMSP04"_s,
                                                 u"SLCMSP05"_s, u"SLCMSP06"_s, u"SLCMSP07"_s});
  }
  static QStringList errorLines() {
    QFile file(batchErrorListPath());
    if (!file.open(QIODevice::ReadOnly)) return {u"<none>"_s};
    return cp949::decode(file.readAll()).split(u"\r\n"_s);
  }
};

const QStringList kResultImportBillFields = {u"BCMS01"_s, u"BCMS21"_s, u"BCMS22"_s, u"BCMS78"_s, u"BCMS96"_s,
                                 u"BCMS97"_s, u"BCMS98"_s, u"BCMS79"_s};

TEST_F(ResultImportTest, SuccessesSettleTheBillsOfTheirDigitsOnlyPayerAndListStrangers) {
  const ImportCounts counts = importSheet(u"1"_s, sheet(u"[['납부자번호', '납입액', '고객명'],"
                                                        " ['12345678', 30000, '홍길동'],"
                                                        " ['123-456', '27,000', '김철수'],"
                                                        " [None, 1, '빈칸'],"
                                                        " ['999', 1000, '없는사람']]"_s));
  EXPECT_EQ(counts.rows, 4);
  EXPECT_EQ(counts.processed(), 2);
  EXPECT_EQ(counts.invalidRows, (QList<std::pair<int, QString>>{{5, u"[미확인] 00000000999"_s}}));
  EXPECT_EQ(bills(kResultImportBillFields), (QStringList{u"1|12|2014.03.26|CMS출금|30000|0|30000|"_s,
                                             u"2|12|2014.03.26|CMS출금|27000|2000|27000|"_s,
                                             u"3|10|||30000|0||"_s}));
  // Lines name the sheet's own rows: the stranger is on its fifth.
  EXPECT_EQ(errorLines(), (QStringList{u"[미확인] 005-00000000999 - 없는사람            "_s, u""_s,
                                       u"[자료오류] 엑셀 4행 - 열쇠 칸이 비어 있습니다"_s, u""_s, u""_s}));
  // Each withdrawal is in the payment history, by auto-transfer.
  EXPECT_EQ(history(), (QStringList{u"1|00012345678|2014.03.26|12|30000||2014.03"_s,
                                    u"2|00000123456|2014.03.26|12|27000||2014.03"_s}));
}

TEST_F(ResultImportTest, FailuresNeedAnApprovedMember) {
  const ImportCounts counts = importSheet(u"2"_s, sheet(u"[['납부자번호', '출금신청액', '고객명', '사유'],"
                                                        " [None, 1, '빈칸', None],"
                                                        " ['12345678', 35000, '홍길동', ' 잔액부족 '],"
                                                        " ['123456', 25000, '김철수', '해지'],"
                                                        " ['777', 1, '무명', 'x']]"_s));
  EXPECT_EQ(counts.processed(), 1);
  EXPECT_EQ(bills(kResultImportBillFields), (QStringList{u"1|15|||35000|5000|0|잔액부족"_s, u"2|10|||25000|0||"_s,
                                             u"3|10|||30000|0||"_s}));
  EXPECT_EQ(errorLines(), (QStringList{u"[회원상태] 004-00000123456  - 김철수               - 해지회원"_s, u""_s,
                                       u"[고객없음] 005-00000000777-무명                "_s, u""_s,
                                       u"[자료오류] 엑셀 2행 - 열쇠 칸이 비어 있습니다"_s, u""_s, u""_s}));
}

TEST_F(ResultImportTest, DatedResultsKeepThePayersHyphenAndRewriteTheirHistoryRowsWhenRunAgain) {
  const QList<QStringList> grid = sheet(u"[['납부자번호', '고객명', '출금일', '출금금액', '출금상태', '은행명'],"
                                        " ['12345678', '홍길동', '2014-03-25', 32000, '출금성공', 'A은행'],"
                                        " ['123-456', '박영희', '2014년3월25일', 40000, '잔액부족 실패', 'B은행']]"_s);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(importSheet(u"3"_s, grid).processed(), 2);
    EXPECT_EQ(history(), (QStringList{u"1|00012345678|2014.03.25|11|32000||2014.03"_s,
                                      u"3|0000123-456|2014.03.25|15|40000|잔액부족|2014.03"_s}));
  }
  EXPECT_EQ(bills(kResultImportBillFields), (QStringList{u"1|11|2014.03.25|CMS출금|32000|2000|32000|"_s,
                                             u"2|10|||25000|0||"_s,
                                             u"3|15|2014.03.25|CMS출금|40000|10000|0|"_s}));
}

TEST_F(ResultImportTest, TotalsGoToTheHistoryOnlyAndCustomerAmountsAdjustByTheBillState) {
  importSheet(u"4"_s, sheet(u"[['납부자번호', '고객명', '최종출금일', '납부총액'], ['12345678', '홍길동', '2014.03.20', 90000]]"_s));
  EXPECT_EQ(history(), QStringList{u"1|00012345678|2014.03.20|11|90000|납부총액|0000.00"_s});
  EXPECT_EQ(bills({u"BCMS21"_s, u"BCMS97"_s}).first(), u"10|0"_s);

  importSheet(u"5"_s, sheet(u"[['고객번호', '출금액'], ['1', 10000], [' 1 ', 5000], ['99', 1]]"_s));
  // The first is not yet withdrawn: the adjustment takes the amount less the
  // monthly amount; once withdrawn, the amount comes off it. The bill holds
  // both amounts paid and the day they came.
  EXPECT_EQ(bills({u"BCMS21"_s, u"BCMS22"_s, u"BCMS96"_s, u"BCMS97"_s, u"BCMS98"_s}).first(),
            u"11|2014.03.26|30000|-25000|15000"_s);
  EXPECT_EQ(errorLines(), (QStringList{u"[미확인] 004-        99"_s, u""_s, u""_s}));
}

TEST_F(ResultImportTest, ATotalOfTheDayOfAWithdrawalKeepsTheWithdrawalsHistoryRow) {
  const QList<QStringList> withdrawal =
      sheet(u"[['납부자번호', '고객명', '출금일', '출금금액', '출금상태', '은행명'],"
            " ['12345678', '홍길동', '2014.03.25', 30000, '출금성공', 'A은행']]"_s);
  const QList<QStringList> total =
      sheet(u"[['납부자번호', '고객명', '최종출금일', '납부총액'], ['12345678', '홍길동', '2014.03.25', 90000]]"_s);
  // Either order, and either sheet again: one row of each kind.
  const std::pair<QString, const QList<QStringList>*> runs[] = {
      {u"3"_s, &withdrawal}, {u"4"_s, &total}, {u"3"_s, &withdrawal}, {u"4"_s, &total}};
  for (const auto& [layout, grid] : runs) importSheet(layout, *grid);
  EXPECT_EQ(history(), (QStringList{u"1|00012345678|2014.03.25|11|30000||2014.03"_s,
                                    u"1|00012345678|2014.03.25|11|90000|납부총액|0000.00"_s}));
}

TEST_F(ResultImportTest, DueAmountsSetTheBillAndListTheMissing) {
  TSLCashBillNapImport importer;
  importer.Month = u"2014.03"_s;
  importer.Open(dataFolder());
  const ImportCounts counts =
      handOver(sheet(u"[['관리번호', '납기내금액'], ['2', 45000], [None, 1], ['55', 1]]"_s), dueSheetImport(importer));
  importer.Close();
  EXPECT_EQ(counts.processed(), 1);
  EXPECT_EQ(importer.Summary(), u"2 자료중에 1건이 누락되었습니다"_s);
  EXPECT_EQ(bills({u"BCMS01"_s, u"BCMS96"_s, u"BCMS97"_s, u"BCMS20"_s})[1], u"2|45000|20000|1"_s);
  EXPECT_EQ(errorLines(), (QStringList{u"[누락] 004-        55"_s, u""_s,
                                       u"[자료오류] 엑셀 3행 - 열쇠 칸이 비어 있습니다"_s, u""_s, u""_s}));
}

// A sheet is data from its first row unless that row is its caption row:
// none of its rows is lost, and the error lines count from the sheet's top.
TEST_F(ResultImportTest, SheetsWithoutACaptionRowLoseNoRow) {
  EXPECT_TRUE(isResultCaptionRow({u"납부자번호"_s, u"납입액"_s}));
  EXPECT_TRUE(isResultCaptionRow({u" 고객번호 "_s, u"12"_s}));
  EXPECT_FALSE(isResultCaptionRow({u"1008"_s, u"60,000"_s}));
  EXPECT_FALSE(isResultCaptionRow({u"0000123-456"_s}));
  EXPECT_FALSE(isResultCaptionRow({u""_s, u"출금액"_s}));

  ImportCounts counts = importSheet(u"1"_s, sheet(u"[['12345678', 30000, '홍길동'], ['999', 1, '없는사람'],"
                                                   " ['123456', 25000, '김철수']]"_s));
  EXPECT_EQ(counts.rows, 3);
  EXPECT_EQ(counts.processed(), 2);
  EXPECT_EQ(errorLines(), (QStringList{u"[미확인] 002-00000000999 - 없는사람            "_s, u""_s, u""_s}));
  EXPECT_EQ(bills({u"BCMS21"_s, u"BCMS98"_s}), (QStringList{u"12|30000"_s, u"12|25000"_s, u"10|"_s}));

  counts = importSheet(u"3"_s, sheet(u"[['0000123-456', '박영희', '2014.03.25', 30000, '출금성공', 'B은행']]"_s));
  EXPECT_EQ(counts.processed(), 1);
  EXPECT_EQ(bills({u"BCMS21"_s, u"BCMS98"_s})[2], u"11|30000"_s);
}

// A payer number is matched whole: a longer one is refused, never cut to
// another payer's. No amount of 0 or less, nor one a bill cannot hold,
// pays a bill; each refusal names its row and why.
TEST_F(ResultImportTest, RowsThatWouldPayTheWrongBillOrAmountAreRefused) {
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"4", 10)}, {"BCMS02", u"00000000123"_s}, {"BCMS23", u"999000"_s},
                        {"BCMS21", u"10"_s}, {"BCMS07", u"10000"_s}, {"BCMS96", u"10000"_s}});
  const QString tooLong = u"납부자번호가 11자리를 넘습니다"_s;
  const QString notAbove0 = u"출금액은 1원부터 9,999,999원까지입니다"_s;
  for (const QString& layout : {u"1"_s, u"3"_s}) {
    SCOPED_TRACE(layout.toStdString());
    // Layout 1: payer, amount, name; layout 3: payer, name, date, amount, state.
    const QString row = layout == u"1" ? u"['%1', %2, '홍길동']"_s : u"['%1', '홍길동', '2014.03.25', %2, '출금성공']"_s;
    const ImportCounts counts =
        importSheet(layout, sheet(u"["_s + row.arg(u"00000000123999"_s, u"10000"_s) + u", "_s +
                                  row.arg(u"00000000123"_s, u"0"_s) + u", "_s + row.arg(u"00000000123"_s, u"-5000"_s) +
                                  u", "_s + row.arg(u"00000000123"_s, u"'5천원'"_s) + u", "_s +
                                  row.arg(u"00000000123"_s, u"12345678"_s) + u"]"_s));
    EXPECT_EQ(counts.processed(), 0);
    EXPECT_EQ(counts.invalidRows, (QList<std::pair<int, QString>>{{1, tooLong},
                                                                  {2, notAbove0},
                                                                  {3, notAbove0},
                                                                  {4, u"출금액 \"5천원\": 금액이 아닙니다"_s},
                                                                  {5, notAbove0}}));
    EXPECT_EQ(bills({u"BCMS01"_s, u"BCMS21"_s, u"BCMS98"_s})[3], u"4|10|"_s);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(errorLines().first(), u"[자료오류] 001-00000000123999 - "_s + tooLong);
  }

  const ImportCounts counts = importSheet(u"5"_s, sheet(u"[['4', 0], ['4', -5000]]"_s));
  EXPECT_EQ(counts.invalidRows.size(), 2);
  EXPECT_EQ(bills({u"BCMS01"_s, u"BCMS21"_s, u"BCMS97"_s})[3], u"4|10|"_s);
}

// A result whose adjustment a bill cannot hold is refused with the range,
// and the bill keeps its amounts.
TEST_F(ResultImportTest, AnAdjustmentBeyondTheBillsRangeIsRefused) {
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"4", 10)}, {"BCMS02", u"00000000044"_s}, {"BCMS23", u"000001"_s},
                        {"BCMS21", u"10"_s}, {"BCMS07", u"3000000"_s}, {"BCMS96", u"3000000"_s}});
  const ImportCounts counts = importSheet(u"1"_s, sheet(u"[['44', 1000000, '큰손']]"_s));
  const QString range = u"청구서의 금액은 -999,999원부터 9,999,999원까지입니다"_s;
  EXPECT_EQ(counts.invalidRows, (QList<std::pair<int, QString>>{{1, range}}));
  EXPECT_EQ(errorLines().first(), u"[금액범위] 001-00000000044 - 큰손                 - "_s + range);
  EXPECT_EQ(bills({u"BCMS21"_s, u"BCMS96"_s, u"BCMS97"_s, u"BCMS98"_s})[3], u"10|3000000||"_s);
}

// Two withdrawals of one payer in one sheet are two payments: they add up on
// the bill, each has its history row with the auto-transfer method, and the
// member's total paid grows by both. The same sheet again, unasked, changes
// nothing; an amount may carry "원" or a currency sign.
TEST_F(ResultImportTest, EachWithdrawalIsBookedOnceOnTheBillTheHistoryAndTheTotalPaid) {
  for (const char* customer : {"4", "5"}) {
    addMember(QString::fromLatin1(customer), {{"SLCMS21", u"11"_s}});
    addBill(u"201403"_s, {{"BCMS01", xPadLeft(QString::fromLatin1(customer), 10)},
                          {"BCMS02", u"00000000"_s + QString::fromLatin1(customer).repeated(3)},
                          {"BCMS23", u"000001"_s}, {"BCMS21", u"10"_s}, {"BCMS07", u"30000"_s},
                          {"BCMS13", u"0"_s}, {"BCMS96", u"30000"_s}, {"BCMS97", u"0"_s}});
  }
  struct Case {
    QString layout;
    QString customer;
    QString rows;
    QString bill;  // BCMS21|BCMS96|BCMS97|BCMS98
    QStringList history;
  };
  const QList<Case> cases = {
      {u"1"_s, u"4"_s, u"[['납부자번호', '납입액', '고객명'], ['444', 30000, '홍길동'], ['444', '27,000원', '홍길동']]"_s,
       u"12|57000|27000|57000"_s,
       {u"4|00000000444|2014.03.26|12|30000||2014.03|1"_s, u"4|00000000444|2014.03.26|12|27000||2014.03|1"_s}},
      {u"3"_s, u"5"_s,
       u"[['납부자번호', '고객명', '출금일', '출금금액', '출금상태', '은행명'],"
       " ['555', '홍길동', '2014.03.25', '₩30,000', '출금성공', 'A은행'],"
       " ['555', '홍길동', '2014.03.25', 27000, '출금성공', 'A은행']]"_s,
       u"11|57000|27000|57000"_s,
       {u"5|00000000555|2014.03.25|11|30000||2014.03|1"_s, u"5|00000000555|2014.03.25|11|27000||2014.03|1"_s}},
      {u"5"_s, u"1"_s, u"[['고객번호', '출금액'], ['1', 30000], ['1', '27000원']]"_s, u"11|30000|-27000|57000"_s,
       {u"1|00012345678|2014.03.26|11|30000||2014.03|1"_s, u"1|00012345678|2014.03.26|11|27000||2014.03|1"_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout.toStdString());
    const QList<QStringList> grid = sheet(c.rows);
    const ImportCounts counts = importSheet(c.layout, grid);
    EXPECT_EQ(counts.processed(), 2);
    EXPECT_EQ(importSheet(c.layout, grid, false).processed(), 0);
    QString bill;
    for (const QString& row : bills({u"BCMS01"_s, u"BCMS21"_s, u"BCMS96"_s, u"BCMS97"_s, u"BCMS98"_s}))
      if (row.section(u'|', 0, 0) == c.customer) bill = row.section(u'|', 1);
    EXPECT_EQ(bill, c.bill);
    QStringList history;
    for (const QString& row : liveRowsAsPeerReads(u"SLCMSP.DBF"_s, {u"SLCMSP01"_s, u"SLCMSP02"_s, u"SLCMSP03"_s,
                                                                  u"SLCMSP04"_s, u"SLCMSP05"_s, u"SLCMSP06"_s,
                                                                  u"SLCMSP07"_s, u"SLCMSP51"_s}))
      if (row.section(u'|', 0, 0) == c.customer) history.append(row);
    EXPECT_EQ(history, c.history);
    EXPECT_TRUE(rowsWithNumbers("SLCMS.DBF", {u"SLCMS01"_s, u"SLCMS16"_s}).contains(u"+"_s + c.customer + u"|57000"_s));
  }
}

// A sheet of layout 5 (customer and amount) downloaded again with one more
// row: the payment the history holds already is asked about, and, the user
// saying no, only the new row is applied, for a member without a payer
// number too (the history knows it by its customer number).
TEST_F(ResultImportTest, ALayoutFiveSheetDownloadedAgainAsksAboutThePaymentsTheHistoryHolds) {
  addMember(u"4"_s, {{"SLCMS21", u"11"_s}});
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"4", 10)}, {"BCMS23", u"000001"_s}, {"BCMS21", u"10"_s},
                        {"BCMS07", u"44000"_s}, {"BCMS96", u"44000"_s}, {"BCMS97", u"0"_s}});
  importSheet(u"5"_s, sheet(u"[['고객번호', '출금액'], ['4', 44000]]"_s));
  importSheet(u"5"_s, sheet(u"[['고객번호', '출금액'], ['4', 44000], ['1', 30000]]"_s), false);
  EXPECT_EQ(bills({u"BCMS01"_s, u"BCMS21"_s, u"BCMS98"_s}),
            (QStringList{u"1|11|30000"_s, u"2|10|"_s, u"3|10|"_s, u"4|11|44000"_s}));
  QStringList payments = history();
  payments.sort();
  EXPECT_EQ(payments.size(), 2) << payments.join(u' ').toStdString();
}

// A row paying the due of an adjusted bill settles it: the adjustment stays
// what it was and nothing is left owed, in the layouts that settle bills.
TEST_F(ResultImportTest, ARowPayingTheDueOfAnAdjustedBillSettlesIt) {
  for (const char* payer : {"00000000777", "00000000778"})
    addBill(u"201403"_s, {{"BCMS01", xPadLeft(QString::fromLatin1(payer).right(3), 10)}, {"BCMS02", QString::fromLatin1(payer)},
                          {"BCMS23", u"000001"_s}, {"BCMS21", u"10"_s}, {"BCMS07", u"30000"_s}, {"BCMS13", u"0"_s},
                          {"BCMS97", u"-5000"_s}, {"BCMS96", u"25000"_s}});
  EXPECT_EQ(importSheet(u"1"_s, sheet(u"[['777', 25000, '할인']]"_s)).processed(), 1);
  EXPECT_EQ(importSheet(u"3"_s, sheet(u"[['778', '할인', '2014.03.25', 25000, '출금성공']]"_s)).processed(), 1);
  const QStringList settled = bills({u"BCMS01"_s, u"BCMS21"_s, u"BCMS96"_s, u"BCMS97"_s, u"BCMS98"_s});
  EXPECT_TRUE(settled.contains(u"777|12|25000|-5000|25000"_s)) << settled.join(u'\n').toStdString();
  EXPECT_TRUE(settled.contains(u"778|11|25000|-5000|25000"_s)) << settled.join(u'\n').toStdString();
}

// A due sheet changes no bill the adjustment dialog would not: one collected
// (by the bank or by hand) is refused, named; a due of 0 or less takes the
// bill out of the run.
// A due import leaves a bill a money request in flight carries as it went
// out, naming the row and the request; once the request is settled the row
// goes in.
TEST_F(ResultImportTest, ADueIsNotChangedWhileARequestCarriesTheBill) {
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"6", 10)}, {"BCMS02", u"00000000666"_s}, {"BCMS23", u"000001"_s},
                        {"BCMS21", u"10"_s}, {"BCMS07", u"10000"_s}, {"BCMS96", u"10000"_s}});
  const QString bill = billDocument(u"201403"_s, u"6"_s, u"00000000666"_s, u"000001"_s);
  const auto importDue = [this] {
    TSLCashBillNapImport importer;
    importer.Month = u"2014.03"_s;
    importer.Open(dataFolder());
    const ImportCounts counts = handOver(sheet(u"[['관리번호', '납기내금액'], ['6', 45000]]"_s), dueSheetImport(importer));
    importer.Close();
    return counts;
  };
  ASSERT_EQ(swapDocumentMark(dataFolder(), bill, {}, u"#AB12"_s), MarkSwap::Done);
  const ImportCounts refused = importDue();
  ASSERT_EQ(refused.invalidRows.size(), 1);
  EXPECT_EQ(refused.invalidRows[0].first, 2);
  EXPECT_TRUE(refused.invalidRows[0].second.contains(u"진행 중인 요청(#AB12)"_s)) << refused.invalidRows[0].second.toStdString();
  EXPECT_TRUE(bills({u"BCMS01"_s, u"BCMS96"_s}).contains(u"6|10000"_s));
  ASSERT_EQ(swapDocumentMark(dataFolder(), bill, u"#AB12"_s, {}), MarkSwap::Done);
  EXPECT_EQ(importDue().processed(), 1);
  EXPECT_TRUE(bills({u"BCMS01"_s, u"BCMS96"_s}).contains(u"6|45000"_s));
}

TEST_F(ResultImportTest, DuesChangeOnlyBillsTheAdjustmentDialogWouldAndNeverChargeNothing) {
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"4", 10)}, {"BCMS02", u"00000000444"_s}, {"BCMS23", u"000001"_s},
                        {"BCMS21", u"11"_s}, {"BCMS07", u"10000"_s}, {"BCMS96", u"10000"_s}, {"BCMS98", u"10000"_s}});
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"5", 10)}, {"BCMS02", u"00000000555"_s}, {"BCMS23", u"000001"_s},
                        {"BCMS21", u"12"_s}, {"BCMS07", u"10000"_s}, {"BCMS96", u"10000"_s}, {"BCMS98", u"10000"_s}});
  TSLCashBillNapImport importer;
  importer.Month = u"2014.03"_s;
  importer.Open(dataFolder());
  const ImportCounts counts =
      handOver(sheet(u"[['관리번호', '납기내금액'], ['4', 45000], ['2', 0], ['3', -5000], ['1', '40,000원'], ['5', 30000]]"_s),
               dueSheetImport(importer));
  importer.Close();
  EXPECT_EQ(counts.invalidRows,
            (QList<std::pair<int, QString>>{{2, u"출금상태가 \"완료\"인 자료는 조정금액을 입력할 수 없습니다."_s},
                                            {6, u"출금상태가 \"수금\"인 자료는 조정금액을 입력할 수 없습니다."_s}}));
  EXPECT_EQ(bills({u"BCMS01"_s, u"BCMS96"_s, u"BCMS20"_s}),
            (QStringList{u"1|40000|1"_s, u"2|0|0"_s, u"3|-5000|0"_s, u"4|10000|"_s, u"5|10000|"_s}));
}

}  // namespace
