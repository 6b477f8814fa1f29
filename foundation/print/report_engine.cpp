/*
 * Prints a table as a list by calling the report's bands in order, page after page. Run repeats
 * the dialog and hands each choice to runBody, which loops over the copies; runCopy walks the
 * records of one copy and runSubList the detail rows below a record. They share PrtOn for the
 * current row and page, and the loops poll stopped() so that a cancel ends them.
 */
#include "foundation/print/report_engine.h"

#include <QScopeGuard>

#include "platform/dbf/table.h"
#include "foundation/print/line_printer.h"
#include "platform/print/print_canvas.h"
#include "foundation/print/print_status.h"

namespace {

const QString kFromStart = QStringLiteral("처음부터");
const QString kCurrentOnly = QStringLiteral("현재위치");
const QString kFromCurrent = QStringLiteral("현재이하");

}  // namespace

TxDBReport::TxDBReport() = default;
TxDBReport::~TxDBReport() = default;

void TxDBReport::Run() {
  // Taken before the dialog and kept over repeats, so a second pass still starts from the record
  // that was current when Run began.
  const qint64 remembered = Table->recNo();
  openPrintJob();
  const auto release = qScopeGuard([this] { closePrintJob(); });
  PrtOn->ScopeMode = QStringLiteral("ALL");
  PrtOn->AutoPrint = false;
  PrtOn->ExcelAllowed = true;

  const ReportScreens screens = reportScreens();
  for (;;) {
    screens.setup(*PrtOn, ReportKey);
    if (PrtOn->Target == QStringLiteral("LOOP")) continue;
    if (PrtOn->Target == QStringLiteral("EXIT")) break;
    if (isReportTarget(PrtOn->Target, true)) {
      if (PrtOn->Scope == kFromStart)
        runBody(0, false);
      else if (PrtOn->Scope == kFromCurrent)
        runBody(remembered, false);
      else if (PrtOn->Scope == kCurrentOnly)
        runBody(remembered, true);
    }
    // Anything but an explicit "Y" ends the menu, so a dialog closed by its
    // window button never loops without end.
    if (PrtOn->LoopMenu != QStringLiteral("Y")) break;
    letReportMessagesRun();
  }
}

void TxDBReport::runBody(qint64 start, bool single) {
  runWithStatus(OwnOutput, [&] {
    StatusForm = statusForm();
    // The status window is destroyed as soon as the body ends, so the pointer must not outlive it.
    const auto forgetStatus = qScopeGuard([this] { StatusForm = nullptr; });
    const int copies = qMax(1, PrtOn->Copies);
    for (int copy = 1; copy <= copies && !stopped(); ++copy) {
      runCopy(start, single);
      const bool aborted =
          PrtOn->Target == QStringLiteral("PRT") && PrtOn->Printer && PrtOn->Printer->aborted();
      if (!OwnOutput && copy < copies && !aborted && !stopped()) PrtOn->NewPage();
    }
  });
}

void TxDBReport::runCopy(qint64 start, bool single) {
  const bool one = single || Mode == QStringLiteral("ONE");
  // Mode "ONE" without single leaves Table where it stands, whatever start is.
  if (single || Mode.isEmpty()) {
    if (start > 0)
      Table->go(start);
    else
      Table->goTop();
  }
  band(OnStart);
  band(OnPageHeader);
  for (bool first = true; !stopped(); first = false) {
    if (Table->eof() && OnNextTable) {
      // False ends the copy here, without the summary or page footer of the branch below.
      if (!OnNextTable()) break;
      Table->goTop();
      // A next table without rows has nothing to print: ask for the one after it.
      if (Table->eof()) continue;
    } else if (Table->eof() || (one && !first)) {
      if (test(OnSummaryNewPage)) {
        if (!OwnOutput) PrtOn->NewPage();
        band(OnPageHeader);
      }
      band(OnSummary ? OnSummary : OnPageFooter);
      break;
    }
    // Tested before the record prints, so the record that starts a new group lands on the new
    // page.
    if (test(OnGroupBreak)) {
      band(OnPageFooter);
      breakPage();
    }
    if (rowsFull()) {
      if (!OnSummary) band(OnPageFooter);
      breakPage();
    }
    showStatus();
    band(OnDetail);
    if (OnSubDetail && !OwnOutput) runSubList();
    // When one is set Table stays put, and the next pass ends the copy because first is false.
    if (!one) Table->skip();
  }
}

void TxDBReport::runSubList() {
  // Rewound for every detail record; an empty DetailTable prints just the sub footer.
  DetailTable->goTop();
  while (!stopped()) {
    if (DetailTable->eof()) {
      band(OnSubFooter);
      return;
    }
    if (rowsFull()) {
      band(OnSubFooter);
      breakPage();
      showStatus();
    }
    letReportMessagesRun();
    band(OnSubDetail);
    DetailTable->skip();
  }
}

// With 60 usable lines and 3 footer lines, row 57 still prints and row 58 breaks the page.
bool TxDBReport::rowsFull() const { return PrtOn->CurrentRow() > PrtOn->UsableLines - FooterLines; }

void TxDBReport::breakPage() {
  if (!OwnOutput) PrtOn->NewPage();
  band(OnPageHeader);
}

void TxDBReport::showStatus() {
  showStatusPage();
  letReportMessagesRun();
}

void TxDBReport::band(const ReportBand& b) const {
  if (b) b();
}

bool TxDBReport::test(const ReportTest& t) const { return t && t(); }
