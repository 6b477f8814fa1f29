// The label settings file, and the rows the print commands put on sheets,
// drawn on a recording printer.
#include "messaging/labels/label_row_reader.h"
#include "messaging/labels/label_settings.h"
#include "messaging/labels/label_sheet.h"
#include "messaging/labels/label_walk.h"

#include "tests/messaging/labels/label_fixture.h"
#include "tests/support/recording_canvas.h"

#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <gtest/gtest.h>

namespace {

// Checks that the label settings survive being written and read, and that the print commands' row
// walks put the right labels on the right pages. Settings tests write to a program folder of their
// own and compare papers key by key. Walk tests pass the table through a row reader and a walk
// function into a LabelSheet, which draws on a recording canvas instead of a printer. Each walk is
// followed by finish() before the canvas is examined. The table's row and filter are then checked,
// since callers rely on getting them back.
QStringList storedValues(const TPaperData& paper) {
  QStringList values;
  // A key's value() gives write access to the paper, as the test below uses it, so a const paper
  // has to be copied first.
  TPaperData copy = paper;
  for (const PaperKey& key : paperKeys()) values << key.value(copy);
  return values;
}

using LabelSettingsTest = ProgramFolderTest;

TEST_F(LabelSettingsTest, EveryPaperComesBackAsWritten) {
  QList<TPaperData> papers = readPapers();  // no file: the defaults
  ASSERT_EQ(papers.size(), kPaperCount);
  for (int i = 0; i < kPaperCount; ++i) EXPECT_EQ(storedValues(papers[i]), storedValues(builtInPapers()[i]));

  // Gives every key of every paper a text of its own, made of the key and the paper's number, so a
  // value that lands under a wrong key or paper cannot go unnoticed.
  for (int i = 0; i < kPaperCount; ++i)
    for (const PaperKey& key : paperKeys())
      key.value(papers[i]) = QStringLiteral("%1-%2").arg(QString::fromLatin1(key.key)).arg(i + 1);
  papers[0].TOIS = QStringLiteral(" 귀하");  // a leading blank survives
  papers[21].FROMIS = QStringLiteral("\"보냄\"");  // so do quotes of the user's
  papers[11].T[3].name = QStringLiteral("나눔고딕코딩");
  writePapers(papers);
  const QList<TPaperData> back = readPapers();
  ASSERT_EQ(back.size(), kPaperCount);
  for (int i = 0; i < kPaperCount; ++i) {
    EXPECT_EQ(storedValues(back[i]), storedValues(papers[i])) << papers[i].Code.toStdString();
    // The code is the section's name in the file, not one of the stored values, so it is compared
    // with the built-in paper separately.
    EXPECT_EQ(back[i].Code, builtInPapers()[i].Code);
  }
  // The raw text is checked too, because a reader and a writer with the same mistake would still
  // agree with each other.
  const QString text = cp949::decode(bytesOf(labelSettingsFile()));
  EXPECT_TRUE(text.startsWith(QStringLiteral("[L25]\r\nFONTNAMET1=FONTNAMET1-1\r\n"))) << text.left(80).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\r\n[TIN]\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("TOIS=\" 귀하\"\r\n")));
}

TEST_F(LabelSettingsTest, PaperNumberSenderAndPrinter) {
  EXPECT_EQ(readPaperNo(), 1);
  writePaperNo(22);
  EXPECT_EQ(readPaperNo(), 22);
  for (const char* stored : {"30", "0", "-1", "abc"}) {
    // Each pass replaces the file's content, so after the loop it holds no sender and no printer
    // and the defaults are read below.
    writeFile(labelSettingsFile(), QStringLiteral("[set]\r\npaperno=%1\r\n").arg(QString::fromLatin1(stored)));
    EXPECT_EQ(readPaperNo(), 1) << stored;  // keys in any letter case; out of range: paper 1
  }

  const LabelSender none = readLabelSender();
  EXPECT_EQ(none.UserAddr1, QStringLiteral("_"));
  EXPECT_EQ(none.UserTele, QStringLiteral("02-xxx-xxxx"));
  writeLabelSender({QStringLiteral("서울시 중구"), QStringLiteral("세종대로 110"), QStringLiteral("(주)펠노르"),
                    QStringLiteral("04524"), QStringLiteral("02-123-4567")});
  EXPECT_EQ(readLabelSender().UserAddr3, QStringLiteral("(주)펠노르"));
  EXPECT_TRUE(cp949::decode(bytesOf(labelSettingsFile())).contains(QStringLiteral("[DMINFO]\r\nUserAddr1=서울시 중구\r\n")));

  const LabelPrinterChoice fresh = readLabelPrinterChoice();
  EXPECT_EQ(fresh.Orientation, 1);
  EXPECT_EQ(fresh.PrinterIndex, -1);
  // Orientation 0 stands for landscape and the default 1 for portrait.
  writeLabelPrinterChoice({0, 2, QStringLiteral("사무실")});
  const LabelPrinterChoice back = readLabelPrinterChoice();
  EXPECT_TRUE(back.landscape());
  EXPECT_EQ(back.PrinterIndex, 2);
  EXPECT_EQ(back.PrinterName, QStringLiteral("사무실"));
}

