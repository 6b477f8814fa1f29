/*
 * Checks the list report engine from job choice to finished output, for the text file, preview,
 * spreadsheet and printer targets. A small report class loads a template, hangs its bands on a
 * fresh TxDBReport and runs it; other tests hook plain one-line bands to an engine directly. Jobs
 * are queued before the run, because the engine asks for its choice while running. Text output is
 * compared with golden files, and work files are decoded from the bytes the scripted jobs kept,
 * since the files themselves are gone by then.
 */
#include "foundation/print/report_engine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "platform/dbf/table.h"
#include "tests/support/failure_kind.h"
#include "foundation/print/print_status.h"
#include "foundation/print/print_templates.h"
#include "tests/support/program_folder_fixture.h"
#include "foundation/routines/text_routines.h"
#include "tests/support/scripted_report_jobs.h"
#include "foundation/widgets/message_boxes.h"

namespace {

const QString kFromStart = QStringLiteral("처음부터");
const QString kCurrentOnly = QStringLiteral("현재위치");
const QString kFromCurrent = QStringLiteral("현재이하");

// The bands pick these lines by index: 0 to 2 are the page header, 3 a detail, 4 the footer and 5
// the summary. Reordering them changes what each band prints.
const QStringList kTemplate = {
    QStringLiteral("           .TITLE              PAGE:.PG"),
    QStringLiteral("코드 이름        금액"),
    QStringLiteral("---- ---------- ------"),
    QStringLiteral(".CODE.NAME      .AMT"),
    QStringLiteral("---- ---------- ------ .NO"),
    QStringLiteral("합계 .CNT  건"),
};

// The work file's records as an outside reader sees them: 2259-byte records
// of nine slots, each a length byte and up to 250 bytes of CP949 text.
QList<QStringList> readWorkRecords(const QByteArray& bytes) {
  // Nine slots of 251 bytes, one for the length and 250 for text, make 9 x 251 = 2259.
  constexpr int kRecord = 2259, kSlot = 251;
  EXPECT_EQ(bytes.size() % kRecord, 0);
  QList<QStringList> records;
  for (qsizetype at = 0; at + kRecord <= bytes.size(); at += kRecord) {
    QStringList cells;
    for (int s = 0; s < 9; ++s) {
      const char* slot = bytes.constData() + at + s * kSlot;
      // Without the unsigned cast a length above 127 would turn negative where char is signed.
      const int length = static_cast<unsigned char>(slot[0]);
      EXPECT_LE(length, 250);
      cells << cp949::decode(QByteArrayView(slot + 1, length));
    }
    records << cells;
  }
  return records;
}

QStringList slotOnes(const QByteArray& bytes) {
  QStringList lines;
  for (const QStringList& record : readWorkRecords(bytes)) lines << record[0];
  return lines;
}

// Reads the bytes without text mode, so line ends are compared exactly as stored. A file that
// cannot be opened fails the test and gives empty bytes.
QByteArray golden(const char* name) {
  QFile file(QStringLiteral(PLACEON_SOURCE_DIR "/tests/foundation/print/golden/") +
             QString::fromLatin1(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// A small list report over the member fixture table, built the way the
// system's report classes are: template loaded first, bands filling it.
class MemberListReport {
 public:
  MemberListReport(dbf::Table& table, QString templatePath)
      : m_table(table), m_templatePath(std::move(templatePath)) {}

  // Lines the engine keeps free at the foot of a page; with 10 lines a page and 2 kept, details
  // stop once row 9 is printed.
  int footerLines = 2;
  bool withSummary = false;
  // Sends details through ExcelRow, which takes the captions along with the values, instead of
  // filling the template line.
  bool excelRows = false;
  std::function<void(TxDBReport&)> adjust;  // last touches on the engine
  // Counts over all copies and jobs of this object, unlike m_count, which the start band sets back
  // to zero.
  int detailsPrinted = 0;

  // Loads the template first and returns false if that fails, before an engine exists, so no job
  // is asked for. Otherwise it wires the bands, lets adjust change them and runs the engine. A
  // failure thrown by Run passes through to the caller.
  bool print() {
    if (!xLoadPrintForm(m_templatePath, m_lines, 7)) return false;
    TxDBReport engine;
    engine.Title = QStringLiteral("회원명부");
    engine.ReportKey = QStringLiteral("TSTPRT#01");
    engine.FooterLines = footerLines;
    engine.Table = &m_table;
    engine.ScopeChoosable = true;
    // The bands reach the engine through this pointer. It refers to a local, so it is good only
    // until print returns.
    m_engine = &engine;
    // Page and record counts start again here, which lets a second copy begin at page 1 instead of
    // carrying on from the first.
    engine.OnStart = [this] { m_page = 0, m_count = 0; };
    engine.OnPageHeader = [this] { header(); };
    engine.OnDetail = [this] { detail(); };
    engine.OnPageFooter = [this] {
      line(xFillTemplate(m_lines[4], {{QStringLiteral(".NO"), QString::number(m_page), {}}}, false));
    };
    if (withSummary)
      engine.OnSummary = [this] {
        line(xFillTemplate(m_lines[5], {{QStringLiteral(".CNT"), xIntToStrPad(m_count, 3), {}}}, false));
      };
    // Comes after the bands are set, so that adjust can wrap one of them; set any earlier, its
    // change would be overwritten.
    if (adjust) adjust(engine);
    engine.Run();
    return true;
  }

 private:
  // Prints in column 1 of the row after the current one, so bands stack without knowing where the
  // page stands.
  void line(const QString& text) { m_engine->PrtOn->PrintLine(m_engine->PrtOn->CurrentRow() + 1, 1, text); }

  void header() {
    // Raised before the header is filled, so the first page shows 1 and the footer of the same
    // page reads the same number.
    ++m_page;
    line(xFillTemplate(m_lines[0],
                       {{QStringLiteral(".TITLE"), xCenter(QStringLiteral("회원명부"), 12), {}},
                        {QStringLiteral(".PG"), xIntToStrPad(m_page, 3), {}}},
                       false));
    line(m_lines[1]);
    line(m_lines[2]);
  }

  void detail() {
    ++m_count, ++detailsPrinted;
    // Each entry holds the marker, its value and a caption. The template line uses marker and
    // value; the captions become the first row of the spreadsheet.
    const TemplateEntries entries = {
        {QStringLiteral(".CODE"), m_table.text(QStringLiteral("CODE")), QStringLiteral("코드")},
        {QStringLiteral(".NAME"), m_table.text(QStringLiteral("NAME")).trimmed(), QStringLiteral("이름")},
        {QStringLiteral(".AMT"), xIntToStrPad(qint64(m_table.number(QStringLiteral("AMT"))), 6),
         QStringLiteral("금액")},
    };
    if (excelRows)
      m_engine->PrtOn->ExcelRow(entries);
    else
      line(xFillTemplate(m_lines[3], entries, false));
  }

  dbf::Table& m_table;
  QString m_templatePath;
  QStringList m_lines;
  TxDBReport* m_engine = nullptr;
  int m_page = 0;
  int m_count = 0;
};

class ListReportTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    templatePath = root() + QStringLiteral("/data/sys/TSTPRT#01.TXT");
    writeFile(templatePath, kTemplate.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    openTable(QStringLiteral("MEMBER.DBF"), table);
  }

  void openTable(const QString& name, dbf::Table& t) {
    const QString path = root() + QStringLiteral("/data/") + name;
    dbf::Table::create(path, {{QStringLiteral("CODE"), 'C', 4, 0},
                              {QStringLiteral("NAME"), 'C', 10, 0},
                              {QStringLiteral("AMT"), 'N', 6, 0}});
    t.setTableName(path);
    t.open();
  }

  // Leaves the table on its first record, so a run that follows does not start from the last one
  // appended.
  static void addCodes(dbf::Table& t, const QStringList& codes) {
    for (const QString& code : codes) {
      t.append();
      t.setText(QStringLiteral("CODE"), code);
      t.commit();
    }
    t.goTop();
  }

  // An engine over table whose bands print one line each, named after the
  // band (and the code for the details).
  void plainBands(TxDBReport& engine) {
    engine.Title = QStringLiteral("목록");
    engine.ReportKey = QStringLiteral("TSTPRT#02");
    engine.Table = &table;
    // The engine is captured by reference and PrtOn is looked up at each call, because the bands
    // are set before Run. The engine must outlive its bands.
    const auto print = [&engine](const QString& text) {
      engine.PrtOn->PrintLine(engine.PrtOn->CurrentRow() + 1, 1, text);
    };
    engine.OnPageHeader = [print] { print(QStringLiteral("H")); };
    engine.OnPageFooter = [print] { print(QStringLiteral("F")); };
    // Reads engine.Table at call time, not the fixture's table, so the band follows when
    // OnNextTable swaps in another one.
    engine.OnDetail = [&engine, print] {
      print(QStringLiteral("D ") + engine.Table->text(QStringLiteral("CODE")).trimmed());
    };
  }

  QStringList previewLines() {
    EXPECT_EQ(jobs.handed().size(), 1);
    return jobs.handed().isEmpty() ? QStringList() : slotOnes(jobs.handed().last().bytes);
  }

  // Record n gets the code n padded to four digits and the amount n x 1500: record 2 is 0002 with
  // 3000. The nine names repeat from the tenth record on.
  void fill(int rows) {
    static const char* const kNames[] = {"김철수", "이영희", "박민수", "최지우", "정하나",
                                         "강민호", "조수진", "윤서연", "장동건"};
    for (int i = 0; i < rows; ++i) {
      table.append();
      table.setText(QStringLiteral("CODE"), QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')));
      table.setText(QStringLiteral("NAME"), QString::fromUtf8(kNames[i % 9]));
      table.setNumber(QStringLiteral("AMT"), (i + 1) * 1500);
      table.commit();
    }
    table.goTop();
  }

  ReportJobChoice textJob(int linesPerPage = 10) {
    ReportJobChoice c{QStringLiteral("TXT")};
    c.textFileName = textFile();
    c.linesPerPage = linesPerPage;
    return c;
  }
  QString textFile() const { return root() + QStringLiteral("/out/PELNOR.TXT"); }

  // Compares decoded text first, for a readable difference in the failure message; the byte
  // comparison after it also catches differences that decoding would hide.
  void expectGolden(const char* name) {
    const QByteArray actual = bytesOf(textFile());
    EXPECT_EQ(cp949::decode(actual).toStdString(), cp949::decode(golden(name)).toStdString()) << name;
    EXPECT_EQ(actual, golden(name)) << name;
  }

  QString templatePath;
  dbf::Table table;
  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
};

// --- The text-file target against golden files -------------------------------

TEST_F(ListReportTest, EmptyTablePrintsOneHeaderAndFooter) {
  ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/out")));
  jobs.queue(textJob());
  MemberListReport report(table, templatePath);
  ASSERT_TRUE(report.print());
  expectGolden("list_empty.txt");
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message,
            QStringLiteral(
                "보고서가 텍스트 화일로 생성되었습니다.\r편집기(Editor)나 워드프로세서(WordProcessor)에서\r"
                "불러들여 재구성이나 인쇄작업이 가능합니다.\r\r") +
                textFile());
  EXPECT_EQ(jobs.keysAsked(), QStringList{QStringLiteral("TSTPRT#01")});
}

TEST_F(ListReportTest, FooterKeepsItsLinesFree) {
  // 10 lines a page, 2 kept for the footer: a record that comes when row 8
  // is printed still fits; at row 9 the page is closed first.
  ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/out")));
  // The three header lines and six details fill rows 1 to 9 and the footer takes row 10. The other
  // three records go to the second page.
  fill(9);
  jobs.queue(textJob(10));
  MemberListReport report(table, templatePath);
  ASSERT_TRUE(report.print());
  expectGolden("list_threshold.txt");
}

TEST_F(ListReportTest, EveryCopyStartsAfresh) {
  ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/out")));
  fill(3);
  ReportJobChoice job = textJob();
  job.copies = 2;
  jobs.queue(job);
  MemberListReport report(table, templatePath);
  ASSERT_TRUE(report.print());
  expectGolden("list_copies.txt");
}

TEST_F(ListReportTest, ScopesStartFromTheCurrentRecord) {
  ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/out")));
  fill(9);
  // From record 7 of 9, the from-current scope covers records 7, 8 and 9, and the current-only
  // scope just record 7.
  table.go(7);
  for (const auto& [scope, goldenName] :
       {std::pair{kFromCurrent, "list_from_current.txt"}, std::pair{kCurrentOnly, "list_current_only.txt"}}) {
    ReportJobChoice job = textJob(66);
    job.scope = scope;
    jobs.queue(job);
    MemberListReport report(table, templatePath);
    report.withSummary = true;
    ASSERT_TRUE(report.print());
    expectGolden(goldenName);
    // Puts the table back on record 7, so the second scope starts from the same record whatever
    // the first run did to the position.
    table.go(7);
  }
}

// --- Preview, summary, stop and the repeated menu -----------------------------

TEST_F(ListReportTest, PreviewWorkFileHoldsThePagesWithMarkers) {
  fill(9);
  ReportJobChoice job{QStringLiteral("SCR")};
  job.linesPerPage = 10;
  jobs.queue(job);
  MemberListReport report(table, templatePath);
  ASSERT_TRUE(report.print());

  ASSERT_EQ(jobs.handed().size(), 1);
  const HandedOver& preview = jobs.handed()[0];
  EXPECT_EQ(preview.what, QStringLiteral("preview"));
  EXPECT_EQ(preview.pageCount, 2);
  const QStringList lines = slotOnes(preview.bytes);
  // The same lines as the text target, framed by the page markers.
  QStringList expected = cp949::decode(golden("list_threshold.txt")).split(QStringLiteral("\r\n"));
  // The golden text ends with a line break, so the split leaves an empty last element that is no
  // printed line.
  expected.removeLast();
  expected.prepend(QStringLiteral(".TopPage"));
  // Index 11 lies past .TopPage and the ten lines of page one, which is where the break belongs.
  expected.insert(1 + 10, QStringLiteral(".NewPage"));
  expected.append(QStringLiteral(".EndPage"));
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(QFileInfo(preview.workFileName).path().endsWith(QStringLiteral("/DOC")));
  // Its print done, the work file does not stay behind.
  EXPECT_FALSE(QFileInfo::exists(preview.workFileName));
}

TEST_F(ListReportTest, SummaryReplacesTheFooterAtBreaksAndAtTheEnd) {
  fill(9);
  ReportJobChoice job{QStringLiteral("SCR")};
  job.linesPerPage = 10;
  jobs.queue(job);
  MemberListReport report(table, templatePath);
  report.withSummary = true;
  ASSERT_TRUE(report.print());
  const QStringList lines = slotOnes(jobs.handed().at(0).bytes);
  // Only the footer has a blank after its dashes, where .NO follows. The header's dashed line ends
  // at the line break, so this search does not hit it.
  EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("---- ---------- ------ ")));
  // The last line before .EndPage. The count is padded to "  9" and the marker .CNT is four
  // columns wide, so one more blank fills it and three stand before the closing word.
  EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("합계   9   건"));
  EXPECT_EQ(lines.count(QStringLiteral(".NewPage")), 1);
}

