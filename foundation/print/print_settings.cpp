/*
 * Reads and writes a report's page setup as one ini section, picks its printer from the system's
 * list and converts a page in pixels into lines and characters. Loading and saving share the file
 * path and the section rule, so both reach the same values. The printer choice and the grid
 * arithmetic depend only on their arguments.
 */
#include "foundation/print/print_settings.h"

#include "platform/ini/ini_file.h"
#include "foundation/routines/number_routines.h"
#include "foundation/settings/settings.h"

#include "platform/failure.h"

#include <QDir>

#include <cmath>

namespace {

QString sectionOf(const QString& key) {
  return key.isEmpty() ? QStringLiteral("pelnor") : key;
}

}  // namespace

QString printSettingsFile() {
  const QString folder = perPcSettingsFolder();
  if (!QDir().mkpath(folder))
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("설정 폴더를 만들 수 없습니다: ") + folder);
  return folder + QStringLiteral("/SLPRINT.INI");
}

PrintSettings loadPrintSettings(const QString& key) {
  const QString file = printSettingsFile();
  const QString section = sectionOf(key);
  // The member defaults of s serve as the fallbacks below, so a default is changed in the struct
  // alone.
  PrintSettings s;
  const auto text = [&](const char* name, const QString& fallback) {
    return ini::readValue(file, section, QString::fromLatin1(name), fallback);
  };
  // A key that is present but blank also takes the fallback: a blank LPI gives 8 instead of
  // whatever xToInt makes of empty text.
  const auto number = [&](const char* name, int fallback) {
    const QString value = text(name, QString::number(fallback));
    return value.trimmed().isEmpty() ? fallback : xToInt(value);
  };
  s.LPI = number("LPI", s.LPI);
  s.CPI = text("CPI", s.CPI);
  s.FontSize = number("FONTSIZE", s.FontSize);
  s.FontName = text("FONTNAME", s.FontName);
  s.Copies = number("DUPEPAGE", s.Copies);
  s.LeftMargin = number("LEFTMARGIN", s.LeftMargin);
  s.LeftFine = number("LEFTMISE", s.LeftFine);
  s.TopMargin = number("TOPMARGIN", s.TopMargin);
  s.TopFine = number("TOPMISE", s.TopFine);
  s.BottomMargin = number("BOTTOMMARGIN", s.BottomMargin);
  s.Orientation = number("ORIENTATIONS", s.Orientation);
  s.PrinterIndex = number("PRINTERINDEX", s.PrinterIndex);
  s.PrinterName = text("PRINTERNAME", s.PrinterName);
  s.LoopMenu = text("LOOPMENU", s.LoopMenu);
  s.FontBold = text("FONTBOLD", s.FontBold);
  s.TargetMode = text("TARGETMODE", s.TargetMode);
  return s;
}

void savePrintSettings(const QString& key, const PrintSettings& s) {
  const QString file = printSettingsFile();
  const QString section = sectionOf(key);
  // The names must match those in loadPrintSettings; several differ from their fields, such as
  // Copies under DUPEPAGE.
  const auto put = [&](const char* name, const QString& value) {
    ini::writeValue(file, section, QString::fromLatin1(name), value);
  };
  put("DUPEPAGE", QString::number(s.Copies));
  put("LEFTMARGIN", QString::number(s.LeftMargin));
  put("LEFTMISE", QString::number(s.LeftFine));
  put("TOPMARGIN", QString::number(s.TopMargin));
  put("TOPMISE", QString::number(s.TopFine));
  put("BOTTOMMARGIN", QString::number(s.BottomMargin));
  put("LPI", QString::number(s.LPI));
  put("CPI", s.CPI);
  put("FONTSIZE", QString::number(s.FontSize));
  put("FONTNAME", s.FontName);
  put("ORIENTATIONS", QString::number(s.Orientation));
  put("PRINTERINDEX", QString::number(s.PrinterIndex));
  put("LOOPMENU", s.LoopMenu);
  put("FONTBOLD", s.FontBold);
  put("TARGETMODE", s.TargetMode);
  put("PRINTERNAME", s.PrinterName);
}

int resolvePrinterIndex(const QString& name, int index, const QStringList& printers) {
  if (!name.isEmpty()) {
    // With "B" stored at index 0 and the list A, B, the name wins and gives 1; were B gone, index
    // 0 would give A.
    const int byName = printers.indexOf(name);
    if (byName >= 0)
      return byName;
  }
  if (index >= 0 && index < printers.size())
    return index;
  return -1;
}

PrinterPage noPrinterPage() { return PrinterPage{}; }

PageGrid computePageGrid(const PrinterPage& page, int lpi, const QString& cpi) {
  PageGrid grid;
  // The cast keeps the fraction: 6744 / 600 is 11.24 inches, at 8 LPI 89.92 lines, where integer
  // division would give 88. The width, 4676 / 600 at 12 CPI, is 93.52 characters, cut to 93.
  grid.heightInches = double(page.heightPx) / page.dpiY;
  grid.widthInches = double(page.widthPx) / page.dpiX;
  grid.linesPerPage = grid.heightInches * lpi;
  grid.charsPerLine = std::trunc(grid.widthInches * xToInt(cpi));
  return grid;
}

// nearbyint follows the current rounding mode; halves go to even only under the default mode.
int roundHalfEven(double x) { return int(std::nearbyint(x)); }
