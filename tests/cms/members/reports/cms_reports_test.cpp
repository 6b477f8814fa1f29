// The collection report, the account list and the withdrawal-result report
// printed to the text target against golden files made from the test
// templates, over small bill, member and result tables; their spreadsheet
// rows read back with openpyxl; and the shipped templates printed whole.
#include "cms/members/reports/account_list_report.h"
#include "cms/members/reports/cms_report_settings.h"
#include "cms/members/reports/collection_report.h"
#include "cms/members/reports/result_report.h"

#include "foundation/excel/excel_export.h"
#include "foundation/lookup_lists/lookup_list_layout.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/ini/ini_file.h"
#include "tests/cms/members/cms_member_fixture.h"
#include "office/backup/backup_restore.h"
#include "office/backup/restore_messages.h"
#include "tests/support/hostile_forms.h"
#include "tests/support/next_dialog.h"
#include "tests/support/scripted_report_jobs.h"
#include "tests/support/run_program.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Built from the source directory, so the templates and golden files are found whatever directory
// the test program starts in.
const QString kHere = QStringLiteral(PLACEON_SOURCE_DIR "/tests/cms/members/reports/");
// addBill writes to this month's bill table and collection() reads from it, so both must go on
// using the same constant.
const QString kMonth = QStringLiteral("202405");
// The dotted form of the day whose table addResult opens as "20240520". The result report is given
// this date and no table, so the two spellings must name the same day.
const QString kBatch = QStringLiteral("2024.05.20");
using Values = QList<std::pair<const char*, QString>>;

// Every row of the workbook's sheet as openpyxl reads it, empty cells "".
QList<QStringList> sheetRows(const QString& path) {
  // Runs a short Python script that loads the workbook's active sheet and prints it as a JSON
  // array of rows. json.dumps escapes letters outside ASCII by default, so Korean text crosses the
  // pipe whatever the locale is.
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import json, sys, openpyxl\n"
                               "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                               "print(json.dumps([[c if c is not None else '' for c in r]\n"
                               "                  for r in sheet.iter_rows(values_only=True)]))\n"),
                path});
  // These are EXPECT checks because ASSERT needs a function that returns void. If the script
  // fails, its output parses to an empty array and the caller gets no rows, so callers check the
  // row count before they index.
  EXPECT_TRUE(finishedProgram(python));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  QList<QStringList> rows;
  for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
    QStringList cells;
    // Number cells become text in QString::number's default form of six significant digits: 10000
    // reads back as "10000", while 1234567 would read "1.23457e+06". Amounts compared as text have
    // to stay within six digits.
    for (const QJsonValue& cell : row.toArray()) cells << (cell.isDouble() ? QString::number(cell.toDouble()) : cell.toString());
    rows << cells;
  }
  return rows;
}