TEST_F(ListReportTest, StopEndsTheRunAfterTheCurrentRecordAndStillPreviews) {
  fill(9);
  jobs.queue(ReportJobChoice{QStringLiteral("SCR")});
  MemberListReport report(table, templatePath);
  report.adjust = [&report](TxDBReport& engine) {
    // The original band has to be copied out before OnDetail is replaced; a wrapper that called
    // engine.OnDetail would call itself.
    const ReportBand detail = engine.OnDetail;
    engine.OnDetail = [&engine, &report, detail] {
      detail();
      if (report.detailsPrinted == 2) engine.StatusForm->stop();
    };
  };
  ASSERT_TRUE(report.print());
  EXPECT_EQ(report.detailsPrinted, 2);
  const QStringList lines = slotOnes(jobs.handed().at(0).bytes);
  // One .TopPage, three header lines, the two details printed before the stop, and one .EndPage
  // make seven.
  ASSERT_EQ(lines.size(), 1 + 3 + 2 + 1);  // no footer after a stop
  EXPECT_EQ(lines.last(), QStringLiteral(".EndPage"));
}

TEST_F(ListReportTest, MenuComesBackWhileRepeatIsChecked) {
  ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/out")));
  fill(2);
  ReportJobChoice loop{QStringLiteral("LOOP")};
  ReportJobChoice text = textJob();
  text.loop = true;
  jobs.queue(loop);                                    // the save dialog was cancelled
  jobs.queue(text);                                    // printed, menu again
  jobs.queue(ReportJobChoice{QStringLiteral("SCR")});  // printed, menu closes
  MemberListReport report(table, templatePath);
  ASSERT_TRUE(report.print());
  EXPECT_EQ(jobs.keysAsked().size(), 3);
  // Two records in two printed jobs, the text file and the preview; the LOOP answer prints none.
  // Only the preview is handed over, so the next count is 1.
  EXPECT_EQ(report.detailsPrinted, 4);
  EXPECT_EQ(jobs.handed().size(), 1);
}

