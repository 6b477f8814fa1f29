/*
 * Checks how one line of report text comes out for each value of Target: PRT draws pieces on a
 * canvas, SCR and EXC write records to a work file, and TXT writes a CP949 text file. Each test
 * opens the target first, sends lines, and for the file targets calls CloseTarget before it reads
 * the result back. The page grid is set by hand in the fixture, so Setup takes no part here. Row,
 * page number and the canvas font are state carried from one call to the next, which is why
 * several checks depend on the order of the calls.
 */
#include "foundation/print/line_printer.h"

#include "tests/support/failure_kind.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/recording_canvas.h"

#include "platform/failure.h"

namespace {

// A line printer on an 8.5 by 11 inch page at 600 dpi, LPI 8 and CPI 12:
// 88 lines of 102 cells.
class LinePrinterTest : public ProgramFolderTest {
 protected:
  // One cell comes to 5100 / 102 = 50 pixels wide and 6600 / 88 = 75 high, the figures behind the
  // expected positions below. UsableLines is 88 - 3: only the bottom margin is taken off, since
  // the top margin already moves row 1 down in RowToY.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    prt.PageHeightPx = 6600;
    prt.PageWidthPx = 5100;
    prt.LinesPerPage = 88;
    prt.CharsPerLine = 102;
    prt.TopMargin = 2;
    prt.LeftMargin = 2;
    prt.BottomMargin = 3;
    prt.UsableLines = 85;
    prt.Printer = &canvas;
  }

  void open(const QString& target) {
    prt.Target = target;
    prt.TextFileName = root() + QStringLiteral("/out.txt");
    prt.OpenTarget(QStringLiteral("명단"), workFile());
  }
  QString workFile() const { return root() + QStringLiteral("/work.txt"); }

  // Takes only the first slot of each record, which is where a plain line is stored; the other
  // slots are ignored.
  QStringList workLines() {
    ReportWorkFileReader reader;
    reader.open(workFile());
    QStringList lines;
    for (qint64 i = 0; i < reader.recordCount(); ++i)
      lines << reader.record(i)[0];
    return lines;
  }

  // Declared before prt, which points to it, so it is destroyed after prt.
  RecordingCanvas canvas;
  TxPrtOn prt;
};

TEST_F(LinePrinterTest, CellsMapToPixelsThroughMarginsAndFineOffsets) {
  EXPECT_EQ(prt.RowToY(1), 150);   // trunc((2 + 1 - 1) / 88 * 6600)
  EXPECT_EQ(prt.ColToX(1), 100);   // trunc((2 + 1 - 1) / 102 * 5100)
  // (2 + 11 - 1) cells of 50 pixels.
  EXPECT_EQ(prt.ColToX(11), 600);
  prt.TopFine = 7;
  prt.LeftFine = -3;
  // The fine offsets are whole pixels added after the cell has been converted: column 11 gives 600
  // - 3 = 597.
  open(QStringLiteral("PRT"));
  prt.PrintLine(3, 11, QStringLiteral("홍길동"));
  // The vertical offset comes before the horizontal one: 10 goes to y (307 + 10) and 20 to x (597
  // + 20).
  prt.PrintLineAt(3, 11, QStringLiteral("x"), 10, 20);
  // Here the offsets are in lines and cells, in the same vertical-first order. Half a line is 37.5
  // pixels, cut to 37.
  prt.PrintLineAtScaled(3, 11, QStringLiteral("y"), 0.5, 1.5);
  ASSERT_EQ(canvas.drawn.size(), 3);
  EXPECT_EQ(canvas.drawn[0].x, 597);
  EXPECT_EQ(canvas.drawn[0].y, 307);   // trunc(4 / 88 * 6600) + 7
  EXPECT_EQ(canvas.drawn[1].x, 617);
  EXPECT_EQ(canvas.drawn[1].y, 317);
  EXPECT_EQ(canvas.drawn[2].x, 597 + 75);  // trunc(5100 * 1.5 / 102)
  EXPECT_EQ(canvas.drawn[2].y, 307 + 37);  // trunc(6600 * 0.5 / 88)
}

TEST_F(LinePrinterTest, RowPastUsableLinesBreaksThePageAndPrintsAtRowZero) {
  open(QStringLiteral("PRT"));
  // Row 85 equals UsableLines and still belongs to the page; the break comes only with a greater
  // row.
  prt.PrintLine(85, 1, QStringLiteral("last"));
  EXPECT_EQ(prt.CurrentRow(), 85);
  EXPECT_EQ(prt.PageNo, 1);
  // The row asked for is dropped at the break: the text lands at row 0, y = (2 + 0 - 1) * 75 = 75,
  // not at row 86.
  prt.PrintLine(86, 1, QStringLiteral("next"));
  EXPECT_EQ(prt.CurrentRow(), 0);
  EXPECT_EQ(prt.PageNo, 2);
  EXPECT_EQ(canvas.drawn.last().page, 2);
  EXPECT_EQ(canvas.drawn.last().y, prt.RowToY(0));

  // With automatic breaks off, row 90 is kept as given although it is past 85, and the page number
  // stays at 2.
  prt.NoAutoBreak = true;
  prt.PrintLine(90, 1, QStringLiteral("card"));
  EXPECT_EQ(prt.PageNo, 2);
  EXPECT_EQ(prt.CurrentRow(), 90);
}

