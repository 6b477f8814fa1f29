// The company card and the three roster layouts printed to the text-file
// target, against golden files made from test templates; the roster
// dispatcher and its layout dialog.
#include "companies/prints/company_card_report.h"
#include "companies/prints/company_roster_form.h"
#include "companies/prints/company_roster_report.h"
#include "companies/prints/roster_form_dialog.h"

#include "foundation/print/shipped_templates.h"

#include "tests/companies/company_fixture.h"
#include "tests/support/scripted_report_jobs.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The tests print from one ledger of five companies, number 3 of them deleted, and the cursor of
// companies stays wherever the last call left it. A print needs its template in the data folder's
// sys directory, a job queued in jobs, and a report object given its DataSet before Print. The
// scripted jobs take the place of the print-job dialog and record the report keys asked for, while
// the scripted boxes record messages. printed() queues the job, runs the print and returns the
// file's bytes, which expectGolden() compares with a stored file.
const QString kGolden = QStringLiteral(COMPANIES_GOLDEN_DIR);

class CompanyPrintsTest : public CompanyFolderTest {
 protected:
  void SetUp() override {
    CompanyFolderTest::SetUp();
    // Company 1 has a value for each part of the card. Its SLM33 takes 1 + 4 x 9 + 8 = 45 bytes in
    // CP949: byte 39 ends the first letter of the last word, so a cut at 40 would split the next
    // letter.
    addCompany(1, {{"SLM01", QStringLiteral("한빛상사")},         {"SLM04", QStringLiteral("VIP")},
                   {"SLC06", QStringLiteral("A1")},               {"SLM07", QStringLiteral("2024.03.05")},
                   {"SLC08", QStringLiteral("김대표")},           {"SLM13", QStringLiteral("010-1111-2222")},
                   {"SLC18", QStringLiteral("이담당")},           {"SLC19", QStringLiteral("과장")},
                   {"SLM12", QStringLiteral("010-3333-4444")},    {"SLM18", QStringLiteral("info@hanbit.kr")},
                   {"SLM40", QStringLiteral("www.hanbit.kr")},    {"SLC09", QStringLiteral("1999.01.02")},
                   {"SLC12", QStringLiteral("12억")},             {"SLC13", QStringLiteral("35명")},
                   {"SLM21", QStringLiteral("135-080")},          {"SLM22", QStringLiteral("서울 강남구 역삼동")},
                   {"SLM23", QStringLiteral("한빛빌딩 3층")},     {"SLM27", QStringLiteral("02  -555-1234")},
                   {"SLM29", QStringLiteral("02  -555-1235")},    {"SLM28", QStringLiteral("02  -555-1239")},
                   {"SLM31", QStringLiteral("612-020")},          {"SLM32", QStringLiteral("부산 해운대구 우동")},
                   // 45 bytes: the card and the rosters show the first 39, not half a letter.
                   {"SLM33", u'1' + QStringLiteral("센텀타워 ").repeated(4) + QStringLiteral("센텀타워")},
                   {"SLM34", QStringLiteral("051 -700-1000")},    {"SLM36", QStringLiteral("051 -700-1001")},
                   {"SLM35", QStringLiteral("051 -700-1009")},    {"SLC41", QStringLiteral("기타일")},
                   {"SLC43", QStringLiteral("기타이")},           {"SLC42", QStringLiteral("기타삼")},
                   {"SLC44", QStringLiteral("기타사")},           {"SLC16", QStringLiteral("여섯째")},
                   {"SLC17", QStringLiteral("일곱째")}});
    // Company 2 gets no memo file, which the test of the card without a memo relies on.
    addCompany(2, {{"SLM01", QStringLiteral("ACME Korea")}, {"SLC08", QStringLiteral("Park")},
                   {"SLM22", QStringLiteral("대구")}, {"SLM23", QStringLiteral("중구")}});
    // The last argument marks the record deleted. The rosters must pass over it, so the running
    // number goes from company 2 straight to company 4.
    addCompany(3, {{"SLM01", QStringLiteral("지운 회사")}}, true);
    // Companies 4 and 5 have little more than a name, so the layouts must also cope with blank
    // fields.
    addCompany(4, {{"SLM01", QStringLiteral("다온")}});
    addCompany(5, {{"SLM01", QStringLiteral("마루")}});
    // A memo line of 81 bytes: its 76th byte is the first half of a letter.
    writeFile(dataFolder() + QStringLiteral("/memo/SLC-1.TXT"),
              QStringLiteral("첫 줄\r\n") + u'A' + QStringLiteral("가나다라마").repeated(8) + QStringLiteral("\r\n\r\n끝줄\r\n"));
    // Opened after the five records are in, so the table the tests print from starts out complete.
    xOpenSLC(dataFolder(), companies, false, false);
  }

