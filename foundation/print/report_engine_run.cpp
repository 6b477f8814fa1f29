#include "foundation/print/report_engine_run.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>

#include "foundation/excel/excel_export.h"
#include "foundation/print/line_printer.h"
#include "foundation/print/print_preview.h"
#include "foundation/print/print_status.h"
#include "foundation/print/report_work_file.h"
#include "foundation/widgets/dialog_owner.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/print/print_canvas.h"

namespace {

ReportScreens& installed() {
  static ReportScreens screens;
  return screens;
}

// The window the last print job was started from.
QPointer<QWidget>& printingWindow() {
  static QPointer<QWidget> window;
  return window;
}

QWidget* activeOwner() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : dialogOpener(nullptr);
}

// The window that printed: the preview and the export belong to it, so they
// stand above it even when it stays on top of other windows. It is the
// window the job was started from while that is still open: once the job's
// own windows have gone, the active window may be none, or the main window
// behind a stay-on-top screen.
QWidget* reportOwner() {
  QWidget* started = printingWindow();
  return started && started->isVisible() ? started : activeOwner();
}

void systemPreview(int pageCount, const QString& workFileName) {
  TFormPrtBoard board(reportOwner());
  // Modal and filling the screen, the preview stands above every window,
  // stay-on-top screens included, whichever window the job ends up owned by.
  board.setWindowFlag(Qt::WindowStaysOnTopHint);
  board.PageCount = pageCount;
  board.FileName = workFileName;
  board.exec();
}

void systemExcel(const QString& exportName, const QString& workFileName) {
  TFormDBF2Excel::exportWorkFile(reportOwner(), workFileName, exportName);
}

}  // namespace

ReportJob::ReportJob() = default;
ReportJob::~ReportJob() = default;

void ReportJob::openPrintJob() {
  printingWindow() = activeOwner();
  WorkFileName = reportWorkFilePath();
  m_prtOn = std::make_unique<TxPrtOn>();
  PrtOn = m_prtOn.get();
  PrtOn->FontName = FontName;
  PrtOn->FontSize = FontSize;
  PrtOn->LPI = LPI;
  PrtOn->CPI = CPI;
  PrtOn->TopMargin = TopMargin;
  PrtOn->LeftMargin = LeftMargin;
  PrtOn->BottomMargin = BottomMargin;
  PrtOn->Landscape = Landscape;
  PrtOn->ScopeChoosable = ScopeChoosable;
  PrtOn->FromStartOnly = FromStartOnly;
  PrtOn->NoPreview = NoPreview;
}

void ReportJob::runWithStatus(bool ownOutput, const std::function<void()>& body) {
  PrtOn->PageNo = 1;
  // The work file only carries the run to its preview or export: once they
  // are done, or the run failed, nothing is left behind in DOC.
  const auto removeWorkFile = qScopeGuard([this, ownOutput] {
    if (!ownOutput) QFile::remove(WorkFileName);
  });
  if (!ownOutput) PrtOn->OpenTarget(Title, WorkFileName);
  m_status = std::make_unique<ReportStatusWindow>(PrtOn->Printer ? PrtOn->Printer->title() : QString());
  {
    const auto closeStatus = qScopeGuard([this] { m_status.reset(); });
    body();
  }
  if (!ownOutput) finishReportTarget(*PrtOn, ReportKey, WorkFileName);
}

bool ReportJob::stopped() const { return m_status && m_status->stopped(); }

void ReportJob::showStatusPage() { m_status->showPage(PrtOn->PageNo); }

TFormPrtStat* ReportJob::statusForm() const { return m_status ? m_status->form() : nullptr; }

void ReportJob::closePrintJob() {
  PrtOn = nullptr;
  m_prtOn.reset();
}

ReportScreens installReportScreens(ReportScreens screens) {
  std::swap(installed(), screens);
  return screens;
}

ReportScreens reportScreens() {
  ReportScreens screens = installed();
  if (!screens.setup) screens.setup = [](TxPrtOn& prtOn, const QString& key) { prtOn.Setup(key); };
  if (!screens.preview) screens.preview = systemPreview;
  if (!screens.excel) screens.excel = systemExcel;
  return screens;
}

void letReportMessagesRun() { QCoreApplication::processEvents(); }

bool isReportTarget(const QString& target, bool excelAllowed) {
  return target == QStringLiteral("PRT") || target == QStringLiteral("SCR") ||
         target == QStringLiteral("TXT") || (excelAllowed && target == QStringLiteral("EXC"));
}

ReportStatusWindow::ReportStatusWindow(const QString& jobTitle)
    : m_form(std::make_unique<TFormPrtStat>(jobTitle)), m_printing(QApplication::activeWindow()) {
  m_form->Stopped = false;
  m_form->show();
}

ReportStatusWindow::~ReportStatusWindow() {
  m_form->hide();
  m_form.reset();
  // The window that printed gets the focus back, and with it what the run
  // opens next (the preview, the export).
  if (m_printing) m_printing->activateWindow();
  letReportMessagesRun();
}

bool ReportStatusWindow::stopped() const { return m_form->Stopped; }

void ReportStatusWindow::showPage(int pageNo) {
  m_form->SetStatus(QStringLiteral("현재 인쇄중인 페이지 : ") + QString::number(pageNo));
}

void markBoldPrinting(TxPrtOn& prtOn) {
  if (prtOn.Target != QStringLiteral("PRT") || !prtOn.Bold || prtOn.Printer == nullptr) return;
  const QString name = prtOn.PrinterName.toUpper();
  if (!name.contains(QStringLiteral("ADP")) && !name.contains(QStringLiteral("WTP"))) return;
  PrintFont font = prtOn.Printer->font();
  font.bold = true;
  prtOn.Printer->setFont(font);
}

void finishReportTarget(TxPrtOn& prtOn, const QString& exportName, const QString& workFileName) {
  prtOn.CloseTarget();
  const QString& target = prtOn.Target;
  if (target == QStringLiteral("SCR")) {
    reportScreens().preview(prtOn.PageNo, workFileName);
  } else if (target == QStringLiteral("TXT")) {
    xShowMsg(QStringLiteral(
                 "보고서가 텍스트 화일로 생성되었습니다.\r편집기(Editor)나 워드프로세서(WordProcessor)에서\r"
                 "불러들여 재구성이나 인쇄작업이 가능합니다.\r\r") +
             prtOn.TextFileName);
  } else if (target == QStringLiteral("EXC")) {
    reportScreens().excel(exportName, workFileName);
  }
}
