/*
 * Lists the printers, selects one and runs text jobs on it through a QPrinter that is pointed
 * either at a system printer or at a PDF file. A path set by usePdfPrinter switches the whole
 * process to the PDF side, and the name functions and aim look at it on each call. A job lives
 * from beginJob to endJob: the painter and the PostScriptJob exist only in between, drawing
 * outside a job does nothing, and the font is remembered across jobs.
 */
#include "platform/print/printer.h"

#include "platform/print/postscript_job.h"
#include "platform/print/print_words.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtDebug>

namespace {

// Shared by every Printer in the process; an empty path means the system's printers are in use. A
// Printer already made follows a change of path in its output only at its next select, since only
// that calls aim.
QString& pdfPath() {
  static QString path;
  return path;
}

QStringList& pdfNames() {
  static QStringList names;
  return names;
}

// Points the printer at list entry name (or at the PDF file).
void aim(QPrinter& printer, const QString& name) {
  if (!pdfPath().isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath());
    return;
  }
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setPrinterName(name);
}

}  // namespace

QStringList printerNames() {
  if (!pdfPath().isEmpty())
    return pdfNames();
  return QPrinterInfo::availablePrinterNames();
}

QString defaultPrinterName() {
  // first() needs a list that is not empty; usePdfPrinter ensures that by putting in
  // kPdfPrinterName when it is given no names.
  if (!pdfPath().isEmpty())
    return pdfNames().first();
  return QPrinterInfo::defaultPrinterName();
}

bool hasPrinters() { return !printerNames().isEmpty(); }

void usePdfPrinter(const QString& path, const QStringList& names) {
  pdfPath() = path;
  pdfNames() = names.isEmpty() ? QStringList{QString::fromLatin1(kPdfPrinterName)} : names;
}

QString printerFamily(const QString& faceName) {
  static const QStringList kFixedKorean = {
      QStringLiteral("굴림체"), QStringLiteral("돋움체"), QStringLiteral("바탕체"),
      QStringLiteral("궁서체"), QStringLiteral("GulimChe"), QStringLiteral("DotumChe"),
      QStringLiteral("BatangChe"), QStringLiteral("GungsuhChe")};
  // A blank face name gets the fixed-pitch Hangul family too, so text without a chosen face still
  // lines up in columns.
  if (faceName.trimmed().isEmpty() || kFixedKorean.contains(faceName.trimmed(), Qt::CaseInsensitive))
    return QStringLiteral("NanumGothicCoding");
  return faceName.trimmed();
}

Printer::Printer() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  select(-1);
}

Printer::~Printer() { endJob(); }

int Printer::select(int index) {
  if (jobActive())
    return m_index;
  const QStringList names = printerNames();
  // With three printers 0 to 2 are kept, while 3 or -5 becomes -1, the default printer.
  m_index = index >= 0 && index < names.size() ? index : -1;
  const QString name = m_index >= 0 ? names[m_index] : defaultPrinterName();
  // Read before aim and set again after it, so the orientation outlasts a change of printer or
  // output format.
  const bool landscape = this->landscape();
  aim(*m_printer, name);
  m_pdfName = name;
  setLandscape(landscape);
  return m_index;
}

void Printer::setLandscape(bool landscape) {
  m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool Printer::landscape() const {
  return m_printer->pageLayout().orientation() == QPageLayout::Landscape;
}

int Printer::dpiX() const { return m_printer->resolution(); }
int Printer::dpiY() const { return m_printer->resolution(); }

int Printer::pageWidthPx() const {
  return m_printer->pageLayout().paintRectPixels(m_printer->resolution()).width();
}

int Printer::pageHeightPx() const {
  return m_printer->pageLayout().paintRectPixels(m_printer->resolution()).height();
}

QStringList Printer::fonts() const { return QFontDatabase::families(); }

bool Printer::setupDialog(QWidget* parent) {
  QPrintDialog dialog(m_printer.get(), parent);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  m_index = printerNames().indexOf(m_printer->printerName());
  return true;
}

QString Printer::name() const {
  if (pdfPath().isEmpty())
    return m_printer->printerName();
  // The list may have been replaced since select; a name no longer in it gives way to the default.
  return pdfNames().contains(m_pdfName) ? m_pdfName : defaultPrinterName();
}

void Printer::setTitle(const QString& title) { m_printer->setDocName(title); }
QString Printer::title() const { return m_printer->docName(); }

bool Printer::beginJob() {
  if (jobActive())
    return true;
  if (!hasPrinters())
    return false;
  // Made before the painter begins, as PostScriptJob requires. Both objects stay local until begin
  // succeeds, so a failed start leaves no half-open job in the members.
  auto postScriptJob = std::make_unique<PostScriptJob>(*m_printer);
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(m_printer.get()))
    return false;
  m_postScriptJob = std::move(postScriptJob);
  m_painter = std::move(painter);
  // A new painter starts with a font of its own, so the font set before the job or kept from the
  // last one is applied here.
  applyFont();
  return true;
}

void Printer::endJob() {
  // Tests the painter itself and not jobActive, so a painter that is no longer active is still
  // cleaned up and its job still sent.
  if (!m_painter)
    return;
  // The order matters: end() finishes the output, and only then may send() hand it on. The painter
  // also has to go before m_printer, the device it paints on, which is why the destructor calls
  // endJob.
  m_painter->end();
  m_painter.reset();
  QString error;
  if (!m_postScriptJob->send(&error))
    qWarning("The print job did not reach the printer: %s", qUtf8Printable(error));
  m_postScriptJob.reset();
}

bool Printer::jobActive() const { return m_painter && m_painter->isActive(); }

void Printer::newPage() {
  if (jobActive())
    m_printer->newPage();
}

bool Printer::aborted() const { return m_printer->printerState() == QPrinter::Aborted; }

void Printer::setFont(const PrintFont& font) {
  m_font = font;
  applyFont();
}

void Printer::applyFont() {
  if (!m_painter)
    return;
  QFont font(printerFamily(m_font.name));
  // Qt accepts only point sizes above zero, so 0 or less is drawn at 1.
  font.setPointSize(std::max(1, m_font.pointSize));
  font.setBold(m_font.bold);
  font.setItalic(m_font.italic);
  font.setUnderline(m_font.underline);
  // Pitch and style hint steer Qt to another fixed-pitch font when the family is not installed.
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  m_painter->setFont(font);
}

void Printer::drawText(int x, int y, const QString& text) {
  if (!jobActive())
    return;
  const QFontMetrics metrics = m_painter->fontMetrics();
  // Qt draws from the baseline while callers give the top of the cell: y 100 with an ascent of 30
  // draws at 130.
  const int baseline = y + metrics.ascent();
  // An underline runs under the blanks too, so it is drawn whole.
  if (m_font.underline)
    m_painter->drawText(x, baseline, text);
  else
    drawWords(*m_painter, QPointF(x, baseline), text);
}

Printer& systemPrinter() {
  static Printer printer;
  return printer;
}
