/*
 * Prints a small two-page report to a PDF file and judges the result with outside tools: pdftotext
 * shows whether the columns line up, and pdftoppm makes a picture in which dark pixels are
 * counted. The fixture points the PDF printer at a file in the test's folder. The report object is
 * used in a fixed order: Setup chooses the target, OpenTarget starts the job, lines and page
 * breaks follow, and CloseTarget ends it before the file is read.
 */
#include "foundation/print/line_printer.h"
#include "foundation/print/page_setup_dialog.h"

#include "tests/support/program_folder_fixture.h"

#include "platform/print/print_canvas.h"
#include "platform/print/printer.h"
#include "tests/support/run_program.h"

#include <QImage>

namespace {

class LinePrinterPdfTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // Comes after the base SetUp because the path is built from root().
    usePdfPrinter(pdf());
  }
  void TearDown() override {
    usePdfPrinter(QString());
    ProgramFolderTest::TearDown();
  }
  QString pdf() const { return root() + QStringLiteral("/report.pdf"); }
};

// A list report printed through the print-job dialog to the PDF printer:
// columns with Hangul in them line up, coded pieces print, pages break.
TEST_F(LinePrinterPdfTest, ListReportOnThePrinterLinesUpItsColumns) {
  TxPrtOn prt;
  prt.ScopeMode = QStringLiteral("ALL");
  prt.ScopeChoosable = true;
  {
    // The scripted answer is needed only while Setup runs, so it lives in this block and is gone
    // before printing starts.
    ScriptedPageSetup script;
    script.queue({QStringLiteral("PRT"), {}, {}, 0, false});
    prt.Setup(QStringLiteral("SLPRT#04"));
  }
  ASSERT_EQ(prt.Target, QStringLiteral("PRT"));
  ASSERT_NE(prt.Printer, nullptr);
  prt.OpenTarget(QStringLiteral("구직자 명단"), QString());
  EXPECT_EQ(prt.Printer->title(), QStringLiteral("구직자 명단"));
  const QStringList lines = {
      QStringLiteral("#F14 구직자 명단#L"),
      QString(),  // the 14-point title takes two 8-LPI rows
      QStringLiteral("번호  성명      나이  주소"),
      QStringLiteral("0001  홍길동    30    서울시 중구"),
      QStringLiteral("0002  Kim Lee   41    Busan"),
      QStringLiteral("0003  남궁민수  27    대전시"),
  };
  // At 8 lines an inch a row is 9 points high, so the 14-point title reaches into row 2, which the
  // empty second line leaves free. Each line goes one row below the current one.
  for (const QString& line : lines)
    prt.PrintLine(prt.CurrentRow() + 1, 1, line);
  prt.NewPage();
  // Rows count from 1 again after a page break.
  prt.PrintLine(1, 1, QStringLiteral("둘째 쪽"));
  prt.CloseTarget();

  // The default face is 7 points: a cell of 3.5 points, a Hangul letter two.
  const QString text = programOutput(QStringLiteral("pdftotext"),
                           {QStringLiteral("-layout"), QStringLiteral("-fixed"), QStringLiteral("3.5"),
                            pdf(), QStringLiteral("-")});
  // pdftotext ends each page with a form feed, so two pages give a further piece after the last
  // one; hence at least 2, not exactly 2.
  const QStringList pages = text.split(u'\f');
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("구직자")));  // 14 points: wider than the grid
  EXPECT_TRUE(pages[1].contains(QStringLiteral("둘째")));
  // Gives the position of the text in the first line of page 1 that contains it, or -1 when no
  // line does.
  const auto column = [&](const QString& needle) {
    for (const QString& l : pages[0].split(u'\n'))
      if (l.contains(needle))
        return l.indexOf(needle);
    return qsizetype(-1);
  };
  // Makes sure the heading was found: if it were missing, an age that was missing too would
  // compare equal at -1.
  EXPECT_GT(column(QStringLiteral("나이")), 0);
  for (const char* age : {"30", "41", "27"})
    EXPECT_EQ(column(QString::fromLatin1(age)), column(QStringLiteral("나이"))) << age;
  for (const char* address : {"서울시", "Busan", "대전시"})
    EXPECT_EQ(column(QString::fromUtf8(address)), column(QStringLiteral("주소"))) << address;

  // Page 1 as a picture: text in its upper part, white at the bottom.
  const QString png = root() + QStringLiteral("/page");
  // With -singlefile no page number is added to the name, so the picture is page.png.
  programOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                   QStringLiteral("1"), QStringLiteral("-singlefile"), pdf(), png});
  const QImage page(png + QStringLiteral(".png"));
  ASSERT_FALSE(page.isNull());
  // Counts pixels darker than mid-grey from row top up to, but not including, row bottom.
  const auto darkIn = [&](int top, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < page.width(); ++x)
        dark += qGray(page.pixel(x, y)) < 128;
    return dark;
  };
  // The limit of 200 asks for real text rather than a few stray pixels. The few lines end well
  // above the middle, so the lower half must have no dark pixel.
  EXPECT_GT(darkIn(0, page.height() / 4), 200);
  EXPECT_EQ(darkIn(page.height() / 2, page.height()), 0);
  // Copies are kept only when the variable names a folder. QFile::copy does not overwrite, so an
  // older sample there stays as it is.
  const QString keep = qEnvironmentVariable("PLACEON_PRINT_SAMPLE_DIR");
  if (!keep.isEmpty()) {
    QFile::copy(pdf(), keep + QStringLiteral("/line_printer_sample.pdf"));
    QFile::copy(png + QStringLiteral(".png"), keep + QStringLiteral("/line_printer_sample_page1.png"));
  }
}

}  // namespace