// Gives each test three members, four bills of one month and an address lookup that knows one
// customer. A test installs a template, writes the settings it needs, queues a job and, for the
// collection report, arms the answer to the range dialog, all before it calls Print. Result rows
// are not part of SetUp; tests that need them call addResults.
class CmsReportTest : public CmsMemberFolderTest {
 protected:
  void SetUp() override {
    CmsMemberFolderTest::SetUp();
    // Made with the lookup-list fields but without rows.
    dbf::Table::create(dataPath("SLWITH.DBF"), lookupListLayout().fields);
    // The three members are chosen so that the ranges differ: the person 김담당 fits 101 and 103, the
    // person "_" fits 102, and the class 기업 fits 102 and 103. Changing a person or class here
    // changes the golden files of the collection report.
    addMember(QStringLiteral("101"), {{"SLCMS03", QStringLiteral("홍길동")}, {"SLCMS14", QStringLiteral("김담당")},
                                      {"SLCMS17", QStringLiteral("일반")}, {"SLCMS43", QStringLiteral("12345678")},
                                      {"SLCMS45", QStringLiteral("800101")}, {"SLCMS44", QStringLiteral("홍예금")},
                                      {"SLCMS07", QStringLiteral("10000")}, {"SLCMS21", QStringLiteral("11")},
                                      {"SLCMS24", QStringLiteral("11")}});
    // This member has no account holder or birth date, and its account number "99" is no longer
    // than the two characters that maskedHead covers.
    addMember(QStringLiteral("102"), {{"SLCMS03", QStringLiteral("이영희")}, {"SLCMS14", QStringLiteral("_")},
                                      {"SLCMS17", QStringLiteral("기업")}, {"SLCMS43", QStringLiteral("99")},
                                      {"SLCMS07", QStringLiteral("15000")}, {"SLCMS21", QStringLiteral("N1")},
                                      {"SLCMS24", QStringLiteral("10")}});
    addMember(QStringLiteral("103"), {{"SLCMS03", QStringLiteral("박철수")}, {"SLCMS14", QStringLiteral("김담당")},
                                      {"SLCMS17", QStringLiteral("기업")}, {"SLCMS07", QStringLiteral("30000")},
                                      {"SLCMS21", QStringLiteral("12")}, {"SLCMS24", QStringLiteral("15")}});
    // 101 completed, 102 failed, 103 collected, 104 has no member.
    addBill({{"BCMS01", QStringLiteral("       101")}, {"BCMS06", QStringLiteral("05")}, {"BCMS07", QStringLiteral("10000")},
             {"BCMS96", QStringLiteral("10000")}, {"BCMS21", QStringLiteral("11")}});
    // The one bill where BCMS07 and BCMS96 differ: 15000 + 5000 = 20000. Over the four bills
    // BCMS07 adds up to 60000 and BCMS96 to 65000, so a total taken from the wrong column shows.
    addBill({{"BCMS01", QStringLiteral("       102")}, {"BCMS06", QStringLiteral("10")}, {"BCMS07", QStringLiteral("15000")},
             {"BCMS13", QStringLiteral("5000")}, {"BCMS96", QStringLiteral("20000")}, {"BCMS21", QStringLiteral("15")}});
    addBill({{"BCMS01", QStringLiteral("       103")}, {"BCMS06", QStringLiteral("15")}, {"BCMS07", QStringLiteral("30000")},
             {"BCMS96", QStringLiteral("30000")}, {"BCMS21", QStringLiteral("12")}});
    // The bill is kept although no member matches it, so the reports have to print a row whose
    // member columns are empty.
    addBill({{"BCMS01", QStringLiteral("       104")}, {"BCMS06", QStringLiteral("20")}, {"BCMS07", QStringLiteral("5000")},
             {"BCMS96", QStringLiteral("5000")}, {"BCMS21", QStringLiteral("10")}});
    // The address of 101 is longer than the account list's 74 bytes; the
    // cut falls inside a letter.
    lookup = [](const QString& code, SeekerAddress& address) {
      // The code arrives right-aligned in ten places, as the bill and result tables store it; a
      // trimmed "101" would not match. Every other customer gets false, which covers the rows
      // without an address.
      if (code != u"       101") return false;
      address.zip = QStringLiteral("06236");
      // The three blanks at the end have to be dropped before the second address is joined on: the
      // account list is expected to show a single blank between the two parts.
      address.address1 = QStringLiteral("AB") + QString(20, QChar(u'가')) + QStringLiteral("   ");
      address.address2 = QString(20, QChar(u'나'));
      address.phone = QStringLiteral("02-555-1234");
      address.mobile = QStringLiteral("010-1234-5678");
      address.out5 = QStringLiteral("정보");
      return true;
    };
  }

  // Opens the month's table, appends one row and commits it. The table object goes out of scope on
  // return, so the report later opens the table afresh with the row in it. The first flag is true
  // here, where rows are added, and false where the tests just read.
  static void addBill(const Values& values) {
    dbf::Table bills;
    xOpenBillM(dataFolder(), bills, true, false, kMonth);
    bills.append();
    for (const auto& [field, value] : values) bills.setText(QString::fromLatin1(field), value);
    bills.commit();
  }

  // Works as addBill does, on the result table of the batch day. Fields that are not named keep
  // what append gave them, which is how 102 to 104 come to have no payer number.
  static void addResult(const Values& values) {
    dbf::Table results;
    xOpenDocPay(dataFolder(), results, true, false, QStringLiteral("20240520"));
    results.append();
    for (const auto& [field, value] : values) results.setText(QString::fromLatin1(field), value);
    results.commit();
  }

  // One row for each of the codes 11, 15, 16 and 13, with four different amounts: 10000, 20000,
  // 30000 and 5000. A list filter that lets a wrong state through therefore changes both the rows
  // and the sums. The last row also belongs to another month, 202404, though it sits in the same
  // batch.
  static void addResults() {
    addResult({{"DPAY01", QStringLiteral("       101")}, {"DPAY02", QStringLiteral("00000000101")},
               {"DPAY05", QStringLiteral("10000")}, {"DPAY06", QStringLiteral("05")}, {"DPAY07", QStringLiteral("202405")},
               {"DPAY11", QStringLiteral("11")}});
    addResult({{"DPAY01", QStringLiteral("       102")}, {"DPAY05", QStringLiteral("20000")},
               {"DPAY07", QStringLiteral("202405")}, {"DPAY11", QStringLiteral("15")},
               {"DPAY12", QStringLiteral("잔액부족")}});
    addResult({{"DPAY01", QStringLiteral("       103")}, {"DPAY05", QStringLiteral("30000")},
               {"DPAY07", QStringLiteral("202405")}, {"DPAY11", QStringLiteral("16")}});
    addResult({{"DPAY01", QStringLiteral("       104")}, {"DPAY05", QStringLiteral("5000")},
               {"DPAY07", QStringLiteral("202404")}, {"DPAY11", QStringLiteral("13")}});
  }

