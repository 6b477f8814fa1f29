/*
 * Prints one card per record, or a single card, with a page break between cards. Run shows the
 * dialog and places Table by the chosen scope; the card loops then start from wherever Table
 * stands, so positioning has to come first. SingleCard takes the path that does not use Table
 * itself, which may then be null.
 */
#include "foundation/print/report_engine_card.h"

#include <QScopeGuard>

#include "platform/dbf/table.h"
#include "foundation/print/line_printer.h"
#include "platform/print/print_canvas.h"

TxDBReport2::TxDBReport2() = default;
TxDBReport2::~TxDBReport2() = default;

void TxDBReport2::Run() {
  const qint64 remembered = Table ? Table->recNo() : 0;
  openPrintJob();
  const auto release = qScopeGuard([this] { closePrintJob(); });
  PrtOn->ScopeMode = QStringLiteral("ONE");
  PrtOn->AutoPrint = AutoPrint;
  PrtOn->ExcelAllowed = false;
  PrtOn->NoAutoBreak = NoAutoBreak;

  const ReportScreens screens = reportScreens();
  for (;;) {
    letReportMessagesRun();
    screens.setup(*PrtOn, ReportKey);
    if (PrtOn->Target == QStringLiteral("LOOP")) continue;
    if (PrtOn->Target == QStringLiteral("EXIT")) break;
    if (isReportTarget(PrtOn->Target, false)) {
      if (SingleCard) {
        runBody(false);
      } else if (PrtOn->Scope == QStringLiteral("처음부터")) {
        Table->goTop();
        runBody(true);
      } else if (PrtOn->Scope == QStringLiteral("현재위치")) {
        runBody(false);
      } else if (PrtOn->Scope == QStringLiteral("현재이하")) {
        // An earlier pass of the repeated menu may have moved Table, so it goes back to the record
        // current when Run began.
        if (remembered > 0) Table->go(remembered);
        runBody(true);
      }
    }
    // Only an explicit "Y" repeats the menu; with auto-print it would print
    // again without end, so auto-print runs once.
    if (PrtOn->LoopMenu != QStringLiteral("Y") || AutoPrint) break;
    letReportMessagesRun();
  }
}

void TxDBReport2::runBody(bool overRecords) {
  runWithStatus(OwnOutput, [&] {
    if (!OwnOutput) markBoldPrinting(*PrtOn);
    const int copies = qMax(1, PrtOn->Copies);
    if (overRecords)
      runCards(copies);
    else
      runOneCard(copies);
  });
}

void TxDBReport2::runCards(int copies) {
  const qint64 start = Table->recNo();
  // Kept across copies, so a page break comes before each printed card but the first: with three
  // records, one of them filtered out, two copies give four cards and three breaks.
  bool firstCard = true;
  for (int copy = 1; copy <= copies && !stopped(); ++copy) {
    if (start > 0) Table->go(start);
    while (!Table->eof() && !stopped()) {
      showStatusPage();
      // Runs before the filter, so it is also called for records that are then left out.
      if (OnStart) OnStart();
      if (OwnOutput || wanted()) {
        if (!firstCard && !OwnOutput) PrtOn->NewPage();
        firstCard = false;
        if (OnCard) OnCard();
      }
      Table->skip();
    }
  }
}

void TxDBReport2::runOneCard(int copies) {
  for (int copy = 1; copy <= copies; ++copy) {
    // Updating the status runs pending messages, so a cancel can arrive here and is tested next.
    showStatusPage();
    if (stopped()) break;
    if (OnStart) OnStart();
    if ((OwnOutput || wanted()) && OnCard) OnCard();
    if (!OwnOutput && copy < copies && !stopped()) PrtOn->NewPage();
  }
}

bool TxDBReport2::wanted() const { return !OnFilter || OnFilter(); }