  // The file called golden is installed under the name the report looks for. QFile::copy does not
  // overwrite, so a second call with the same name in one test fails. A failed assertion here
  // leaves only this helper, and the calling test goes on.
  void useTemplate(const QString& name, const QString& golden) {
    ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/sys")));
    ASSERT_TRUE(QFile::copy(kGolden + u'/' + golden, dataFolder() + QStringLiteral("/sys/") + name));
  }

  // Queues a text-file print of scope; the file's bytes once run has run.
  QByteArray printed(const QString& scope, const std::function<void()>& run, int linesPerPage = 66) {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.scope = scope;
    job.linesPerPage = linesPerPage;
    // Calls within a test share this path, and the whole file is compared after each one, so a
    // print must replace the earlier text and not append to it.
    job.textFileName = root() + QStringLiteral("/printed.txt");
    // The choice has to be waiting before run starts, because the print asks for it on the way.
    jobs.queue(job);
    run();
    return bytesOf(job.textFileName);
  }

  void expectGolden(const QByteArray& bytes, const QString& golden) {
    // The comparison is on raw bytes, so padding and line ends count as well. The decoded text
    // only makes a failure readable.
    EXPECT_EQ(bytes, bytesOf(kGolden + u'/' + golden)) << cp949::decode(bytes).toStdString();
  }

  dbf::Table companies;
  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
};

TEST_F(CompanyPrintsTest, CardMatchesTheGoldenFile) {
  useTemplate(QStringLiteral("SLPRT#21.txt"), QStringLiteral("company_card_template.txt"));
  // The scope used below is the current record, so this seek decides which company the card shows.
  ASSERT_TRUE(companies.seek(number(1)));
  const QByteArray card = printed(QStringLiteral("현재위치"), [&] {
    TSLPrt21 print;
    print.DataSet = &companies;
    print.Print(QStringLiteral("업체카드 인쇄"));
  });
  EXPECT_EQ(jobs.keysAsked(), QStringList{TSLPrt21::kReportKey});
  expectGolden(card, QStringLiteral("company_card.txt"));
  // Checked apart from the golden file, so a placeholder that had slipped into that file too would
  // still fail the test.
  EXPECT_FALSE(cp949::decode(card).contains(QStringLiteral(".SL"))) << "a placeholder left as text";
}

// Without a memo file, lines 35 and 36 are left out; lines 37 and 38 stay.
TEST_F(CompanyPrintsTest, CardWithoutMemoKeepsItsFoot) {
  useTemplate(QStringLiteral("SLPRT#21.txt"), QStringLiteral("company_card_template.txt"));
  ASSERT_TRUE(companies.seek(number(2)));
  const QStringList lines = cp949::decode(printed(QStringLiteral("현재위치"), [&] {
                              TSLPrt21 print;
                              print.DataSet = &companies;
                              print.Print(QStringLiteral("업체카드 인쇄"));
                            })).split(QStringLiteral("\r\n"));
  // Stops the test before the indexes below could run past the end of a short print.
  ASSERT_GE(lines.size(), 35);
  // Indexes count from 0, so lines[32] is the 33rd printed line. The rule and the closing word
  // must follow it directly, with no empty lines where the memo would have been.
  EXPECT_EQ(lines[32], QStringLiteral("================================= 33"));
  EXPECT_EQ(lines[33], QStringLiteral("------------------------------------------------------------"));
  EXPECT_EQ(lines[34], QStringLiteral("끝"));
}

// form is the layout number as the setting stores it, and golden is a base name: "roster_c0" gives
// roster_c0_template.txt for the template and roster_c0.txt for the expected print.
struct RosterCase {
  const char* form;
  const char* templateName;
  const char* golden;
  int linesPerPage;
};

