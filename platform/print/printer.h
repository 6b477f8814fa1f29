#pragma once

#include "platform/print/print_canvas.h"

#include <QStringList>

#include <memory>

class PostScriptJob;
class QPainter;
class QPrinter;
class QWidget;

// The printer stand-in: the system's printers by name and index, the chosen
// printer's page and resolution, and print jobs of text at pixel positions
// (PrintCanvas). Built on Qt's printer in high resolution, so a job can also
// go to a PDF file (usePdfPrinter), which is how it is tested.
//
// Font faces: the reports' fixed-pitch Korean faces ("굴림체" and its kin)
// are drawn with a fixed-pitch Hangul font in which a Hangul letter is
// exactly two cells wide, so template columns line up.
//
// On CUPS a job keeps its text (embedded TrueType fonts with their text
// map) on every queue, PostScript queues and PDF printers included, and
// carries its title as set.
//
// User-interface thread only; needs a QGuiApplication.

// The printers of the system, in the system's order (not stable between
// runs). With PDF printers in use, exactly those.
QStringList printerNames();
// The system's default printer, or the empty text when there is none.
QString defaultPrinterName();
bool hasPrinters();
// While path is not empty, the system's printers are replaced by printers
// that write every job to path as PDF: those named in names, the first the
// default, or one named kPdfPrinterName when names is empty. An empty path
// brings the system's printers back.
void usePdfPrinter(const QString& path, const QStringList& names = {});
inline constexpr char kPdfPrinterName[] = "PDF";

// The font family the printer draws a face name with.
QString printerFamily(const QString& faceName);

class Printer : public PrintCanvas {
 public:
  Printer();
  ~Printer() override;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Selects printer index of printerNames(); -1 or an index beyond the list
  // selects the default printer. Returns the index now in use (-1: default).
  // Does nothing while a job runs.
  int select(int index);
  int index() const { return m_index; }

  void setLandscape(bool landscape);
  bool landscape() const;
  int dpiX() const;
  int dpiY() const;
  // Printable area in printer pixels.
  int pageWidthPx() const;
  int pageHeightPx() const;
  // Font families the printer can draw.
  QStringList fonts() const;

  // The system's printer setup dialog for this printer; true on OK (then
  // the chosen printer and orientation are in use).
  bool setupDialog(QWidget* parent);

  // PrintCanvas
  QString name() const override;
  void setTitle(const QString& title) override;
  QString title() const override;
  bool beginJob() override;
  void endJob() override;
  bool jobActive() const override;
  void newPage() override;
  bool aborted() const override;
  PrintFont font() const override { return m_font; }
  void setFont(const PrintFont& font) override;
  void drawText(int x, int y, const QString& text) override;

 private:
  void applyFont();

  std::unique_ptr<QPrinter> m_printer;
  std::unique_ptr<QPainter> m_painter;
  std::unique_ptr<PostScriptJob> m_postScriptJob;
  int m_index = -1;
  QString m_pdfName;  // the PDF printer selected, while PDF printers are in use
  PrintFont m_font;
};

// The printer of the process, shared by the print-job dialog and the
// reports (created on first use).
Printer& systemPrinter();