TEST_F(LinePrinterTest, InlineCodeRecognition) {
  struct Case {
    const char* text;
    bool hasCodes;
    char kind;
    // Null where BlankCodes is not checked. Otherwise each code is replaced by as many blanks as
    // it has characters, so "#F20" becomes four and "#L" two, and the columns after it stay in
    // place.
    const char* blanked;
  };
  // CodeKind is looser than HasCodes: the size that is not two digits still reports F, though the
  // text does not count as coded. With a B and a W in one text, W is reported.
  const Case cases[] = {
      {"#F20 현금영수증(소득공제)#L", true, 'F', "     현금영수증(소득공제)  "},
      {"SLPRT#L1.TXT", false, 0, nullptr},
      {"a #B12굵게#L b #W09밑줄#L", true, 'W', "a     굵게   b     밑줄  "},
      {"#JOC번호#L", true, 'J', "    번호  "},
      {"#F1x잘못#L", false, 'F', nullptr},   // size is not two digits
      {"#X12모름#L", false, 0, nullptr},     // no such kind: printed as it is
      {"#F12 닫지 않음", false, 0, nullptr},
      {"SLPRT#F1 #L", false, 0, nullptr},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TxPrtOn::HasCodes(text), c.hasCodes);
    // A kind of 0 in the table stands for the null QChar.
    EXPECT_EQ(TxPrtOn::CodeKind(text), c.kind ? QChar(c.kind) : QChar());
    if (c.blanked) {
      EXPECT_EQ(TxPrtOn::BlankCodes(text), QString::fromUtf8(c.blanked));
    }
  }
}

TEST_F(LinePrinterTest, CodedPiecesChangeTheFontAndAdvanceByTheirBytes) {
  prt.Bold = true;
  canvas.setFont(PrintFont{QStringLiteral("굴림체"), 7, true});
  open(QStringLiteral("PRT"));
  // Codes take no cells when drawn, unlike in the blanked text. The pieces are 5, 5, 4 and 2 CP949
  // bytes long, a Hangul letter counting two, so they start 0, 5, 10, 14 and 16 cells from x0.
  prt.PrintLine(1, 1, QStringLiteral("합계 #F20 현금#L 원 #JOC12#L끝"));
  ASSERT_EQ(canvas.drawn.size(), 5);
  const int cell = 50;  // 5100 / 102
  const int x0 = prt.ColToX(1);
  EXPECT_EQ(canvas.drawn[0].text, QStringLiteral("합계 "));
  EXPECT_EQ(canvas.drawn[1].text, QStringLiteral(" 현금"));
  EXPECT_EQ(canvas.drawn[1].x, x0 + 5 * cell);
  EXPECT_EQ(canvas.drawn[1].font.pointSize, 20);
  EXPECT_TRUE(canvas.drawn[1].font.bold);  // F keeps the style it finds
  EXPECT_EQ(canvas.drawn[2].text, QStringLiteral(" 원 "));
  EXPECT_EQ(canvas.drawn[2].x, x0 + 10 * cell);
  EXPECT_EQ(canvas.drawn[2].font, (PrintFont{QStringLiteral("굴림체"), 7, true}));
  EXPECT_EQ(canvas.drawn[3].font, (PrintFont{QStringLiteral("OCR-Bold"), 12, true, true}));
  EXPECT_EQ(canvas.drawn[3].x, x0 + 14 * cell);
  EXPECT_EQ(canvas.drawn[4].text, QStringLiteral("끝"));
  EXPECT_EQ(canvas.drawn[4].x, x0 + 16 * cell);
  // The font set before the call is back in place, so a coded line does not affect the next one.
  EXPECT_EQ(canvas.font(), (PrintFont{QStringLiteral("굴림체"), 7, true}));

  canvas.drawn.clear();
  // PrintLineAt does not look for codes; the text is drawn in one piece with its marks showing.
  prt.PrintLineAt(2, 1, QStringLiteral("#F20 그대로#L"), 0, 0);
  ASSERT_EQ(canvas.drawn.size(), 1);
  EXPECT_EQ(canvas.drawn[0].text, QStringLiteral("#F20 그대로#L"));
}