// Every layout over the four live companies from the first; pages short
// enough that the running number goes on across them.
TEST_F(CompanyPrintsTest, RostersMatchTheGoldenFiles) {
  const RosterCase cases[] = {{"0", "SLprt#C0.txt", "roster_c0", 20},
                              {"1", "SLprt#C1.txt", "roster_c1", 32},
                              {"2", "SLprt#C2.txt", "roster_c2", 32}};
  for (const RosterCase& c : cases) {
    SCOPED_TRACE(c.form);
    useTemplate(QString::fromLatin1(c.templateName), QString::fromLatin1(c.golden) + QStringLiteral("_template.txt"));
    writeCompanyRosterForm(QString::fromLatin1(c.form));
    // Starting on the last record proves that the scope "from the first" rewinds the table itself.
    // Without the rewind the roster would hold one company at most.
    companies.goBottom();
    const QByteArray roster = printed(QStringLiteral("처음부터"), [&] {
      // The dispatcher prints today's date: the layout's own class prints a fixed one.
      CompanyRoster print(QString::fromLatin1(c.form).toInt());
      print.DataSet = &companies;
      print.Today = QDate(2024, 3, 5);
      print.Print(QStringLiteral("업체명부"));
    }, c.linesPerPage);
    expectGolden(roster, QString::fromLatin1(c.golden) + QStringLiteral(".txt"));
  }
  // The keys pile up over the loop, so this also shows that each layout asked for one job, in
  // order.
  EXPECT_EQ(jobs.keysAsked(), QStringList({"SLPRT#C0", "SLPRT#C1", "SLPRT#C2"}));
}

// The card and the rosters through the templates the program ships, in a
// data folder that got the program's templates as a new one does.
TEST_F(CompanyPrintsTest, TheShippedTemplatesPrintTheCardAndTheRosters) {
  copyShippedTemplates(QStringLiteral(SHIPPED_TEMPLATES_DIR), dataFolder());
  ASSERT_TRUE(companies.seek(number(1)));
  expectGolden(printed(QStringLiteral("현재위치"), [&] {
                 TSLPrt21 print;
                 print.DataSet = &companies;
                 print.Print(QStringLiteral("업체카드 인쇄"));
               }),
               QStringLiteral("company_card_shipped.txt"));
  // These prints keep the default of 66 lines per page, unlike the short pages used with the test
  // templates.
  for (int form = 0; form < 3; ++form) {
    SCOPED_TRACE(form);
    companies.goTop();
    expectGolden(printed(QStringLiteral("처음부터"), [&] {
                   CompanyRoster print(form);
                   print.DataSet = &companies;
                   print.Today = QDate(2024, 3, 5);
                   print.Print(QStringLiteral("업체명부"));
                 }),
                 QStringLiteral("roster_c%1_shipped.txt").arg(form));
  }
}

// The spreadsheet target gets one row per company under the captions.
TEST_F(CompanyPrintsTest, RosterRowsGoToTheSpreadsheetWithTheirCaptions) {
  useTemplate(QStringLiteral("SLprt#C2.txt"), QStringLiteral("roster_c2_template.txt"));
  // The last argument is the running number of the row. It comes back as text padded to four
  // places, so 7 becomes "   7".
  const TemplateEntries third = companyRosterTokens(2, companies, 7);
  const TemplateEntries second = companyRosterTokens(1, companies, 7);
  QStringList captions;
  for (const ExcelRowEntry& entry : third) captions << entry.Token + u'=' + entry.Caption;
  EXPECT_EQ(captions.mid(0, 2), QStringList({".SEQ=순번", ".SLM05=관리번호"}));
  EXPECT_EQ(captions.mid(22, 4), QStringList({".SLC41=기타(1)", ".SLC42=기타(2)", ".SLC43=기타(3)", ".SLC44=기타(4)"}));
  // mid(30) takes everything from index 30 on, so this also fixes the third layout at 32 entries.
  EXPECT_EQ(captions.mid(30), QStringList({".SLM18=E-Mail", ".SLM40=HomePage"}));
  EXPECT_EQ(second.size(), 30);
  EXPECT_EQ(second[1].Caption, QStringLiteral("업체번호"));
  // Caption numbers do not follow field numbers in every layout: here SLC43 stands under the
  // second caption, while the third layout puts it under the third.
  EXPECT_EQ(second[23].Token + second[23].Caption, QStringLiteral(".SLC43기타(2)"));
  EXPECT_EQ(third.first().Value, QStringLiteral("   7"));

  ReportJobChoice job{QStringLiteral("EXC")};
  jobs.queue(job);
  companies.goTop();
  TSLPrtC2 roster;
  roster.DataSet = &companies;
  roster.Print(QStringLiteral("업체명부"));
  // Guards the index on the next line. The handed list holds the jobs that got as far as output,
  // not just those asked for.
  ASSERT_EQ(jobs.handed().size(), 1);
  EXPECT_EQ(jobs.handed()[0].key, QStringLiteral("SLPRT#C2"));
}