class LabelWalkTest : public LabelTableTest {
 protected:
  TPaperData paper1 = builtInPapers()[0];  // 2 x 5
  // Members are initialised in the order of their declaration, so paper1 has to stay above this
  // one. The page is letter size at 600 dots per inch.
  LabelGeometry geometry = computeLabelGeometry(paper1, measureLabelPage(4800, 6600, 600, 600));
  RecordingCanvas canvas;

  // The name lines drawn, page by page ("1:성명04" ...).
  QStringList namesDrawn() const {
    // A name line is known by the default appellation at its end. Its first word is the name only
    // because request() asks for no title or information field, which would stand in front.
    QStringList names;
    for (const RecordingCanvas::Drawn& d : canvas.drawn)
      if (d.text.endsWith(QStringLiteral("귀하"))) names << QStringLiteral("%1:%2").arg(d.page).arg(d.text.section(u' ', 0, 0));
    return names;
  }
};

TEST_F(LabelWalkTest, CurrentRowFillsOneSheet) {
  // Choice \"3\" with a two-address request makes each pass over the row give two labels, so ten
  // cells hold five of each, in turn.
  addRows(3, [](int n, AddressRow& row) { row.choice = n == 2 ? QStringLiteral("0") : QStringLiteral("3"); });
  {
    const LabelRowReader reader(request(true));
    LabelSheet sheet(canvas, paper1, geometry, {});
    EXPECT_EQ(addCurrentRowSheet(table, reader, paper1, sheet), 10);
    sheet.finish();
  }
  EXPECT_EQ(canvas.title(), QStringLiteral("DM"));
  EXPECT_EQ(canvas.page, 1);
  QStringList firstLines;
  for (const RecordingCanvas::Drawn& d : canvas.drawn)
    if (d.text.startsWith(QStringLiteral("서울시"))) firstLines << d.text;
  ASSERT_EQ(firstLines.size(), 10);  // both addresses, in turn
  EXPECT_EQ(firstLines[0], QStringLiteral("서울시 중구 1번지"));
  EXPECT_EQ(firstLines[1], QStringLiteral("서울시 강남구 1번지"));
  // Cells with an odd index carry the second address, so the sheet ends with it.
  EXPECT_EQ(firstLines[9], QStringLiteral("서울시 강남구 1번지"));

  // A row the user excluded gives no sheet, and no print job begins.
  RecordingCanvas untouched;
  // Moves on to row 2, whose choice \"0\" gives no label.
  table.skip();
  const LabelRowReader reader(request(false));
  {
    LabelSheet sheet(untouched, paper1, geometry, {});
    EXPECT_EQ(addCurrentRowSheet(table, reader, paper1, sheet), 0);
    sheet.finish();
  }
  // Page 0 shows that the job is begun by the first label, not by making or finishing the sheet.
  EXPECT_EQ(untouched.page, 0);
  EXPECT_TRUE(untouched.drawn.isEmpty());
}