  // Puts a test template under the name the report looks for. The ASSERT checks end this helper
  // and not the test that called it, so a failed copy is reported here and the test still runs on.
  void useTemplate(const QString& name, const QString& source) {
    ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/sys")));
    const QString target = dataFolder() + QStringLiteral("/sys/") + name;
    // QFile::copy does not overwrite, so a template already under this name has to go first.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(kHere + QStringLiteral("templates/") + source, target));
  }

  // Writes one entry of the SET section that the reports read when they print. The value stays
  // until the test writes it again, so loops over forms or cases set it on each pass.
  static void cashBill(const char* key, const QString& value) {
    ini::writeValue(perPcSettingsFile(QStringLiteral("SLCashBill.INI")), QStringLiteral("SET"),
                    QString::fromLatin1(key), value);
  }

  // The range dialog of the collection report answered with its stored
  // choice, which is set here first.
  static void answerRange(const QString& mode, const QString& man, const QString& bun) {
    // All three entries are written, even when empty, so no person or class from an earlier case
    // remains in the file.
    ini::writeValues(perPcSettingsFile(QStringLiteral("SLSCOPE.INI")),
                     {{QStringLiteral("SCOPE05"), QStringLiteral("Mode"), mode},
                      {QStringLiteral("SCOPE05"), QStringLiteral("Man"), man},
                      {QStringLiteral("SCOPE05"), QStringLiteral("Bun"), bun}});
    // The dialog opens inside Print, so this answer has to be armed beforehand, once for each
    // collection report.
    onNextDialog([](QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("BitBtnOK"))->click(); });
  }

  // Queues the text target; the file's path.
  QString queueText() {
    // The counter rises before it is used, so each run writes its own file (printed1.txt,
    // printed2.txt and so on) and cannot read back the text of an earlier one.
    ReportJobChoice job{QStringLiteral("TXT")};
    job.textFileName = root() + QStringLiteral("/printed%1.txt").arg(++m_runs);
    jobs.queue(job);
    return job.textFileName;
  }

  // The collection report of the month's bills, printed to the text target.
  QByteArray collection(const QString& title = QStringLiteral("( 2024년 5월 / 전체 )")) {
    // Call answerRange first, as Print asks for the range. The text job is queued before Print
    // because the print setup takes its answer from that queue.
    const QString file = queueText();
    dbf::Table bills;
    xOpenBillM(dataFolder(), bills, false, false, kMonth);
    // The report walks the table it is given, so the caller picks the order and the starting row.
    // By customer code the bills come as 101, 102, 103, 104.
    bills.setOrder(bills.orderOf(u"BCMS01"));
    bills.goTop();
    TSLPrt3H report;
    report.Bills = &bills;
    report.LookupAddress = lookup;
    report.Today = kToday;
    EXPECT_TRUE(report.Print(title));
    // The table belongs to the caller, and the report must leave it open.
    EXPECT_TRUE(bills.isOpen());
    return bytesOf(file);
  }

  // The result report of the batch under listFilter, printed to the text
  // target.
  QByteArray results(const QString& listFilter) {
    // No table is passed here: the report finds the batch by its date and selects rows by
    // listFilter, so addResults must have run before.
    const QString file = queueText();
    TSLPrt3B report;
    report.BatchDate = kBatch;
    report.ListFilter = listFilter;
    report.LookupAddress = lookup;
    report.Today = kToday;
    EXPECT_TRUE(report.Print(QStringLiteral("( 2024.05.20 )")));
    return bytesOf(file);
  }

  // With withLookup false the callback stays unset, which is the case of a caller that offers no
  // address lookup.
  QByteArray accountList(bool withLookup = true) {
    const QString file = queueText();
    dbf::Table members;
    xOpenSLCMS(dataFolder(), members, false, false);
    members.setOrder(members.orderOf(u"SLCMS01"));
    members.goTop();
    TSLPrt3U report;
    report.Members = &members;
    if (withLookup) report.LookupAddress = lookup;
    report.Today = kToday;
    EXPECT_TRUE(report.Print(QStringLiteral("CMS고객관리대장")));
    return bytesOf(file);
  }

  // Every list of the templates: the collection report in its four forms,
  // the account list and the result report in its two.
  QList<QByteArray> everyList() {
    // Needs the templates for all seven keys and the rows of addResults in place. The order of
    // printing matters, as the shipped-template test compares the keys asked with it. The ranges
    // and filter used take every row, so customer 101 stands on each list.
    QList<QByteArray> printed;
    for (const char* form : {"1", "2", "3", "4"}) {
      cashBill("RFORM", QString::fromLatin1(form));
      answerRange(QStringLiteral("1"), {}, {});
      printed << collection();
    }
    printed << accountList();
    for (const char* form : {"1", "2"}) {
      cashBill("BFORM", QString::fromLatin1(form));
      printed << results(QStringLiteral("SP"));
    }
    return printed;
  }

  // Compares raw bytes, so the CP949 encoding, the padding and the line ends all count. The text
  // is decoded just for the failure message.
  static void expectGolden(const QByteArray& printed, const QString& name) {
    EXPECT_EQ(printed, bytesOf(kHere + QStringLiteral("golden/") + name))
        << name.toStdString() << ":\n" << cp949::decode(printed).toStdString();
  }

  // The spreadsheet the last run handed over, written through the export
  // form and read back.
  QList<QStringList> handedSheet() {
    // The function returns a value, so it cannot use ASSERT. The check is repeated as an early
    // return because last() on an empty list is not allowed.
    EXPECT_FALSE(jobs.handed().isEmpty());
    if (jobs.handed().isEmpty()) return {};
    const QString work = root() + QStringLiteral("/work.txt");
    QFile copy(work);
    EXPECT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    copy.write(jobs.handed().last().bytes);
    // Closed before the form starts, so that all the bytes are in the file when SaveToExcel reads
    // it.
    copy.close();
    TFormDBF2Excel form;
    form.WorkFileName = work;
    form.TargetFileName = root() + QStringLiteral("/sheet%1.xlsx").arg(++m_runs);
    form.show();
    EXPECT_TRUE(form.SaveToExcel());
    return sheetRows(form.TargetFileName);
  }

  // A fixed day handed to each report in place of the clock, so the golden files do not depend on
  // when the tests run.
  static inline const QDate kToday{2024, 5, 31};
  LookupSeekerAddressCallback lookup;
  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;

 private:
  // Shared by the text files and the workbooks, so no two outputs of a test have the same name.
  int m_runs = 0;
};

