/*
 * Checks how print settings are kept per key in LOG/SLPRINT.INI and how they turn into a printer
 * choice and a page grid. Loading fills whatever is missing with defaults, and saving writes the
 * whole section in a fixed order. The grid functions are tested on plain numbers, without any
 * printer.
 */
#include "foundation/print/print_settings.h"

#include "tests/support/program_folder_fixture.h"

#include "platform/ini/ini_file.h"

namespace {

using PrintSettingsTest = ProgramFolderTest;

TEST_F(PrintSettingsTest, MissingSectionGivesTheDefaults) {
  const PrintSettings s = loadPrintSettings(QStringLiteral("SLPRT#04"));
  EXPECT_EQ(s.LPI, 8);
  EXPECT_EQ(s.CPI, QStringLiteral("12"));
  EXPECT_EQ(s.FontName, QStringLiteral("굴림체"));
  EXPECT_EQ(s.FontSize, 7);
  EXPECT_EQ(s.Copies, 1);
  EXPECT_EQ(s.TopMargin, 2);
  EXPECT_EQ(s.LeftMargin, 2);
  EXPECT_EQ(s.BottomMargin, 0);
  EXPECT_FALSE(s.landscape());
  // -1 stands for no chosen printer, also as the result of resolvePrinterIndex.
  EXPECT_EQ(s.PrinterIndex, -1);
  EXPECT_EQ(s.TargetMode, QStringLiteral("처음부터"));
}

TEST_F(PrintSettingsTest, SavedInTheFixedKeyOrderAndReadBack) {
  // Fields not set here keep their defaults, which is why the stored text shows FONTSIZE=7 and
  // CPI=12.
  PrintSettings s;
  s.LPI = 6;
  // 0 counts as landscape, as the read-back below confirms.
  s.Orientation = 0;
  s.PrinterName = QStringLiteral("사무실");
  savePrintSettings(QString(), s);  // an empty key is stored as "pelnor"
  const QString text = cp949::decode(bytesOf(home() + QStringLiteral("LOG/SLPRINT.INI")));
  // The whole text is compared, so a new, missing or moved entry fails the test.
  EXPECT_EQ(text, QStringLiteral(
                      "[pelnor]\r\nDUPEPAGE=1\r\nLEFTMARGIN=2\r\nLEFTMISE=0\r\nTOPMARGIN=2\r\n"
                      "TOPMISE=0\r\nBOTTOMMARGIN=0\r\nLPI=6\r\nCPI=12\r\nFONTSIZE=7\r\n"
                      "FONTNAME=굴림체\r\nORIENTATIONS=0\r\nPRINTERINDEX=-1\r\nLOOPMENU=N\r\n"
                      "FONTBOLD=N\r\nTARGETMODE=처음부터\r\nPRINTERNAME=사무실\r\n"));
  const PrintSettings back = loadPrintSettings(QString());
  EXPECT_EQ(back.LPI, 6);
  EXPECT_TRUE(back.landscape());
  EXPECT_EQ(back.PrinterName, QStringLiteral("사무실"));
}

TEST_F(PrintSettingsTest, PrinterIsFoundByNameBeforeIndex) {
  PrintSettings s;
  const QStringList printers = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
  s.PrinterName = QStringLiteral("C");
  s.PrinterIndex = 0;
  EXPECT_EQ(resolvePrinterIndex(s, printers), 2);  // the list order changed
  s.PrinterName = QStringLiteral("gone");
  // With the name not in the list, the stored index 0 is used since it lies within 0 to 2.
  EXPECT_EQ(resolvePrinterIndex(s, printers), 0);
  s.PrinterIndex = 3;                              // beyond the list: default
  EXPECT_EQ(resolvePrinterIndex(s, printers), -1);
}

TEST_F(PrintSettingsTest, PageGrid) {
  // 6600 / 600 * 8 = 88 lines and 5100 / 600 * 12 = 102 characters.
  const PageGrid letter = computePageGrid(PrinterPage{600, 600, 5100, 6600}, 8, QStringLiteral("12"));
  EXPECT_DOUBLE_EQ(letter.linesPerPage, 88.0);
  EXPECT_DOUBLE_EQ(letter.charsPerLine, 102.0);
  const PageGrid none = computePageGrid(noPrinterPage(), 8, QStringLiteral("15"));
  EXPECT_DOUBLE_EQ(none.heightInches, 11.24);
  EXPECT_DOUBLE_EQ(none.charsPerLine, 116.0);  // 7.793 inches x 15, truncated
  EXPECT_EQ(roundHalfEven(89.92), 90);
  // A tie goes to the even neighbour: 88.5 gives 88 and 89.5 gives 90, where ordinary rounding
  // would give 89 for the first.
  EXPECT_EQ(roundHalfEven(88.5), 88);
  EXPECT_EQ(roundHalfEven(89.5), 90);
}

}  // namespace