// The dispatcher prints the PC's layout; another value prints nothing and
// says nothing.
TEST_F(CompanyPrintsTest, DispatcherFollowsThePcsLayout) {
  useTemplate(QStringLiteral("SLprt#C1.txt"), QStringLiteral("roster_c1_template.txt"));
  // With nothing stored yet, the setting reads as layout "0".
  EXPECT_EQ(readCompanyRosterForm(), QStringLiteral("0"));
  writeCompanyRosterForm(QStringLiteral("1"));
  jobs.queue(ReportJobChoice{});  // the print-job dialog closed
  printCompanyRoster(false, true, companies);
  EXPECT_EQ(jobs.keysAsked(), QStringList{QStringLiteral("SLPRT#C1")});

  // Written straight into the settings file to get a layout number outside 0 to 2.
  writeFile(home() + QStringLiteral("LOG/SLFORM.INI"), QStringLiteral("[CORPREP]\r\nREP_FORM= 9\r\n"));
  printCompanyRoster(true, false, companies);
  // Still the one key from the first call: the unknown layout did not get as far as asking for a
  // job.
  EXPECT_EQ(jobs.keysAsked().size(), 1);
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(CompanyPrintsTest, MissingTemplateTellsAndPrintsNothing) {
  // No template has been copied here. Both reports must notice that before they ask for a print
  // job, so no choice is queued.
  TSLPrt21 card;
  card.DataSet = &companies;
  card.Print(QStringLiteral("업체카드 인쇄"));
  TSLPrtC0 roster;
  roster.DataSet = &companies;
  roster.Print(QStringLiteral("업체명부"));
  EXPECT_TRUE(jobs.keysAsked().isEmpty());
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_TRUE(boxes.shown()[0].message.contains(QStringLiteral("SLPRT#21")));
  EXPECT_TRUE(boxes.shown()[1].message.contains(QStringLiteral("SLPRT#C0")));
}

TEST_F(CompanyPrintsTest, LayoutDialogShowsAndStoresTheChoice) {
  writeCompanyRosterForm(QStringLiteral("2"));
  {
    TFormCorpRepForm dialog;
    dialog.show();
    EXPECT_TRUE(dialog.RadioButtonC2->isChecked());
    // The click stores the layout at once, while the dialog is still open.
    QTest::mouseClick(dialog.RadioButtonC0, Qt::LeftButton);
    EXPECT_EQ(readCompanyRosterForm(), QStringLiteral("0"));
    dialog.RadioButtonC1->setChecked(true);
    // Escape normally rejects a QDialog. Here it must end as accepted, and the choice made just
    // before must survive, which the read after the block confirms.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(readCompanyRosterForm(), QStringLiteral("1"));

  // A stored value that names no layout leaves all three buttons unchecked.
  writeCompanyRosterForm(QStringLiteral("x"));
  TFormCorpRepForm dialog;
  dialog.show();
  EXPECT_FALSE(dialog.RadioButtonC0->isChecked() || dialog.RadioButtonC1->isChecked() ||
               dialog.RadioButtonC2->isChecked());
  dialog.findChild<QPushButton*>(QStringLiteral("BitBtnOK"))->click();
  EXPECT_EQ(readCompanyRosterForm(), QStringLiteral("x"));  // nothing checked: nothing stored
}

}  // namespace
