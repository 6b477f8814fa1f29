/*
 * Checks that TxDBReport2 prints one record to a page, by running it over a five-record table and
 * reading back the result. The fixture hooks the engine's callbacks to record what ran; a test
 * queues a job choice first and then calls Run, which takes its answer from the queue. Preview
 * output comes back as work-file bytes and is decoded into lines with page markers, while printer
 * output lands on a recording canvas.
 */
#include "foundation/print/report_engine_card.h"

#include <gtest/gtest.h>

#include "platform/dbf/table.h"
#include "tests/support/failure_kind.h"
#include "foundation/print/page_setup_dialog.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/scripted_report_jobs.h"
#include "foundation/widgets/message_boxes.h"

namespace {

// Takes only the first slot of each record: the byte at the record's start is the text length and
// the CP949 text follows it.
QStringList reportEngineCardSlotOnes(const QByteArray& bytes) {
  constexpr int kRecord = 2259;
  EXPECT_EQ(bytes.size() % kRecord, 0);
  QStringList lines;
  for (qsizetype at = 0; at + kRecord <= bytes.size(); at += kRecord)
    lines << cp949::decode(QByteArrayView(bytes.constData() + at + 1, static_cast<unsigned char>(bytes[at])));
  return lines;
}

class CardReportTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    const QString path = root() + QStringLiteral("/CARD.DBF");
    dbf::Table::create(path, {{QStringLiteral("CODE"), 'C', 4, 0}});
    table.setTableName(path);
    table.open();
    for (int i = 1; i <= 5; ++i) {
      table.append();
      table.setText(QStringLiteral("CODE"), QStringLiteral("C%1").arg(i));
      table.commit();
    }
    // Record 3 of 5 makes the scopes tell apart: from the current record gives C3 to C5, current
    // only gives C3, from the start gives C1 onwards.
    table.go(3);
    engine.Title = QStringLiteral("구직카드");
    engine.ReportKey = QStringLiteral("TSTPRT#C1");
    engine.Table = &table;
    engine.ScopeChoosable = true;
    engine.OnStart = [this] { ++starts; };
    engine.OnCard = [this] {
      const QString code = table.text(QStringLiteral("CODE")).trimmed();
      cards << code;
      engine.PrtOn->PrintLine(engine.PrtOn->CurrentRow() + 1, 1, QStringLiteral("카드 ") + code);
    };
  }

  // Runs a preview of scope with copies and gives the preview's lines.
  QStringList preview(const QString& scope, int copies) {
    ReportJobChoice job{QStringLiteral("SCR")};
    job.scope = scope;
    job.copies = copies;
    jobs.queue(job);
    engine.Run();
    EXPECT_EQ(jobs.handed().size(), 1);
    // A missing handover has already failed the check above; the empty list only keeps last() from
    // being called on an empty container.
    return jobs.handed().isEmpty() ? QStringList() : reportEngineCardSlotOnes(jobs.handed().last().bytes);
  }

  dbf::Table table;
  TxDBReport2 engine;
  QStringList cards;
  int starts = 0;
  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
};

TEST_F(CardReportTest, FromCurrentPrintsEachCardOnItsOwnPageInEveryCopy) {
  const QStringList lines = preview(QStringLiteral("현재이하"), 2);
  EXPECT_EQ(cards, (QStringList{"C3", "C4", "C5", "C3", "C4", "C5"}));
  EXPECT_EQ(lines,
            (QStringList{".TopPage", "카드 C3", ".NewPage", "카드 C4", ".NewPage", "카드 C5", ".NewPage",
                         "카드 C3", ".NewPage", "카드 C4", ".NewPage", "카드 C5", ".EndPage"}));
  // Three cards in two copies make 3 x 2 = 6 pages, hence five .NewPage markers between .TopPage
  // and .EndPage.
  EXPECT_EQ(jobs.handed()[0].pageCount, 6);
}

