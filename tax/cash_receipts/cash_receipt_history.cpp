/*
 * Shows one customer's cash receipts in a list window that is reached through a single global
 * pointer. The constructor sets columns and menu and registers the window, openDataSet opens the
 * cursor and picks its order, and LoadHistory narrows the rows. The customer reaches it only
 * through CustomerName and CustomerNo, so both must be set before LoadHistory runs.
 */
#include "tax/cash_receipts/cash_receipt_history.h"

#include "foundation/excel/excel_export.h"
#include "foundation/excel/export_rows.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"
#include "office/agency/record_keys.h"
#include "tax/cash_receipts/cash_receipt_columns.h"
#include "tax/cash_receipts/cash_receipt_records.h"

#include <QMenu>
#include <QTableView>

namespace {

const QString kCashReceiptHistoryFormKey = QStringLiteral("SLECashPri2");

TFormSLECashPri* g_cashReceiptHistoryInstance = nullptr;

// Two grid columns, SLEC08 and SLEC16, have no entry here. The three amounts are marked Number so
// that the sheet gets figures rather than text.
QList<ExportField> cashReceiptHistoryExportFields() {
  return {
      {"SLEC18", "문서번호"},
      {"SLEC01", "발행일자"},
      {"SLEC02", "년월"},
      {"SLEC03", "구분"},
      {"SLEC04", "신분확인"},
      {"SLEC05", "승인번호"},
      {"SLEC06", "공급가액", sheet::CellKind::Number},
      {"SLEC07", "부가세", sheet::CellKind::Number},
      {"SLEC09", "합계금액", sheet::CellKind::Number},
      {"SLEC10", "승인상태"},
      {"SLEC13", "취소사유"},
      {"SLEC11", "원거래"},
      {"SLEC12", "원거래일"},
      {"SLEC17", "품목"},
  };
}

}  // namespace

TFormSLECashPri::TFormSLECashPri(QWidget* owner) : RowListWindow(owner, kCashReceiptHistoryFormKey, 120, 120, true) {
  setObjectName(QStringLiteral("TFormSLECashPri"));
  setWindowTitle(QStringLiteral(" 개별 발행이력"));
  setColumns(cashReceiptColumns({"SLEC01", "SLEC02", "SLEC03", "SLEC04", "SLEC05", "SLEC06", "SLEC07", "SLEC08",
                                 "SLEC09", "SLEC10", "SLEC11", "SLEC12", "SLEC13", "SLEC16", "SLEC17", "SLEC18"},
                                {{"SLEC13", "취소사유"}}));
  addCommands({}, QString());
  addExportMenu([this] { exportRows(); });
  resize(900, 360);
  g_cashReceiptHistoryInstance = this;
}

TFormSLECashPri::~TFormSLECashPri() {
  // Clears the pointer only when it still names this window; destroying an older window must not
  // unregister a newer one.
  if (g_cashReceiptHistoryInstance == this) g_cashReceiptHistoryInstance = nullptr;
}

TFormSLECashPri* TFormSLECashPri::instance() { return g_cashReceiptHistoryInstance; }

void TFormSLECashPri::openDataSet() {
  xOpenSLECASH(xDataPath(), dataSet(), false, false);
  // LoadHistory passes a filter and no order, so the issue-date order rests on this tag.
  selectTag(dataSet(), QStringLiteral("SLEC01"));
}

void TFormSLECashPri::LoadHistory() {
  setWindowTitle(QStringLiteral(" 개별발행이력 : ") + CustomerName.trimmed());
  // The caption is already set by now, so a closed window carries the new name although its rows
  // are not loaded.
  if (!isListOpen()) return;
  const WaitCursor hourglass;
  // The filter is built inside the guarded call, so a customer number that cannot be a literal is
  // reported like an engine failure. The number is not trimmed: leading blanks count in SLEC14.
  runShowingFailure([this] { showRows(cashReceiptHistoryFilter(CustomerNo)); });
}

void TFormSLECashPri::exportRows() {
  if (!isListOpen()) return;
  runShowingFailure([this] { TFormDBF2Excel::exportTable(this, dataSet(), cashReceiptHistoryExportFields(), kCashReceiptHistoryFormKey); });
}
