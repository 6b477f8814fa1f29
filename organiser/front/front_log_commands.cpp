// The consultation log's commands that open dialogs, print and exchange.
#include "organiser/front/front_dialogs.h"
#include "organiser/front/front_exchange.h"
#include "organiser/front/front_import.h"
#include "organiser/front/front_log_screen.h"
#include "organiser/front/front_prints.h"
#include "organiser/front/front_seek_dialog.h"
#include "organiser/front/front_settings.h"
#include "placement/filters/scope_expression.h"
#include "placement/filters/scope_memory.h"
#include "office/callbacks/sms_handover.h"
#include "foundation/excel/excel_export.h"
#include "foundation/settings/session_rights.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QPushButton>
#include <QTableView>

namespace {

enum FrontLogCommandsView { kFrontLogCommandsAll = 0, kFrontLogCommandsSameCustomer = 3, kFrontLogCommandsSamePhone = 4 };

}  // namespace

void TFormSLFront::findRecord() {
  // The search looks among all entries, not in a history view.
  if (viewButton(kFrontLogCommandsSameCustomer)->isChecked() || viewButton(kFrontLogCommandsSamePhone)->isChecked()) ShowView(FrontView::All);
  TFormSLFrontSeek seek(this);
  // ShowView above replaces m_viewFilter and m_viewCount, so both are handed over only after the
  // switch.
  seek.ViewFilter = m_viewFilter;
  seek.ViewCount = m_viewCount;
  if (seek.exec() == QDialog::Accepted && seek.RecNo > 0) table().go(seek.RecNo);
}

void TFormSLFront::chooseOrder() {
  TFormSLFrontSort sort(this);
  sort.DataSet = &table();
  sort.exec();
}

void TFormSLFront::printRecords() {
  TSLPrt3F report;
  report.DataSet = &table();
  report.Form = m_reportForm;
  report.Print(QStringLiteral("상담관리대장"));
}

void TFormSLFront::ChooseFilter() {
  if (mode() != ScreenMode::Browse || !table().isOpen()) return;
  TFormSLFrontScope scope(this);
  if (scope.exec() != QDialog::Accepted) return;
  // Only marks the button. The filter itself is set by applyFilter below, once the expression is
  // complete.
  pressView(kFrontLogCommandsAll);
  qint64 total = 0;
  // Stands as the dialog made it unless the memo condition is ticked; then the action below
  // replaces it.
  QString filter = scope.ScopeFilter;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  runAction([this, &total, &filter] {
    // The total is counted without a filter, so the closing message compares the whole log with
    // the rows selected.
    table().setFilter(QString());
    total = table().visibleCount();
    // The memo condition is met by the rows its text is found in, among
    // those the other conditions select.
    QList<ScopeValue> values = readScopeValues(frontScope());
    // Position of the memo condition among the values of frontScope(); it has to follow a change
    // of order there.
    constexpr int kMemo = 6;
    if (!values[kMemo].ticked) return;
    // Changed in this local list only, so that scopeExpression builds the other conditions alone.
    // memoRowsFilter then walks just the rows they select.
    values[kMemo].ticked = false;
    const QString others = scopeExpression(frontScope(), values);
    table().setFilter(others);
    filter = QStringLiteral("( ") + others + QStringLiteral(" ) .and. ( ") + memoRowsFilter(table(), values[kMemo].from) +
             QStringLiteral(" )");
  });
  applyFilter(filter);
  QApplication::restoreOverrideCursor();
  // Reads m_viewCount, which applyFilter has just counted; the message cannot come earlier.
  xShowMsg(QStringLiteral("전체 %1개중에\r\r%2개의 자료가 선택되었습니다.\r").arg(total).arg(m_viewCount));
  grid()->setFocus();
}

void TFormSLFront::EditSettings() {
  if (mode() != ScreenMode::Browse) return;
  TFormSLFrontSet settings(this);
  if (settings.exec() == QDialog::Accepted) runShowingFailure([this] { readReportSettings(); });
}

void TFormSLFront::JumpToCustomer() {
  if (!OnJump || !table().isOpen() || table().eof()) return;
  const QString code = table().text(u"SLFRONT10");
  // An entry without a customer number has no customer to jump to.
  if (code.trimmed().isEmpty()) return;
  OnJump(this, QString(), code, QStringLiteral("M"), QString(), QString());
}

void TFormSLFront::SendSmsToOne() {
  if (!m_sms || !table().isOpen() || table().eof()) return;
  TxSMS request;
  request.Mode = QStringLiteral("P");
  // In mode "P" name and phone are the contents of the current row.
  request.Name1 = table().text(u"SLFRONT04");
  request.Phone1 = table().text(u"SLFRONT12");
  runAction([this, &request] { m_sms->SmsPrepare(request); });
}

void TFormSLFront::SendSmsToAll() {
  if (!m_sms || !table().isOpen()) return;
  TxSMS request;
  request.Mode = QStringLiteral("A");
  request.DataSet = &table();
  // In mode "A" the same two members carry field names, to be read from DataSet row by row.
  request.Name1 = QStringLiteral("SLFRONT04");
  request.Phone1 = QStringLiteral("SLFRONT12");
  const qint64 shown = table().eof() ? 0 : table().recNo();
  runAction([this, &request, shown] {
    m_sms->SmsPrepare(request);
    // Goes back to the entry the user stood on, since the handover works on the log's own table
    // and may move its cursor.
    if (shown > 0) table().go(shown);
  });
}

void TFormSLFront::DeleteDays() {
  if (mode() != ScreenMode::Browse || !table().isOpen() || !xCanDelete()) return;
  TFormSLFrontComp days(this);
  days.DataSet = &table();
  days.exec();
  runAction([] {});
}

void TFormSLFront::PrintReceipt() {
  if (mode() != ScreenMode::Browse || !table().isOpen() || table().eof() || !xCanPrint()) return;
  // Past the end was ruled out above, so there is a row to return to and no need for the 0 used in
  // the export.
  const qint64 shown = table().recNo();
  runAction([this, shown] {
    TSLPrt3L receipt;
    receipt.DataSet = &table();
    receipt.Print(QStringLiteral("라벨출력"));
    table().go(shown);
  });
}

void TFormSLFront::ExportToExcel() {
  if (mode() != ScreenMode::Browse || !table().isOpen() || !xCanPrint()) return;
  const qint64 shown = table().eof() ? 0 : table().recNo();
  runAction([this, shown] {
    // Uses the same column map as the importer, so an exported sheet can be brought back through
    // ImportFromExcel.
    TFormDBF2Excel::exportTable(this, table(), frontExchangeColumns(), QStringLiteral("SLFront"));
    if (shown > 0) table().go(shown);
  });
}

void TFormSLFront::ImportFromExcel() {
  if (mode() != ScreenMode::Browse || !table().isOpen() || !xCanChange()) return;
  // The grid's own cursor lets go of the table, which "init" empties.
  runWithGridClosed([this] {
    // The right to change opens the import; the right to delete only decides whether "init", which
    // empties the log, is offered.
    TSLFrontImport import;
    import.DataSet = &table();
    import.InitAllowed = xCanDelete();
    import.Run(this);
    // Run has put order and filter back by now, so this is the last row of the view the user had.
    table().goBottom();
  });
}
