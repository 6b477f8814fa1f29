// The job-seeker register, the job-offer register and the offer card
// printed to the text-file target against golden files made from test
// templates, and the registers' spreadsheet columns read with openpyxl.
#include "placement/prints/offer_prints.h"
#include "placement/prints/seeker_register_report.h"

#include "office/agency/job_agency_openers.h"
#include "foundation/excel/excel_export.h"
#include "tests/placement/prints/print_fixture.h"
#include "tests/support/run_program.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The first row of the workbook's sheet as openpyxl reads it.
QStringList headerRow(const QString& path) {
  // json.dumps writes non-ASCII letters as escapes by default, so Korean captions come through the
  // pipe whatever the locale of the test run. An empty cell is turned into '' and so keeps its
  // column's place in the list.
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import json, sys, openpyxl\n"
                               "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                               "print(json.dumps([c or '' for c in next(sheet.iter_rows(values_only=True))]))\n"),
                path});
  // The exit code and the output are looked at after this wait. These checks are EXPECTs because
  // an ASSERT cannot stand in a function that returns a value. After a failure the function goes
  // on, and output that isn't JSON gives an empty list, which fails the caller's comparison too.
  EXPECT_TRUE(finishedProgram(python));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  QStringList cells;
  for (const QJsonValue& cell : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
    cells << cell.toString();
  return cells;
}

// Holds three seekers and three offers under the same codes 1 to 3, so a report reading the wrong
// table would still find rows but print other texts than its golden file has.
class RegisterPrintsTest : public LedgerPrintTest {
 protected:
  void SetUp() override {
    LedgerPrintTest::SetUp();
    useTemplate(QStringLiteral("IKPRT#A1"), QStringLiteral("seeker_register_template.txt"));
    // The letters of this file name differ in case from the iKPRT#3B that the missing-template
    // test looks for in the message, and that search is case-sensitive. Keep both spellings as
    // they are.
    useTemplate(QStringLiteral("iKPrt#3B"), QStringLiteral("offer_register_template.txt"));
    useTemplate(QStringLiteral("IKPRT#D1"), QStringLiteral("offer_card_template.txt"));
    const QStringList names = {QStringLiteral("홍길동"), QStringLiteral("김철수"), QStringLiteral("이영희")};
    for (int i = 0; i < 3; ++i) {
      // Codes are right-aligned in ten places: i = 1 gives nine blanks and "2", the very string
      // the seeker test seeks.
      const QString code = QStringLiteral("%1").arg(i + 1, 10);
      addRow("ILM.DBF", {{"ILM01", code},
                         {"ILM03", names[i]},
                         {"ILM04", QStringLiteral("1970.05.0%1").arg(i + 1)},
                         {"ILM05", i == 1 ? QStringLiteral("남") : QStringLiteral("여")},
                         {"ILM07", QStringLiteral("%1").arg(50 + i)},
                         {"ILM08", QStringLiteral("양")},
                         {"ILM10", QStringLiteral("서울시 강남구 역삼동")},
                         {"ILM11", QStringLiteral("%1번지").arg(100 + i)},
                         {"ILM14", QStringLiteral("010-1234-000%1").arg(i)}});
      // Most values carry i, so a row printed twice or out of order shows up in the golden
      // comparison.
      addRow("ILY.DBF", {{"ILY01", code},
                         {"ILY02", QStringLiteral("2024.01.1%1").arg(i)},
                         {"ILY03", names[i] + QStringLiteral(" 보호자")},
                         {"ILY04", QStringLiteral("여")},
                         {"ILY05", QStringLiteral("8%1").arg(i)},
                         {"ILY14", QStringLiteral("02-555-000%1").arg(i)},
                         {"ILY15", QStringLiteral("010-9876-000%1").arg(i)},
                         {"ILY16", QStringLiteral("박간병")},
                         {"ILY20", QStringLiteral("치매")},
                         {"ILY31", QStringLiteral("135-080")},
                         {"ILY32", QStringLiteral("서울시 강남구")},
                         {"ILY33", QStringLiteral("역삼동 %1호").arg(i + 1)},
                         {"SLM04", QStringLiteral("진행중")}});
    }
    // Opened after the rows are written, so both tables start out with all three.
    xOpenILM(dataFolder(), seekers, false, false);
    xOpenILY(dataFolder(), offers, false, false);
  }