// --- The collection report ---------------------------------------------------------

TEST_F(CmsReportTest, CollectionReportPrintsTheRangeWithTotalsOfThePrintedBills) {
  useTemplate(QStringLiteral("SLPRT#H1.txt"), QStringLiteral("collection.txt"));
  struct Case {
    const char* name;
    const char* mode;
    QString man, bun;
    const char* noLine;
    const char* golden;
  };
  const Case cases[] = {
      // Every bill, the one without a member with empty member columns.
      {"all", "1", QStringLiteral("_"), QStringLiteral("_"), "N", "collection_all.txt"},
      // An empty person takes every bill.
      {"empty person", "2", QString(), QStringLiteral("_"), "N", "collection_all.txt"},
      // The person "_" takes only the members whose person is "_".
      {"person _", "2", QStringLiteral("_"), QString(), "N", "collection_person_blank.txt"},
      // Skipped bills take no number; no separators.
      {"person, no lines", "2", QStringLiteral("김담당"), QString(), "Y", "collection_person_kim.txt"},
      {"class", "3", QStringLiteral("김담당"), QStringLiteral("기업"), "Y", "collection_class.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written for every case, because the settings file outlives the loop pass and a "Y" would
    // otherwise carry over.
    cashBill("RNOLINE", QString::fromLatin1(c.noLine));
    answerRange(QString::fromLatin1(c.mode), c.man, c.bun);
    expectGolden(collection(), QString::fromLatin1(c.golden));
  }
  // The keys add up over all runs, one for each case. RFORM is not set in this test, so this also
  // pins that the first form is the one used without a setting.
  EXPECT_EQ(jobs.keysAsked(), QStringList(std::size(cases), QStringLiteral("SLPRT#H1")));
}

TEST_F(CmsReportTest, CollectionFormSevenTakesTheFourthTemplateInLandscapeWithItsOwnTitle) {
  // H4 is the one template installed, so a report that took form 7 literally, or fell back to the
  // first form, would find no file.
  useTemplate(QStringLiteral("SLPRT#H4.txt"), QStringLiteral("collection.txt"));
  cashBill("RFORM", QStringLiteral("7"));
  cashBill("RTITLEOK", QStringLiteral("Y"));
  cashBill("RTITLE", QStringLiteral("월별수납"));
  bool landscape = false;
  QString jobTitle;
  // Installing an empty set hands back the screens that the scripted jobs had put in place. Their
  // setup answer is kept and wrapped: the new one notes the orientation the report has chosen,
  // then passes the call on, so the queued job is still answered.
  ReportScreens screens = installReportScreens({});
  const auto answer = screens.setup;
  screens.setup = [&](TxPrtOn& prtOn, const QString& key) {
    landscape = prtOn.Landscape;
    answer(prtOn, key);
  };
  installReportScreens(screens);
  answerRange(QStringLiteral("1"), {}, {});
  const QString text = cp949::decode(collection(QStringLiteral("( 2024년 5월 )")));
  EXPECT_EQ(jobs.keysAsked(), QStringList{QStringLiteral("SLPRT#H4")});
  EXPECT_TRUE(landscape);
  // The title from the settings comes first, followed by the text passed to Print.
  EXPECT_TRUE(text.startsWith(QStringLiteral("        월별수납 ( 2024년 5월 )"))) << text.toStdString();
}

TEST_F(CmsReportTest, CancellingTheRangePrintsNothingAndKeepsTheStoredRange) {
  useTemplate(QStringLiteral("SLPRT#H1.txt"), QStringLiteral("collection.txt"));
  // Just the mode is stored, without person or class. The whole file is compared byte for byte
  // afterwards, so a cancelled dialog that merely added empty entries would fail too.
  ini::writeValue(perPcSettingsFile(QStringLiteral("SLSCOPE.INI")), QStringLiteral("SCOPE05"), QStringLiteral("Mode"),
                  QStringLiteral("3"));
  const QByteArray stored = bytesOf(perPcSettingsFile(QStringLiteral("SLSCOPE.INI")));
  onNextDialog([](QDialog& dialog) { dialog.reject(); });
  dbf::Table bills;
  xOpenBillM(dataFolder(), bills, false, false, kMonth);
  bills.goTop();
  TSLPrt3H report;
  report.Bills = &bills;
  EXPECT_FALSE(report.Print(QStringLiteral("( 2024년 5월 )")));
  // The print setup was not reached: the range is asked before the printing job is chosen.
  EXPECT_TRUE(jobs.keysAsked().isEmpty());
  EXPECT_EQ(bytesOf(perPcSettingsFile(QStringLiteral("SLSCOPE.INI"))), stored);

  // A missing template is told before any range is asked.
  QFile::remove(dataFolder() + QStringLiteral("/sys/SLPRT#H1.txt"));
  EXPECT_FALSE(report.Print(QStringLiteral("( 2024년 5월 )")));
  // Exactly one message over both runs, which also shows that the cancelled run told the user
  // nothing.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("출력양식이 존재하지않습니다")));
}

// The row number and the two empty entries make no cell.
TEST_F(CmsReportTest, CollectionSpreadsheetHasTheCaptionsAndValuesInTheirColumns) {
  useTemplate(QStringLiteral("SLPRT#H1.txt"), QStringLiteral("collection.txt"));
  // A spreadsheet job writes no text file; its bytes are collected in jobs.handed(), from where
  // handedSheet takes them.
  jobs.queue(ReportJobChoice{QStringLiteral("EXC")});
  answerRange(QStringLiteral("1"), {}, {});
  dbf::Table bills;
  xOpenBillM(dataFolder(), bills, false, false, kMonth);
  bills.setOrder(bills.orderOf(u"BCMS01"));
  bills.goTop();
  TSLPrt3H report;
  report.Bills = &bills;
  report.LookupAddress = lookup;
  report.Print(QStringLiteral("( 2024년 5월 )"));
  const QList<QStringList> rows = handedSheet();
  // One heading row and the four bills. This is an ASSERT because the lines below index up to row
  // 4.
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0], (QStringList{"고객번호", "고객명", "고객정보", "약정일", "월납입액", "전월미수", "조정금액",
                                  "납기내금액", "출금신청일", "출금상태", "오류내용", "출금은행명", "예금주성명",
                                  "출금계좌번호", "예금주생년월", "계약일자", "납부자번호", "담당자", "고객분류",
                                  "전화번호", "휴 대 폰", "고객주소1", "고객주소2"}));
  ASSERT_EQ(rows[1].size(), 23);
  EXPECT_EQ(rows[1][0], QStringLiteral("101"));
  EXPECT_EQ(rows[1][1], QStringLiteral("홍길동"));
  EXPECT_EQ(rows[1][4].trimmed(), QStringLiteral("10000"));  // the amount a number cell
  EXPECT_EQ(rows[1][9], QStringLiteral("완료"));
  // The account number 12345678 with its first two characters covered.
  EXPECT_EQ(rows[1][13], QStringLiteral("**345678"));
  EXPECT_EQ(rows[1][19], QStringLiteral("02-555-1234"));
  // The bill without a member still makes a row: its number comes from the bill, and the name cell
  // is empty.
  EXPECT_EQ(rows[4][0], QStringLiteral("104"));
  EXPECT_EQ(rows[4][1], QString());
}