TEST_F(LinePrinterTest, PreviewTargetWritesLinesInCallOrderWithMarkers) {
  open(QStringLiteral("SCR"));
  // Row and column are ignored for this target: row 5 is stored ahead of row 1, and column 10 adds
  // no indent. The five leading blanks are the blanked "#F20" plus the blank already in the text.
  prt.PrintLine(5, 10, QStringLiteral("#F20 제목#L"));
  // One slot holds 250 bytes, so the last 50 are dropped.
  prt.PrintLine(1, 1, QString(300, u'x'));
  prt.NewPage();
  prt.PrintLineAt(1, 1, QStringLiteral("#B09raw#L"), 0, 0);
  prt.CloseTarget();
  EXPECT_EQ(workLines(), QStringList({".TopPage", "     제목  ", QString(250, u'x'), ".NewPage",
                                      "#B09raw#L", ".EndPage"}));
}

TEST_F(LinePrinterTest, TextTargetWritesCp949LinesWithCodesBlanked) {
  open(QStringLiteral("TXT"));
  prt.PrintLine(1, 1, QStringLiteral("#F12 이름#L  나이"));
  // A new page leaves no trace in a text file; the two lines simply follow each other.
  prt.NewPage();
  prt.PrintLine(1, 1, QStringLiteral("끝"));
  prt.CloseTarget();
  EXPECT_EQ(bytesOf(prt.TextFileName),
            cp949::encode(QStringLiteral("     이름    나이\r\n끝\r\n")));
}

TEST_F(LinePrinterTest, ExcelRowsCarryCaptionsOnceAndSplitIntoSlots) {
  open(QStringLiteral("EXC"));
  // Only .NAME and .TEL reach the file. .SEQ, the token with an underscore and the empty token
  // lose both caption and value. .TEL has no caption and adds no caption cell, so the caption row
  // is shorter than the rows below it.
  const QList<ExcelRowEntry> entries = {{QStringLiteral(".NAME"), QStringLiteral("홍길동"), QStringLiteral("성명")},
                                        {QStringLiteral(".SEQ"), QStringLiteral("1"), QStringLiteral("순번")},
                                        {QStringLiteral(".A_B"), QStringLiteral("x"), QStringLiteral("숨김")},
                                        {QStringLiteral(".TEL"), QStringLiteral("02-1234"), QString()},
                                        {QString(), QStringLiteral("y"), QStringLiteral("빈토큰")}};
  prt.ExcelRow(entries);
  prt.ExcelRow(entries);
  QList<ExcelRowEntry> wide;
  for (int i = 0; i < 11; ++i)
    wide << ExcelRowEntry{QStringLiteral(".F%1").arg(i), QString(130, QChar(u'a' + i)), QString()};
  prt.ExcelRow(wide);
  prt.ExcelRow({{QStringLiteral(".LONG"), QString(300, u'z'), QString()}});
  prt.CloseTarget();

  ReportWorkFileReader reader;
  reader.open(workFile());
  // One caption row, two equal rows, the wide row and the long row. The second call adds no
  // captions, and this target writes no page markers.
  ASSERT_EQ(reader.recordCount(), 5);
  EXPECT_EQ(reader.rowText(0), QStringLiteral("성명||"));
  EXPECT_EQ(reader.rowText(1), QStringLiteral("홍길동||02-1234||"));
  // Two 132-byte cells pass 249 bytes, so each cell takes a slot; the tenth
  // and eleventh overwrite the ninth.
  const WorkRecord row = reader.record(3);
  EXPECT_EQ(row[0], QString(130, u'a') + QStringLiteral("||"));
  EXPECT_EQ(row[7], QString(130, u'h') + QStringLiteral("||"));
  EXPECT_EQ(row[8], QString(130, u'k') + QStringLiteral("||"));
  // A single cell longer than a slot: an empty first slot, then its first 250.
  const WorkRecord longRow = reader.record(4);
  EXPECT_EQ(longRow[0], QString());
  EXPECT_EQ(longRow[1], QString(250, u'z'));

  prt.Target = QStringLiteral("SCR");
  prt.ExcelRow(entries);  // other targets: nothing
}

TEST_F(LinePrinterTest, PrinterThatCannotStartStopsTheRunBeforeAnyDrawing) {
  prt.Target = QStringLiteral("PRT");
  canvas.refuseJob = true;
  try {
    prt.OpenTarget(QStringLiteral("명단"), workFile());
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.text(), QStringLiteral("프린터를 사용할 수 없습니다"));
  }
  // After the refused start nothing is open, so printing fails as well instead of being silently
  // ignored.
  EXPECT_EQ(failureOf([&] { prt.PrintLine(1, 1, QStringLiteral("x")); }), Failure::Kind::IoError);
  EXPECT_TRUE(canvas.drawn.isEmpty());

  prt.Printer = nullptr;  // no printer installed at all
  EXPECT_EQ(failureOf([&] { prt.OpenTarget(QStringLiteral("명단"), workFile()); }),
            Failure::Kind::IoError);
}

}  // namespace