  // The job has to be queued before PrintRegister runs, because the scripted dialog takes its
  // answer from the queue. queueText numbers its files, so two calls in one test write
  // printed1.txt and printed2.txt and neither can pass on the other's output.
  QByteArray printSeekers(int linesPerPage, int copies) {
    const QString printed = queueText(linesPerPage, copies);
    TiKPrt3A report;
    report.DataSet = &seekers;
    report.ScopeChoosable = true;
    report.Today = kToday;
    report.PrintRegister(QStringLiteral("구직자 관리대장"));
    return bytesOf(printed);
  }

  // Reports get these tables by address, so a print moves the same cursor the tests look at
  // afterwards.
  dbf::Table seekers;
  dbf::Table offers;
};

// One row a page and two copies: every page has its header and footer, the
// separator never shows, and ".SEQ" counts 1, 2, 3 in each copy. Two rows a
// page: the separator stands once between them.
TEST_F(RegisterPrintsTest, SeekerRegisterMatchesTheGoldenFiles) {
  struct Case {
    int linesPerPage;
    int copies;
    const char* golden;
  };
  // The two page lengths lie on either side of the point where a second row fits: 20 lines hold
  // one row, 22 hold two. A change in the height of header, row or footer is likely to need new
  // numbers here as well as new golden files.
  for (const Case& c : {Case{20, 2, "seeker_register_one_a_page.txt"}, Case{22, 1, "seeker_register_two_a_page.txt"}}) {
    SCOPED_TRACE(c.golden);
    // Standing on the second row matters twice: the run must still begin at the first row, and the
    // check below can tell a restored cursor from one left at the start or the end.
    ASSERT_TRUE(seekers.seek(QStringLiteral("         2")));
    const QByteArray printed = printSeekers(c.linesPerPage, c.copies);
    EXPECT_EQ(printed, bytesOf(golden(QString::fromLatin1(c.golden)))) << printed.toStdString();
    EXPECT_EQ(seekers.text(u"ILM01"), QStringLiteral("         2"));  // the caller's row
  }
  // The list grows over both rounds, one key for each PrintRegister. The run with two copies
  // therefore asks once, not once a copy.
  EXPECT_EQ(jobs.keysAsked(), (QStringList{TiKPrt3A::kReportKey, TiKPrt3A::kReportKey}));
}

TEST_F(RegisterPrintsTest, OfferRegisterMatchesTheGoldenFile) {
  const QString printed = queueText(18);
  TIKPrt3B report;
  report.DataSet = &offers;
  report.ScopeChoosable = true;
  report.Today = kToday;
  report.PrintRegister(QStringLiteral("구인자 관리대장"));
  EXPECT_EQ(bytesOf(printed), bytesOf(golden(QStringLiteral("offer_register.txt")))) << bytesOf(printed).toStdString();
  EXPECT_EQ(jobs.keysAsked(), QStringList{TIKPrt3B::kReportKey});
}

// A memo line wider than 76 bytes is cut without splitting a letter; an
// offer without a memo prints nothing for its memo line.
TEST_F(RegisterPrintsTest, OfferCardMatchesTheGoldenFile) {
  // The file is named by the offer's code without its leading blanks, so this is the memo of the
  // first offer, and the other two have none. The long line is 40 letters of two bytes each in
  // cp949, 80 bytes, of which 38 letters fill the 76. The last line holds a token that must be
  // printed as it stands, not replaced by the field.
  writeFile(dataFolder() + QStringLiteral("/Memo/ILY-1.TXT"),
            QStringLiteral("첫 방문 상담 완료\r\n") + QStringLiteral("가나다라마바사아자차").repeated(4) +
                QStringLiteral("\r\n.ILY03 은 그대로\r\n"));
  const QString printed = queueText();
  TIKPrt3D card;
  card.DataSet = &offers;
  card.ScopeChoosable = true;
  card.Today = kToday;
  card.PrintCard(QStringLiteral("구인원장 인쇄"));
  EXPECT_EQ(bytesOf(printed), bytesOf(golden(QStringLiteral("offer_card.txt")))) << bytesOf(printed).toStdString();
}