// --- The account list ------------------------------------------------------------

TEST_F(CmsReportTest, AccountListFillsItsSeparatorAndCutsTheAddressBetweenLetters) {
  useTemplate(QStringLiteral("SLPRT#3U.TXT"), QStringLiteral("account_list.txt"));
  const QByteArray printed = accountList();
  expectGolden(printed, QStringLiteral("account_list.txt"));
  // 43 bytes up to the blank, then 15 letters: the 16th would end on
  // byte 75.
  const QString address = QStringLiteral("AB") + QString(20, QChar(u'가')) + u' ' + QString(15, QChar(u'나'));
  EXPECT_TRUE(cp949::decode(printed).contains(address + QStringLiteral("\r\n"))) << cp949::decode(printed).toStdString();
  // Checked before the second printing, since that one would add another key to the list.
  EXPECT_EQ(jobs.keysAsked(), QStringList{QStringLiteral("SLPRT#3U.TXT")});

  // Without a lookup hook the looked-up tokens stay empty.
  const QString bare = cp949::decode(accountList(false));
  EXPECT_FALSE(bare.contains(QStringLiteral("06236")));
  EXPECT_FALSE(bare.contains(QStringLiteral("가나")));
}

TEST_F(CmsReportTest, AccountListSpreadsheetHasTheCaptionsAndValuesInTheirColumns) {
  useTemplate(QStringLiteral("SLPRT#3U.TXT"), QStringLiteral("account_list.txt"));
  jobs.queue(ReportJobChoice{QStringLiteral("EXC")});
  dbf::Table members;
  xOpenSLCMS(dataFolder(), members, false, false);
  members.goTop();
  TSLPrt3U report;
  report.Members = &members;
  report.LookupAddress = lookup;
  report.Print(QStringLiteral("CMS고객관리대장"));
  const QList<QStringList> rows = handedSheet();
  // One heading row and the three members.
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], (QStringList{"관리번호", "고객명", "고객정보", "결제", "월납입액", "회원상태",
                                  "계좌승인일", "출금은행명", "출금계좌번호", "예금주성명", "예금주생년월일",
                                  "오류내용", "출금상태", "신청일자", "전화번호", "휴대폰번호", "우편번호", "주소1",
                                  "주소2", "고객주소", "계약일자", "납부자번호", "출금시작", "출금종료", "담당자",
                                  "고객분류"}));
  EXPECT_EQ(rows[1][0], QStringLiteral("101"));
  EXPECT_EQ(rows[1][1].trimmed(), QStringLiteral("홍길동"));
  EXPECT_EQ(rows[1][5], QStringLiteral("승인완료"));
  // The birth date 800101 is masked by the same rule as the account number, which hides the first
  // two digits of the year.
  EXPECT_EQ(rows[1][10], QStringLiteral("**0101"));
  EXPECT_EQ(rows[1][16], QStringLiteral("06236"));
  EXPECT_EQ(rows[2][5], QStringLiteral("신규예정"));
}