TEST_F(LabelWalkTest, RowsBelowStopWithTheFilledCellsDrawn) {
  addRows(25, [](int n, AddressRow& row) {
    if (n == 6 || n == 9) row.choice = QStringLiteral("0");
  });
  table.go(4);
  const LabelRowReader reader(request());
  // Counts the questions: the walk asks before each row, so the 16th question is the first
  // answered with yes and 15 rows have been read.
  int asked = 0;
  QList<int> pagesStarted;
  {
    LabelSheet sheet(canvas, paper1, geometry, {});
    sheet.setPageStarting([&](int page) { pagesStarted << page; });
    // The stop is pressed while the 16th row waits: 15 rows read.
    EXPECT_EQ(addRowsFromCurrent(table, reader, paper1, sheet, [&] { return ++asked > 15; }), 15);
    sheet.finish();
  }
  EXPECT_EQ(table.recNo(), 4);  // back on the caller's row
  EXPECT_EQ(pagesStarted, QList<int>({1, 2}));
  const QStringList names = namesDrawn();
  // The walk's result counts rows read, excluded ones included, whereas this counts labels: 15
  // rows less two are 13. Ten of them fill page 1, up to row 15, and three go on page 2.
  ASSERT_EQ(names.size(), 13);  // rows 4 to 18 without 6 and 9
  EXPECT_EQ(names.first(), QStringLiteral("1:성명04"));
  EXPECT_EQ(names[2], QStringLiteral("1:성명07"));
  EXPECT_EQ(names[9], QStringLiteral("1:성명15"));
  EXPECT_EQ(names[10], QStringLiteral("2:성명16"));
  EXPECT_EQ(names.last(), QStringLiteral("2:성명18"));

  // To the end: 20 labels fill exactly two pages, and no third one starts.
  RecordingCanvas all;
  {
    LabelSheet sheet(all, paper1, geometry, {});
    // The first walk put the table back on row 4, so this one starts there without another go(4).
    // Rows 4 to 25 are 22, and without 6 and 9 they give 20 labels.
    EXPECT_EQ(addRowsFromCurrent(table, reader, paper1, sheet, [] { return false; }), 22);
    sheet.finish();
    EXPECT_EQ(sheet.labels(), 20);
  }
  EXPECT_EQ(all.page, 2);
  EXPECT_FALSE(all.jobActive());
}

TEST_F(LabelWalkTest, MarkedRowsWithinTheCallersFilterThenBack) {
  addRows(8, [](int n, AddressRow& row) {
    if (n % 2 == 0) row.mark = QStringLiteral("0412");
    if (n == 4) row.choice = QStringLiteral("0");
  });
  table.setFilter(QStringLiteral("CODE <> \"0006\""));
  table.go(5);
  const LabelRowReader reader(request());
  {
    // Joins the mark filter to the caller's own and goes to the first row that passes both,
    // although the cursor stood on row 5. Leaving the block restores filter and row.
    MarkedRowsView marked(table, request().MarkFilter);
    ASSERT_FALSE(marked.empty());
    EXPECT_EQ(table.recNo(), 2);
    LabelSheet sheet(canvas, paper1, geometry, {});
    // The empty last argument means there is no stop question, so the walk runs to the end.
    addRowsFromCurrent(table, reader, paper1, sheet, {});
    sheet.finish();
  }
  EXPECT_EQ(namesDrawn(), QStringList({"1:성명02", "1:성명08"}));  // 4 excluded, 6 outside the filter
  EXPECT_EQ(table.filter(), QStringLiteral("CODE <> \"0006\""));
  EXPECT_EQ(table.recNo(), 5);

  {
    // A view that finds nothing has moved the table as well and has to restore it just the same.
    const MarkedRowsView none(table, request(false, QStringLiteral("9999")).MarkFilter);
    EXPECT_TRUE(none.empty());
  }
  EXPECT_EQ(table.recNo(), 5);
  EXPECT_EQ(table.filter(), QStringLiteral("CODE <> \"0006\""));

  // A mark filter the engine rejects leaves the table as it was.
  EXPECT_THROW(MarkedRowsView(table, QStringLiteral("SLM99 = ")), Failure);
  EXPECT_EQ(table.filter(), QStringLiteral("CODE <> \"0006\""));
  EXPECT_EQ(table.recNo(), 5);
}

TEST_F(LabelWalkTest, RequestNamingAFieldTheTableLacks) {
  LabelRequest r = request();
  // The fixture's table has no such column. The reader looks up its fields when it is built, so
  // the failure comes before any row is read.
  r.WorkComp = QStringLiteral("SLM01");
  try {
    LabelRowReader reader(r);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    // Kind and text are both checked: the text must name the field so that the user can tell which
    // one is absent.
    EXPECT_EQ(failure.kind(), Failure::Kind::NotFound);
    EXPECT_TRUE(failure.text().contains(QStringLiteral("SLM01")));
  }
}

}  // namespace