TEST_F(ListReportTest, SpreadsheetTargetHandsOverCaptionAndValueRows) {
  fill(2);
  jobs.queue(ReportJobChoice{QStringLiteral("EXC")});
  MemberListReport report(table, templatePath);
  report.excelRows = true;
  ASSERT_TRUE(report.print());
  ASSERT_EQ(jobs.handed().size(), 1);
  EXPECT_EQ(jobs.handed()[0].what, QStringLiteral("excel"));
  EXPECT_EQ(jobs.handed()[0].key, QStringLiteral("TSTPRT#01"));
  EXPECT_FALSE(QFileInfo::exists(jobs.handed()[0].workFileName));
  QStringList rows;
  // Joins the nine slots of a record without a separator; the double bars in the expected rows are
  // part of the stored text.
  for (const QStringList& record : readWorkRecords(jobs.handed()[0].bytes)) rows << record.join(QString());
  EXPECT_EQ(rows, (QStringList{QStringLiteral("코드||이름||금액||"), QStringLiteral("0001||김철수||  1500||"),
                               QStringLiteral("0002||이영희||  3000||")}));
}

TEST_F(ListReportTest, NextTableGoesOnPastTablesWithoutRows) {
  addCodes(table, {QStringLiteral("A1"), QStringLiteral("A2")});
  dbf::Table empty, second;
  openTable(QStringLiteral("EMPTY.DBF"), empty);
  openTable(QStringLiteral("SECOND.DBF"), second);
  addCodes(second, {QStringLiteral("B1")});
  TxDBReport engine;
  plainBands(engine);
  QList<dbf::Table*> next = {&empty, &second};
  engine.OnNextTable = [&engine, &next] {
    // False ends the run. Before that, the table without rows is handed out first and must not
    // stop the engine from asking again.
    if (next.isEmpty()) return false;
    engine.Table = next.takeFirst();
    return true;
  };
  jobs.queue(ReportJobChoice{QStringLiteral("SCR")});
  engine.Run();
  // B1 follows A2 directly: changing tables starts neither a new page nor a new header.
  EXPECT_EQ(previewLines(), (QStringList{".TopPage", "H", "D A1", "D A2", "D B1", ".EndPage"}));
}

