/*
 * Prints tax invoices one to a page, either through a modal preview or straight to a given
 * printer. Both ways end in run, which reads the supplier, then for each page fills the form from
 * the table rows, checks that the values fit and draws it. The form is built once and refilled for
 * each invoice, and m_pagesDone drives both the loop and the page breaks. Headers and Lines must
 * be set before Preview or Print is called.
 */
#include "tax/prints/official_invoice_print.h"

#include "platform/print/postscript_job.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tax/prints/invoice_page.h"
#include "tax/prints/official_invoice_form.h"
#include "tax/prints/official_invoice_texts.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <exception>

namespace {

// A4 is 210 mm wide, so two margins of 10 leave the 190 mm of the form's band.
constexpr double kMarginMm = 10;

void useA4(QPrinter& printer) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
}

}  // namespace

TFormSLPrt3SQuick::TFormSLPrt3SQuick(QWidget* owner) : m_owner(owner), m_form(officialInvoiceForm()) {}

void TFormSLPrt3SQuick::Preview() {
  // Done before the window exists, so a refused supplier throws without a preview flashing up; run
  // repeats it for each paint.
  takeOfficeSupplier(Settings);
  QPrinter printer(QPrinter::HighResolution);
  useA4(printer);
  printer.setDocName(QStringLiteral(" 세금계산서"));
  QPrintPreviewDialog preview(&printer, m_owner);
  preview.setWindowTitle(QStringLiteral(" 세금계산서"));
  preview.setWindowFlag(Qt::WindowStaysOnTopHint);
  preview.resize(1024, 768);
  if (auto* view = preview.findChild<QPrintPreviewWidget*>()) {
    view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    view->setZoomFactor(1.0);
  }
  // A failure must not cross the preview's event loop: it closes the
  // preview and ends the command after it.
  std::exception_ptr failure;
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* target) {
    // Repaints that arrive before the queued close do nothing, so the first failure is the one
    // reported.
    if (failure) return;
    try {
      run(*target);
    } catch (...) {
      failure = std::current_exception();
      // Queued, so the dialog closes after this paint request has returned, not in the middle of
      // it.
      QMetaObject::invokeMethod(&preview, &QDialog::reject, Qt::QueuedConnection);
    }
  });
  preview.exec();
  if (failure) std::rethrow_exception(failure);
}

int TFormSLPrt3SQuick::Print(QPrinter& printer) {
  useA4(printer);
  return run(printer);
}

// Every run reads the supplier again, as every other print does: a print
// from a preview opened before another PC changed it names the new one.
int TFormSLPrt3SQuick::run(QPrinter& printer) {
  takeOfficeSupplier(Settings);
  // Dots per inch over millimetres per inch: 1200 dpi gives about 47.2 pixels a millimetre.
  const double pixelsPerMm = printer.resolution() / 25.4;
  paintPrintJob(printer, [&](QPainter& painter) {
    QuickRep1BeforePrint();
    while (QuickRep1NeedData()) {
      // Checked before the page break and the drawing, so nothing of a refused invoice is drawn.
      refuseOverflowing(printer, pixelsPerMm);
      // The count already includes the page just filled: it is 1 on the first, which needs no
      // break.
      if (m_pagesDone > 1) printer.newPage();
      m_form.draw(painter, pixelsPerMm);
    }
  });
  return m_pagesDone;
}

void TFormSLPrt3SQuick::QuickRep1BeforePrint() {
  m_pagesDone = 0;
  if (Marked) Headers->goTop();
}

bool TFormSLPrt3SQuick::QuickRep1NeedData() {
  // Ends at whichever comes first: a count of 5 over 3 remaining rows gives 3 pages.
  if (m_pagesDone >= InvoiceCount || Headers->eof()) return false;
  FillInvoicePage();
  ++m_pagesDone;
  // The cursor is already one row ahead when the page is checked and drawn, so a refusal names the
  // invoice by m_number, not by Headers.
  if (Marked) Headers->skip();
  return true;
}

void TFormSLPrt3SQuick::refuseOverflowing(const QPaintDevice& device, double pixelsPerMm) const {
  // Both copies show the same texts: the buyer's names them.
  QStringList cells;
  // "QRLabel_" itself begins with "QRLabel", so the supplier's labels are told apart by the longer
  // prefix.
  for (const QString& name : m_form.overflowing(device, pixelsPerMm))
    if (!name.startsWith(kSupplierCopyPrefix))
      cells.append(QStringLiteral("  %1 %2").arg(officialLabelCaption(name.mid(kBuyerCopyPrefix.size())), m_form.text(name)));
  if (cells.isEmpty()) return;
  throw Failure(Failure::Kind::InvalidArgument,
                QStringLiteral("세금계산서 %1의 다음 값은 양식의 칸에 다 적을 수 없어 이 양식으로는 인쇄하지 않습니다:\n%2")
                    .arg(m_number.trimmed(), cells.join(u'\n')));
}

void TFormSLPrt3SQuick::FillInvoicePage() {
  // Taken anew for each invoice, as each may have gone out under another supplier.
  const TSGSet settings = supplierAsSent(*Headers, Settings);
  const InvoicePage page = readInvoicePage(*Headers, *Lines, settings);
  m_number = page.number;
  for (const FormText& text : officialInvoiceTexts(page, settings)) {
    m_form.setText(kBuyerCopyPrefix + text.name, text.text);
    m_form.setText(kSupplierCopyPrefix + text.name, text.text);
  }
}