// The spreadsheet columns are the line printer's: every entry with a token
// that holds neither "_" nor ".SEQ" gives one, repeated captions included.
TEST_F(RegisterPrintsTest, SpreadsheetCaptionsAreTheTokenTables) {
  struct Case {
    const char* name;
    std::function<void()> print;
    QStringList captions;
  };
  const Case cases[] = {
      {"offer register",
       [this] {
         // Neither Today nor ScopeChoosable is set, since just the captions are compared here.
         TIKPrt3B report;
         report.DataSet = &offers;
         report.PrintRegister(QStringLiteral("구인자 관리대장"));
       },
       {"관리번호", "등록일자", "환자성명", "성별", "나이", "전화번호", "휴대폰", "종교", "환자구분", "간병시간",
        "간병종료일", "병원지역", "병원이름", "입원호실", "병명", "간병인", "현재상태", "간병시작", "간병종료",
        "간병인", "관리번호"}},
      {"seeker register",
       [this] {
         TiKPrt3A report;
         report.DataSet = &seekers;
         report.PrintRegister(QStringLiteral("구직자 관리대장"));
       },
       {"관리번호", "등록일자", "성명",     "주민번호", "성별",     "생년월일", "양음",     "나이",
        "국적",     "출신지역", "학력",     "운전",     "종료",     "특기",     "애완동물", "결혼",
        "메일",     "기타1",    "기타2",    "우편번호", "주소(시,구,동)",      "주소(번지,호)",
        "전화번호", "휴대폰",   "비상전화", "비상관계", "계좌번호", "구직분류", "구직상태", "근무시간",
        "근무지역", "희망급여", "회비납입", "등급",     "예약여부", "예약번호", "근무여부"}},
  };
  // Counts the finished rounds. It is raised where the workbook is named, so the first round
  // expects one handed job and writes register1.xlsx.
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    jobs.queue(ReportJobChoice{QStringLiteral("EXC")});
    c.print();
    // Has to stop the test on failure, because last() below may not be called on an empty list.
    ASSERT_EQ(jobs.handed().size(), run + 1);
    const QString work = root() + QStringLiteral("/work.txt");
    QFile copy(work);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    copy.write(jobs.handed().last().bytes);
    // Closing writes out the buffered bytes before the form opens the same file.
    copy.close();
    TFormDBF2Excel form;
    form.WorkFileName = work;
    form.TargetFileName = root() + QStringLiteral("/register%1.xlsx").arg(++run);
    form.show();
    // The last message box explains a failed save. The test for an empty list keeps last() from
    // being called when no box was shown.
    ASSERT_TRUE(form.SaveToExcel()) << (boxes.shown().isEmpty() ? std::string() : boxes.shown().last().message.toStdString());
    // Comparing whole lists checks order and number too, so the second 간병인 and 관리번호 of the offer
    // register must be there.
    EXPECT_EQ(headerRow(form.TargetFileName), c.captions);
  }
}

TEST_F(RegisterPrintsTest, PrintSeekerRegisterPrintsWithItsOwnTitle) {
  const QString printed = queueText(22);
  // The title handed in is spaced out and differs from the one expected on the page, so the check
  // below fails if the argument is printed in place of the register's own title.
  PrintSeekerRegister(QStringLiteral("iKSupRep"), QStringLiteral(" 구 직 자 "), {}, true, true, seekers);
  const QList<QByteArray> lines = bytesOf(printed).split('\n');
  // Guards the index below: the title is looked for in the third line.
  ASSERT_GT(lines.size(), 3);
  EXPECT_TRUE(cp949::decode(lines[2]).contains(QStringLiteral("구직자 관리대장"))) << lines[2].toStdString();
}

TEST_F(RegisterPrintsTest, MissingTemplateIsToldAndPrintsNothing) {
  // SetUp has put all three templates in place, so each removal must succeed. A misspelled name
  // fails here and can't make the test pass for the wrong reason.
  for (const char* name : {"IKPRT#A1.txt", "iKPrt#3B.txt", "IKPRT#D1.txt"})
    ASSERT_TRUE(QFile::remove(dataFolder() + QStringLiteral("/sys/") + QString::fromLatin1(name)));
  TiKPrt3A seekerRegister;
  seekerRegister.DataSet = &seekers;
  seekerRegister.PrintRegister(QStringLiteral("구직자 관리대장"));
  TIKPrt3B offerRegister;
  offerRegister.DataSet = &offers;
  offerRegister.PrintRegister(QStringLiteral("구인자 관리대장"));
  TIKPrt3D card;
  card.DataSet = &offers;
  card.PrintCard(QStringLiteral("구인원장 인쇄"));
  // No job was queued: each print has to give up before it asks the dialog.
  EXPECT_TRUE(jobs.keysAsked().isEmpty());
  ASSERT_EQ(boxes.shown().size(), 3);
  // The boxes stand in the order of the prints above, so the index pairs each message with its own
  // template key.
  for (const auto& [shown, key] : {std::pair{0, "IKPRT#A1"}, std::pair{1, "iKPRT#3B"}, std::pair{2, "IKPRT#D1"}})
    EXPECT_TRUE(boxes.shown()[shown].message.contains(QString::fromLatin1(key))) << boxes.shown()[shown].message.toStdString();
}

}  // namespace