TEST_F(CardReportTest, CurrentOnlyPrintsOneCardPerCopy) {
  const QStringList lines = preview(QStringLiteral("현재위치"), 2);
  EXPECT_EQ(cards, (QStringList{"C3", "C3"}));
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(lines, (QStringList{".TopPage", "카드 C3", ".NewPage", "카드 C3", ".EndPage"}));
}

TEST_F(CardReportTest, FilteredRecordsTakeNoPage) {
  engine.OnFilter = [this] { return table.text(QStringLiteral("CODE")).trimmed() != QStringLiteral("C2"); };
  const QStringList lines = preview(QStringLiteral("처음부터"), 1);
  EXPECT_EQ(cards, (QStringList{"C1", "C3", "C4", "C5"}));
  EXPECT_EQ(starts, 5);  // the start band runs before the filter asks
  // Four cards need three breaks; a page for the rejected C2 would add a fourth.
  EXPECT_EQ(lines.count(QStringLiteral(".NewPage")), 3);
}

TEST_F(CardReportTest, SpreadsheetIsNotOfferedAndPrintsNothing) {
  jobs.queue(ReportJobChoice{QStringLiteral("EXC")});
  engine.Run();
  EXPECT_TRUE(cards.isEmpty());
  EXPECT_TRUE(jobs.handed().isEmpty());
}

TEST_F(CardReportTest, BoldOnAnImpactPrinterPrintsInABoldFaceWithoutControlCharacters) {
  // Each pass expects C3 again, so a run has to leave the table on record 3. Bold needs both the
  // job's request and a matching printer name: "adp 240" counts in lower case, "Laser 5" gets no
  // bold face although the job asks, and "ADP 240" stays plain without the request.
  for (const auto& [printerName, bold, expectBold] :
       {std::tuple{"Office WTP-2000", true, true}, std::tuple{"adp 240", true, true},
        std::tuple{"Laser 5", true, false}, std::tuple{"ADP 240", false, false}}) {
    RecordingCanvas canvas;
    ReportJobChoice job{QStringLiteral("PRT")};
    job.scope = QStringLiteral("현재위치");
    job.bold = bold;
    job.printerName = QString::fromLatin1(printerName);
    job.printer = &canvas;
    jobs.queue(job);
    engine.Run();
    ASSERT_EQ(canvas.drawn.size(), 1) << printerName;
    // Equality with the bare text shows that no control characters were put around it.
    EXPECT_EQ(canvas.drawn[0].text, QStringLiteral("카드 C3")) << printerName;
    EXPECT_EQ(canvas.drawn[0].font.bold, expectBold) << printerName;
  }
}

TEST_F(CardReportTest, PrinterThatCannotBeginDrawsNoCard) {
  RecordingCanvas canvas;
  canvas.canBegin = false;
  ReportJobChoice job{QStringLiteral("PRT")};
  job.printer = &canvas;
  jobs.queue(job);
  // The failure has to come before the first card callback, so neither the card list nor the
  // canvas may hold anything.
  EXPECT_EQ(failureOf([&] { engine.Run(); }), Failure::Kind::IoError);
  EXPECT_TRUE(cards.isEmpty());
  EXPECT_TRUE(canvas.drawn.isEmpty());
}

// The system's own print-job dialog, answered through its scripted seam.
TEST_F(CardReportTest, RunsThroughThePrintJobDialog) {
  jobs.useSystemSetup();
  ScriptedPageSetup dialog;
  PageSetupChoice choice;
  choice.Target = QStringLiteral("SCR");
  choice.Scope = QStringLiteral("현재위치");
  dialog.queue(choice);
  engine.Run();
  EXPECT_EQ(dialog.shown().size(), 1);
  EXPECT_EQ(cards, QStringList{"C3"});
  ASSERT_EQ(jobs.handed().size(), 1);
  EXPECT_EQ(reportEngineCardSlotOnes(jobs.handed()[0].bytes), (QStringList{".TopPage", "카드 C3", ".EndPage"}));
}

}  // namespace
