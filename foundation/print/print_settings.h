#pragma once

#include <QString>
#include <QStringList>

// The page setup of one report, kept per report key in the per-PC settings
// file SLPRINT.INI (<program folder>/LOG/SLPRINT.INI), and the page
// arithmetic that turns it and a printer's page into a grid of cells.
//
// A missing file, section or key gives the defaults below. An empty key is
// stored under "pelnor". I/O failures throw Failure(IoError).

struct PrintSettings {
  int LPI = 8;                   // lines per inch
  QString CPI = QStringLiteral("12");  // characters per inch
  int FontSize = 7;
  QString FontName = QStringLiteral("굴림체");
  int Copies = 1;                // DUPEPAGE
  int LeftMargin = 2;            // character cells
  int LeftFine = 0;              // printer pixels (LEFTMISE)
  int TopMargin = 2;             // lines
  int TopFine = 0;               // printer pixels (TOPMISE)
  int BottomMargin = 0;          // lines
  int Orientation = 1;           // 1 portrait; anything else landscape
  int PrinterIndex = -1;         // -1: the default printer
  QString PrinterName;           // the printer chosen, by name (PRINTERNAME)
  QString LoopMenu = QStringLiteral("N");
  QString FontBold = QStringLiteral("N");
  QString TargetMode = QStringLiteral("처음부터");

  bool landscape() const { return Orientation != 1; }
};

// The path of SLPRINT.INI; creates the per-PC LOG folder when missing.
QString printSettingsFile();

// The settings of report key.
PrintSettings loadPrintSettings(const QString& key);

// Writes every value of settings under key, in the order DUPEPAGE,
// LEFTMARGIN, LEFTMISE, TOPMARGIN, TOPMISE, BOTTOMMARGIN, LPI, CPI, FONTSIZE,
// FONTNAME, ORIENTATIONS, PRINTERINDEX, LOOPMENU, FONTBOLD, TARGETMODE, then
// PRINTERNAME.
void savePrintSettings(const QString& key, const PrintSettings& settings);

// The printer to use from the system's list: the stored name when it is
// still listed (list order is not stable), else the stored index when it is
// in range, else -1 (the default printer). Shared by every page setup that
// keeps its printer by name and index.
int resolvePrinterIndex(const QString& name, int index, const QStringList& printers);
inline int resolvePrinterIndex(const PrintSettings& settings, const QStringList& printers) {
  return resolvePrinterIndex(settings.PrinterName, settings.PrinterIndex, printers);
}

// A printer's printable page.
struct PrinterPage {
  int dpiX = 600;
  int dpiY = 600;
  int widthPx = 4676;
  int heightPx = 6744;
};

// The page used when the system has no printer: 6744 by 4676 pixels (portrait
// height by width) at 600 by 600 dots per inch.
PrinterPage noPrinterPage();

// The cell grid of a page: lines per page = height in inches x LPI, kept
// fractional; characters per line = width in inches x CPI, truncated.
struct PageGrid {
  double heightInches = 0;
  double widthInches = 0;
  double linesPerPage = 0;
  double charsPerLine = 0;
};
PageGrid computePageGrid(const PrinterPage& page, int lpi, const QString& cpi);

// x rounded to the nearest integer, halves to even (1.5 -> 2, 2.5 -> 2).
int roundHalfEven(double x);