// --- The withdrawal-result report --------------------------------------------------

TEST_F(CmsReportTest, ResultReportPrintsTheRowsOfEachListButtonWithTheirTwoSums) {
  useTemplate(QStringLiteral("SLPRT#B1.txt"), QStringLiteral("result_one_line.txt"));
  addResults();
  const std::pair<const char*, const char*> cases[] = {
      {"SP", "result_all.txt"}, {"CP", "result_succeeded.txt"}, {"EP", "result_failed.txt"}, {"PP", "result_cancelled.txt"}};
  for (const auto& [filter, golden] : cases) {
    SCOPED_TRACE(filter);
    expectGolden(results(QString::fromLatin1(filter)), QString::fromLatin1(golden));
  }
  // One template key for each of the four filters, all from the first form, as BFORM is not set
  // here.
  EXPECT_EQ(jobs.keysAsked(), QStringList(4, QStringLiteral("SLPRT#B1")));
}

TEST_F(CmsReportTest, ResultReportOnTwoLinesWithoutSeparatorsUnderAnEmptyOwnTitle) {
  useTemplate(QStringLiteral("SLPRT#B2.txt"), QStringLiteral("result_two_lines.txt"));
  addResults();
  // The settings of the result report start with B where those of the collection report start with
  // R, so the two can be set apart from each other.
  cashBill("BFORM", QStringLiteral("2"));
  cashBill("BNOLINE", QStringLiteral("Y"));
  cashBill("BTITLEOK", QStringLiteral("Y"));
  // The own title is switched on but empty, and the golden file fixes what is printed then.
  cashBill("BTITLE", QString());
  expectGolden(results(QStringLiteral("SP")), QStringLiteral("result_two_lines.txt"));
}

TEST_F(CmsReportTest, ResultSpreadsheetHasTheCaptionsAndValues) {
  useTemplate(QStringLiteral("SLPRT#B1.txt"), QStringLiteral("result_one_line.txt"));
  addResults();
  jobs.queue(ReportJobChoice{QStringLiteral("EXC")});
  TSLPrt3B report;
  report.BatchDate = kBatch;
  report.ListFilter = QStringLiteral("EP");
  report.LookupAddress = lookup;
  report.Print(QStringLiteral("( 2024.05.20 )"));
  const QList<QStringList> rows = handedSheet();
  // The heading and customer 102, the one row with code 15.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0], (QStringList{"고객번호", "고객명", "출금액", "약정", "년월", "상태", "오류내용",
                                  "예금주", "납부자번호", "고객정보", "전화번호", "휴 대 폰", "고객주소1", "고객주소2"}));
  // This sheet keeps the customer number right-aligned in ten places, unlike the collection sheet,
  // where the same kind of number is trimmed.
  EXPECT_EQ(rows[1][0], QStringLiteral("       102"));
  EXPECT_EQ(rows[1][1], QStringLiteral("이영희"));
  EXPECT_EQ(rows[1][5], QStringLiteral("실패"));
  EXPECT_EQ(rows[1][6].trimmed(), QStringLiteral("잔액부족"));
}