TEST_F(ListReportTest, SubListClosesWithItsFooterAtBreaksAndAtItsEnd) {
  addCodes(table, {QStringLiteral("M1")});
  dbf::Table detail;
  openTable(QStringLiteral("DETAIL.DBF"), detail);
  addCodes(detail, {"S1", "S2", "S3", "S4", "S5", "S6"});
  TxDBReport engine;
  plainBands(engine);
  engine.FooterLines = 2;
  engine.DetailTable = &detail;
  engine.OnSubDetail = [&] {
    engine.PrtOn->PrintLine(engine.PrtOn->CurrentRow() + 1, 1,
                            QStringLiteral("S ") + detail.text(QStringLiteral("CODE")).trimmed());
  };
  engine.OnSubFooter = [&] {
    engine.PrtOn->PrintLine(engine.PrtOn->CurrentRow() + 1, 1, QStringLiteral("SF"));
  };
  ReportJobChoice job{QStringLiteral("SCR")};
  // H, D M1 and S1 to S5 take rows 1 to 7: S5 comes when row 6 is printed and still fits. S6 finds
  // row 7 printed, so SF closes the page on row 8. At that break SF stands without F; at the end
  // both are printed.
  job.linesPerPage = 8;  // 6 rows before the 2 footer lines
  jobs.queue(job);
  engine.Run();
  EXPECT_EQ(previewLines(), (QStringList{".TopPage", "H", "D M1", "S S1", "S S2", "S S3", "S S4", "S S5",
                                         "SF", ".NewPage", "H", "S S6", "SF", "F", ".EndPage"}));
}

