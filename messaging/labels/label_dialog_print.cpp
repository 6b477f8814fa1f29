// The three print commands of the label dialog.
#include "messaging/labels/label_dialog.h"

#include "messaging/labels/label_geometry.h"
#include "messaging/labels/label_page_setup.h"
#include "messaging/labels/label_row_reader.h"
#include "messaging/labels/label_sheet.h"
#include "messaging/labels/label_walk.h"

#include "foundation/print/print_status.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/dbf/table.h"
#include "platform/print/printer.h"

#include <QCoreApplication>

#include <optional>

void TFormSLDM::PrintCurrent() { print(Rows::Current); }
void TFormSLDM::PrintBelow() { print(Rows::Below); }
void TFormSLDM::PrintMarked() { print(Rows::Marked); }

void TFormSLDM::print(Rows rows) {
  if (!m_reader) return;  // the dialog could not open its table
  const TPaperData paper = currentPaper();
  bool done = false;
  runShowingFailure([&] { done = printRows(rows, paper); });
  if (done) {
    m_printed = true;
    accept();
  }
}

// Asks for the printer and prints; true when labels were printed.
bool TFormSLDM::printRows(Rows rows, const TPaperData& paper) {
  dbf::Table& table = *m_request.DataSet;
  std::optional<MarkedRowsView> marked;
  if (rows == Rows::Marked) {
    marked.emplace(table, m_request.MarkFilter);
    if (marked->empty()) {
      xShowMsg(noMarkedRowsMessage());
      return false;
    }
  } else if (table.eof() || (rows == Rows::Current && labelsOfRow(m_reader->read(), paper).isEmpty())) {
    xShowMsg(noLabelsMessage());
    return false;
  }

  TFormSLDMPageSetUp setup(this);
  setup.setWindowTitle(setup.windowTitle() + QStringLiteral(" ( ") + paper.Code + QStringLiteral(" )"));
  if (setup.exec() != Accepted) return false;

  Printer& printer = systemPrinter();
  const LabelGeometry geometry = computeLabelGeometry(paper, setup.page());
  // While the rows are walked, the progress window alone takes input: its
  // stop button works, and no second command starts inside the first.
  TFormPrtStat status(QStringLiteral("DM"), this);
  status.setWindowModality(Qt::ApplicationModal);
  status.show();
  LabelSheet sheet(printer, paper, geometry, senderLines(m_sender, paper));
  sheet.setPageStarting([&status](int page) { status.SetStatus(QStringLiteral("현재 인쇄중인 페이지 : %1").arg(page)); });
  if (rows == Rows::Current) {
    addCurrentRowSheet(table, *m_reader, paper, sheet);
  } else {
    addRowsFromCurrent(table, *m_reader, paper, sheet, [&] {
      QCoreApplication::processEvents();
      return status.Stopped || printer.aborted();
    });
  }
  sheet.finish();
  if (sheet.labels() == 0) {
    status.hide();
    xShowMsg(noLabelsMessage());
    return false;
  }
  return true;
}