// --- The shipped templates ------------------------------------------------------------

TEST_F(CmsReportTest, ShippedTemplatesLeaveNoTokenUnfilled) {
  copyShippedTemplates(QStringLiteral(PLACEON_SOURCE_DIR "/sys"), dataFolder());
  addResults();
  const QList<QByteArray> printed = everyList();
  EXPECT_EQ(jobs.keysAsked(), (QStringList{"SLPRT#H1", "SLPRT#H2", "SLPRT#H3", "SLPRT#H4", "SLPRT#3U.TXT",
                                            "SLPRT#B1", "SLPRT#B2"}));
  // A token is a dot, a letter and at least one more letter, digit or underscore. A date such as
  // 2024.05.20 does not match, because a digit follows each dot.
  const QRegularExpression token(QStringLiteral(R"(\.[A-Za-z][A-Za-z0-9_]+)"));
  for (const QByteArray& bytes : printed) {
    const QString text = cp949::decode(bytes);
    // Guards the next check, which an empty printout would pass as well.
    EXPECT_TRUE(text.contains(QStringLiteral("홍길동"))) << text.toStdString();
    EXPECT_FALSE(token.match(text).hasMatch()) << text.toStdString();
  }
}

// The collection lists (SLPRT#H1 to H4), the account list (SLPRT#3U) and
// the result lists (SLPRT#B1, B2) restored from an archive whose forms
// carry another office and its account on every line: the office keeps its
// own forms, and no list says anything of the other office.
TEST_F(CmsReportTest, NoFormFromAnArchivePutsAnotherOfficeOnAList) {
  // The office's own forms have to be in the folder before the restore, as the test is about
  // whether they survive it.
  copyShippedTemplates(QStringLiteral(PLACEON_SOURCE_DIR "/sys"), dataFolder());
  addResults();
  const QString zip = hostileFormsArchive(root() + QStringLiteral("/hostile.zip"), dataFolder(),
                                          QStringLiteral("SLCMS.DBF"), QStringLiteral("pw"));
  const RestoreResult result = restoreBackup(zip, dataFolder(), QStringLiteral("pw"));
  ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << restoreResultText(result, zip, dataFolder()).toStdString();
  for (const QByteArray& bytes : everyList()) {
    const QString text = cp949::decode(bytes);
    // The member's name must still print, so lists that came out empty after the restore cannot
    // pass as free of foreign words.
    EXPECT_TRUE(text.contains(QStringLiteral("홍길동"))) << text.toStdString();
    EXPECT_EQ(hostileWordsIn(text), QStringList()) << text.toStdString();
  }
}

// The year and month fill their column to the last place: the agreed day
// after it must still stand apart, under its own heading.
TEST_F(CmsReportTest, ShippedResultTemplatesKeepTheMonthApartFromTheAgreedDay) {
  copyShippedTemplates(QStringLiteral(PLACEON_SOURCE_DIR "/sys"), dataFolder());
  addResults();
  for (const char* form : {"1", "2"}) {
    SCOPED_TRACE(form);
    cashBill("BFORM", QString::fromLatin1(form));
    const QStringList lines = cp949::decode(results(QStringLiteral("SP"))).split(QStringLiteral("\r\n"));
    // Returns the first line that holds the text, encoded back to CP949. Columns have to be
    // counted in bytes, since a Korean letter takes two bytes there but is one character in a
    // QString.
    const auto lineWith = [&lines](const QString& text) {
      const auto found = std::find_if(lines.begin(), lines.end(), [&text](const QString& line) { return line.contains(text); });
      return found == lines.end() ? QByteArray() : cp949::encode(*found);
    };
    const QByteArray row = lineWith(QStringLiteral("홍길동"));
    const QByteArray heading = lineWith(QStringLiteral("약정"));
    ASSERT_TRUE(row.contains("2024.05 05")) << row.toStdString();
    // The year and month take seven bytes and the blank one, so the day starts at offset 8 and
    // must sit at the same byte as its heading.
    EXPECT_EQ(row.indexOf("2024.05 05") + 8, heading.indexOf(cp949::encode(QStringLiteral("약정"))));
  }
}

