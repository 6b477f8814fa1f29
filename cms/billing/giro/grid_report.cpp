/*
 * Runs the print job of a grid: the setup dialog comes up in a loop, the chosen range becomes a
 * start row with a walk or a single row, and the page routine is called for the accepted rows of
 * each copy. Row is shared with the callbacks, which read it and may advance it.
 */
#include "cms/billing/giro/grid_report.h"

#include <QScopeGuard>

#include "foundation/print/line_printer.h"
#include "platform/print/print_canvas.h"

TxGridReport2::TxGridReport2() = default;
TxGridReport2::~TxGridReport2() = default;

void TxGridReport2::Run() {
  openPrintJob();
  const auto release = qScopeGuard([this] { closePrintJob(); });
  PrtOn->ScopeMode = QStringLiteral("ONE");
  PrtOn->ExcelAllowed = false;
  PrtOn->NoAutoBreak = NoAutoBreak;

  const ReportScreens screens = reportScreens();
  for (;;) {
    letReportMessagesRun();
    screens.setup(*PrtOn, ReportKey);
    // Shows the dialog again at once, without asking LoopMenu, which decides only after a run or
    // an unknown target.
    if (PrtOn->Target == QStringLiteral("LOOP")) continue;
    if (PrtOn->Target == QStringLiteral("EXIT")) break;
    if (isReportTarget(PrtOn->Target, false)) {
      if (PrtOn->Scope == QStringLiteral("처음부터"))
        runRange(FirstRow, true);
      else if (PrtOn->Scope == QStringLiteral("현재위치"))
        runRange(CurrentRow, false);
      else if (PrtOn->Scope == QStringLiteral("현재이하"))
        runRange(CurrentRow, true);
    }
    if (PrtOn->LoopMenu != QStringLiteral("Y")) break;
  }
}

void TxGridReport2::runRange(int start, bool walk) {
  runWithStatus(PlainMode, [&] {
    if (!PlainMode) markBoldPrinting(*PrtOn);
    const int copies = qMax(1, PrtOn->Copies);
    if (walk)
      walkRows(start, copies);
    else
      printOneRow(start, copies);
  });
}

// Every page but the run's first starts a new one, also the first of a
// further copy, so no copy prints over the last page of the one before.
void TxGridReport2::walkRows(int start, int copies) {
  bool firstPage = true;
  for (int copy = 1; copy <= copies && !stopped(); ++copy) {
    // The loop counts on the member itself: if the page routine starts at 0 and leaves Row at 2,
    // the next row is 3.
    for (Row = start; Row <= LastRow && !stopped(); ++Row) {
      showStatusPage();
      if (OnHeader) OnHeader();
      if (PlainMode || wanted()) {
        if (!firstPage && !PlainMode) PrtOn->NewPage();
        firstPage = false;
        if (OnPage) OnPage();
      }
    }
  }
}

void TxGridReport2::printOneRow(int start, int copies) {
  for (int copy = 1; copy <= copies; ++copy) {
    // Set anew for each copy, as the page routine may have moved Row.
    Row = start;
    showStatusPage();
    if (stopped()) break;
    if (OnHeader) OnHeader();
    if ((PlainMode || wanted()) && OnPage) OnPage();
    // Breaks only between copies, so three copies make two breaks and no empty page follows the
    // last.
    if (!PlainMode && copy < copies && !stopped()) PrtOn->NewPage();
  }
}


bool TxGridReport2::wanted() const { return !OnFilter || OnFilter(); }