// --- Failures lose nothing ------------------------------------------------------

TEST_F(ListReportTest, MissingTemplateGivesUpBeforeTheDialog) {
  MemberListReport report(table, root() + QStringLiteral("/data/sys/NONE.TXT"));
  EXPECT_FALSE(report.print());
  // No key was asked for, so the user meets the message about the template without having filled
  // in a job first.
  EXPECT_TRUE(jobs.keysAsked().isEmpty());
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("출력양식이 존재하지않습니다: ")));
}

TEST_F(ListReportTest, PrinterThatCannotBeginStopsTheRunWithoutDrawing) {
  fill(2);
  RecordingCanvas canvas;
  canvas.canBegin = false;
  ReportJobChoice job{QStringLiteral("PRT")};
  job.printer = &canvas;
  jobs.queue(job);
  MemberListReport report(table, templatePath);
  // The failure leaves Run and print as an exception, before a detail band has run.
  EXPECT_EQ(failureOf([&] { report.print(); }), Failure::Kind::IoError);
  EXPECT_EQ(report.detailsPrinted, 0);
  EXPECT_TRUE(canvas.drawn.isEmpty());
}

TEST_F(ListReportTest, PrinterTargetDrawsEveryPageOfTheJob) {
  fill(9);
  RecordingCanvas canvas;
  ReportJobChoice job{QStringLiteral("PRT")};
  job.printer = &canvas;
  job.linesPerPage = 10;
  jobs.queue(job);
  MemberListReport report(table, templatePath);
  ASSERT_TRUE(report.print());
  // Both pages belong to a single printer job, which must be closed when the run returns.
  EXPECT_EQ(canvas.jobs, 1);
  EXPECT_EQ(canvas.pages, 2);
  EXPECT_EQ(canvas.title(), QStringLiteral("회원명부"));
  EXPECT_FALSE(canvas.jobActive());
  ASSERT_FALSE(canvas.drawn.isEmpty());
  EXPECT_EQ(canvas.drawn.last().page, 2);
}

}  // namespace
