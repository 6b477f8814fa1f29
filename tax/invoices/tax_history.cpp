/*
 * Lists the documents of one business in a grid and exports them to a spreadsheet.
 * ShowCompanyHistory turns the public CompanyName and BusinessNo into the caption and the row
 * filter, so a caller sets both before calling it. The grid's columns and the export's fields are
 * two separate lists over the same table, and a change to one does not reach the other. A
 * file-wide pointer remembers the window constructed last.
 */
#include "tax/invoices/tax_history.h"

#include "foundation/excel/excel_export.h"
#include "foundation/excel/export_rows.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"
#include "office/agency/record_keys.h"
#include "platform/dbf/expression.h"
#include "tax/invoices/tax_columns.h"
#include "tax/invoices/tax_grid_widths.h"

#include <QMenu>
#include <QTableView>

namespace {

const QString kTaxHistoryFormKey = QStringLiteral("SLTaxPri2");
// Index into historyColumns counted from 0, where SLTAX02 stands second; reordering that list
// means changing this number too.
constexpr int kDateColumn = 1;

// Does not own the window; the constructor sets it and the destructor clears it.
TFormSLTaxPri* g_instance = nullptr;

QList<dbf::GridColumn> historyColumns() {
  const auto text = [](const char* field, const char* title) {
    return dbf::GridColumn(QString::fromLatin1(field), QString::fromUtf8(title));
  };
  const auto amount = taxAmountColumn;
  return {text("SLTAX01", "문서번호"), text("SLTAX02", "발행일자"), text("SLTAX29", "발행상태"),
          amount("SLTAX13", "공급가"), amount("SLTAX14", "부가세"),  amount("SLTAX15", "합계금액"),
          text("SLTAX05", "업체상호"), text("SLTAX06", "대표자명"), text("SLTAX07", "주소1"),
          text("SLTAX08", "주소2"),    text("SLTAX24", "담당자명"), text("SLTAX25", "휴대폰"),
          text("SLTAX26", "이메일"),   text("SLTAX28", "연동문서번호")};
}

// SLTAX28 is shown in the grid but left out here. The three amounts go out as number cells rather
// than text.
QList<ExportField> exportFields() {
  return {
      {"SLTAX01", "문서번호"},
      {"SLTAX02", "발행일자"},
      {"SLTAX29", "발행상태"},
      {"SLTAX13", "공급가", sheet::CellKind::Number},
      {"SLTAX14", "부가세", sheet::CellKind::Number},
      {"SLTAX15", "합계금액", sheet::CellKind::Number},
      {"SLTAX05", "업체상호"},
      {"SLTAX06", "대표자명"},
      {"SLTAX07", "주소1"},
      {"SLTAX08", "주소2"},
      {"SLTAX24", "담당자명"},
      {"SLTAX25", "휴대폰"},
      {"SLTAX26", "이메일"},
  };
}

}  // namespace

TFormSLTaxPri::TFormSLTaxPri(QWidget* owner) : RowListWindow(owner, kTaxHistoryFormKey, 120, 120, true) {
  setObjectName(QStringLiteral("TFormSLTaxPri"));
  setWindowTitle(QStringLiteral(" 개별 발행이력"));
  setColumns(historyColumns());
  fitTaxAmountColumns(grid());
  addCommands({}, QString());
  addExportMenu([this] { exportRows(); });
  resize(900, 360);
  g_instance = this;
}

TFormSLTaxPri::~TFormSLTaxPri() {
  // A window constructed later may have taken the pointer over, and destroying the older one must
  // not clear it.
  if (g_instance == this) g_instance = nullptr;
}

TFormSLTaxPri* TFormSLTaxPri::instance() { return g_instance; }

QString TFormSLTaxPri::historyFilter(const QString& businessNo) {
  return QStringLiteral("( SLTAX04 =") + dbf::quoteLiteral(businessNo) + QStringLiteral(" )");
}

void TFormSLTaxPri::openDataSet() {
  xOpenSLTAX(xDataPath(), dataSet(), false, false);
  selectTag(dataSet(), QStringLiteral("SLTAX02"));
}

void TFormSLTaxPri::showOwner() {
  model()->setOrderColumn(kDateColumn);
  ShowCompanyHistory();
}

void TFormSLTaxPri::ShowCompanyHistory() {
  setWindowTitle(QStringLiteral(" 개별발행이력 : ") + CompanyName.trimmed());
  // Before the list is open just the caption changes; showOwner calls this again to fill the rows.
  if (!isListOpen()) return;
  const WaitCursor hourglass;
  runShowingFailure([this] { showRows(historyFilter(BusinessNo)); });
}

void TFormSLTaxPri::exportRows() {
  if (!isListOpen()) return;
  runShowingFailure([this] { TFormDBF2Excel::exportTable(this, dataSet(), exportFields(), kTaxHistoryFormKey); });
}

QWidget* createTaxHistory(QWidget* owner) { return new TFormSLTaxPri(owner); }
