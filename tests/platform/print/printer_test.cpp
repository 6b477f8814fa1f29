/*
 * Prints through a PDF printer that stands in for real ones and checks selection, page size and
 * text placement. The fixture points printing at a file in its own temporary folder before a test
 * creates its Printer. The column test runs a whole job, from beginJob to endJob, then turns the
 * finished file back into text with pdftotext.
 */
#include "platform/print/printer.h"

#include "tests/support/run_program.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    usePdfPrinter(pdf());
  }
  // The setting outlives the Printer objects, so without this, later tests in the process would
  // inherit a path in a deleted folder.
  void TearDown() override { usePdfPrinter(QString()); }
  QString pdf() const { return m_dir.filePath(QStringLiteral("job.pdf")); }

 private:
  QTemporaryDir m_dir;
};

TEST_F(PrinterTest, PdfPrinterIsTheOnlyPrinterWhileInUse) {
  EXPECT_EQ(printerNames(), QStringList({QStringLiteral("PDF")}));
  Printer printer;
  EXPECT_EQ(printer.select(5), -1);  // beyond the list: the default
  EXPECT_EQ(printer.select(0), 0);
  EXPECT_EQ(printer.name(), QStringLiteral("PDF"));
  EXPECT_GE(printer.dpiY(), 600);
  const int portraitHeight = printer.pageHeightPx();
  printer.setLandscape(true);
  EXPECT_LT(printer.pageHeightPx(), portraitHeight);
  EXPECT_GT(printer.pageWidthPx(), printer.pageHeightPx());
}

TEST_F(PrinterTest, SeveralPdfPrintersStandInForAnOfficesPrinters) {
  usePdfPrinter(pdf(), {QStringLiteral("사무실"), QStringLiteral("창고"), QStringLiteral("라벨")});
  EXPECT_EQ(printerNames().size(), 3);
  EXPECT_EQ(defaultPrinterName(), QStringLiteral("사무실"));
  Printer printer;
  EXPECT_EQ(printer.select(2), 2);
  EXPECT_EQ(printer.name(), QStringLiteral("라벨"));
  // An index past the end does not keep the earlier choice of 라벨 but goes back to the default, the
  // first name.
  EXPECT_EQ(printer.select(7), -1);
  EXPECT_EQ(printer.name(), QStringLiteral("사무실"));
}

TEST_F(PrinterTest, FixedPitchHangulKeepsColumnsOnTwoPages) {
  Printer printer;
  printer.setTitle(QStringLiteral("명단"));
  ASSERT_TRUE(printer.beginJob());
  printer.setFont(PrintFont{QStringLiteral("굴림체"), 10});
  const int line = printer.dpiY() / 6;
  // A Hangul letter takes two cells and a Latin one takes one, so the rows line up only at fixed
  // pitch: 4 + 6 spaces, 6 + 4 and 7 + 3 all put the second column at cell 10.
  printer.drawText(200, 200, QStringLiteral("성명      나이  주소"));
  printer.drawText(200, 200 + line, QStringLiteral("홍길동    30    서울시 중구"));
  printer.drawText(200, 200 + 2 * line, QStringLiteral("Kim Lee   41    Busan"));
  printer.newPage();
  printer.drawText(200, 200, QStringLiteral("둘째 쪽"));
  printer.endJob();
  EXPECT_FALSE(printer.jobActive());

  // With the cell pitch given (a 10-point face: 5 points a cell), pdftotext
  // puts every letter at the column of its x position.
  const QString text = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-fixed"),
                                                         QStringLiteral("5"), pdf(), QStringLiteral("-")});
  const QStringList pages = text.split(u'\f');
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages[1].contains(QStringLiteral("둘째")));
  const auto column = [&](const QString& needle) {
    for (const QString& l : pages[0].split(u'\n'))
      if (l.contains(needle))
        return l.indexOf(needle);
    return qsizetype(-1);
  };
  // column() gives -1 for a missing text, and two misses would compare equal, so this one must be
  // found first.
  EXPECT_GT(column(QStringLiteral("나이")), 0);
  EXPECT_EQ(column(QStringLiteral("나이")), column(QStringLiteral("30")));
  EXPECT_EQ(column(QStringLiteral("30")), column(QStringLiteral("41")));
  EXPECT_EQ(column(QStringLiteral("서울시")), column(QStringLiteral("Busan")));
  EXPECT_EQ(column(QStringLiteral("주소")), column(QStringLiteral("Busan")));
}

TEST_F(PrinterTest, NothingIsDrawnWithoutAJob) {
  // What hasPrinters says now depends on the machine; the condition keeps the test from starting a
  // job on a real printer.
  usePdfPrinter(QString());
  if (!hasPrinters()) {
    Printer printer;
    EXPECT_FALSE(printer.beginJob());
    printer.drawText(0, 0, QStringLiteral("x"));  // no job: ignored, no crash
    EXPECT_FALSE(printer.jobActive());
  }
}

}  // namespace