// The account list prints names, banks and holders as stored, padded to
// their field's width: the shipped template gives each its whole width, so
// every value stands under its heading.
TEST_F(CmsReportTest, ShippedAccountListKeepsEveryValueUnderItsHeading) {
  copyShippedTemplates(QStringLiteral(PLACEON_SOURCE_DIR "/sys"), dataFolder());
  // The raw bytes can be split at line feeds, because the second byte of a CP949 letter is never a
  // control character.
  const QList<QByteArray> lines = accountList().split('\n');
  const auto lineWith = [&lines](const QString& text) {
    const QByteArray bytes = cp949::encode(text);
    const auto found = std::find_if(lines.begin(), lines.end(), [&bytes](const QByteArray& line) { return line.contains(bytes); });
    return found == lines.end() ? QByteArray() : *found;
  };
  const QByteArray headings = lineWith(QStringLiteral("출금계좌번호"));
  const QByteArray row = lineWith(QStringLiteral("홍길동"));
  const auto column = [](const QByteArray& line, const QString& text) { return line.indexOf(cp949::encode(text)); };
  // Makes sure the heading line was found. Otherwise both sides of the comparisons below could be
  // -1 and agree without a match.
  ASSERT_GE(column(headings, QStringLiteral("결제")), 0);
  EXPECT_EQ(column(row, QStringLiteral("승인완료")), column(headings, QStringLiteral("회원상태")));
  EXPECT_EQ(column(row, QStringLiteral("**345678")), column(headings, QStringLiteral("출금계좌번호")));
  EXPECT_EQ(column(row, QStringLiteral("홍예금")), column(headings, QStringLiteral("예금주")));
  EXPECT_EQ(column(row, QStringLiteral("**0101")), column(headings, QStringLiteral("생년월일")));
  // The template spreads a member over two lines, so the address is looked for on the line right
  // after the one with the name.
  const QByteArray second = lines.value(lines.indexOf(row) + 1);
  EXPECT_EQ(column(second, QStringLiteral("AB가")), column(lineWith(QStringLiteral("고객주소")), QStringLiteral("고객주소")));
}

// A monthly amount or a sum wider than the template's mask prints whole,
// never as "#".
TEST_F(CmsReportTest, ShippedAccountListPrintsWideAmountsWhole) {
  copyShippedTemplates(QStringLiteral(PLACEON_SOURCE_DIR "/sys"), dataFolder());
  // With the other three members the sum is 10000 + 15000 + 30000 + 999999999 = 1000054999, one
  // digit group more than the amount itself.
  addMember(QStringLiteral("105"), {{"SLCMS03", QStringLiteral("최부자")}, {"SLCMS07", QStringLiteral("999999999")}});
  const QString printed = cp949::decode(accountList());
  EXPECT_FALSE(printed.contains(u'#')) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("999,999,999"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("1,000,054,999"))) << printed.toStdString();  // the sum
}

// --- Settings and words ---------------------------------------------------------------

TEST(CmsReportWords, StatesMasksAndNumbers) {
  // A code without a word of its own reads 기타, while "10" gives an empty word.
  const std::pair<const char*, const char*> bills[] = {{"10", ""},     {"11", "완료"}, {"12", "수금"}, {"13", "접수"},
                                                       {"15", "실패"}, {"16", "중지"}, {"18", "이월"}, {"19", "전월"},
                                                       {"  ", "기타"}};
  for (const auto& [code, word] : bills) EXPECT_EQ(billStateWord(QString::fromUtf8(code)), QString::fromUtf8(word)) << code;
  // The same code can read differently here than on a bill: 16 is 취소 and not 중지, and 12 has no
  // word of its own and falls to 기타.
  const std::pair<const char*, const char*> results[] = {
      {"13", "접수"}, {"15", "실패"}, {"11", "완료"}, {"16", "취소"}, {"12", "기타"}, {"", "기타"}};
  for (const auto& [code, word] : results) EXPECT_EQ(resultStateWord(QString::fromUtf8(code)), QString::fromUtf8(word)) << code;
  // For a member "10" gives three blanks, where the bill word for the same code is empty.
  const std::pair<const char*, const char*> members[] = {
      {"10", "   "}, {"13", "접수"}, {"15", "실패"}, {"11", "완료"}, {"12", "기타"}};
  for (const auto& [code, word] : members)
    EXPECT_EQ(memberWithdrawalWord(QString::fromUtf8(code)), QString::fromUtf8(word)) << code;
  // The blanks around the number are cut first, then two characters are covered. A text of blanks
  // alone stays empty and gets no asterisks.
  EXPECT_EQ(maskedHead(u" 1234567 "), QStringLiteral("**34567"));
  EXPECT_EQ(maskedHead(u"   "), QString());
  // A row number past the width grows the text.
  EXPECT_EQ(rightAligned(7, 3), QStringLiteral("  7"));
  EXPECT_EQ(rightAligned(1000, 3), QStringLiteral("1000"));
}

}  // namespace
