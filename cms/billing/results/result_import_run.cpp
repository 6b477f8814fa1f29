#include "cms/billing/results/billing_imports.h"
#include "cms/billing/results/result_import.h"

#include "foundation/excel/excel_import.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"

namespace {

// The import screen over the month's bills; it never empties them, and
// reads the sheet's first row as data unless it is the caption row.
void showImport(QWidget* parent, const QString& title, const SheetImport& import) {
  TFormExcel2DBF screen(parent);
  screen.Title = title;
  screen.setImport(import);
  screen.exec();
}

}  // namespace

void TSLCashBILLimport::Run(QWidget* parent) {
  if (!runShowingFailure([&] { Open(openerDataFolder()); })) return Close();
  showImport(parent, Title(), resultSheetImport(*this));
  Close();
}

void TSLCashBillNapImport::Run(QWidget* parent) {
  if (!runShowingFailure([&] { Open(openerDataFolder()); })) return Close();
  showImport(parent, QStringLiteral("번째 엑셀포맷을 지원합니다."), dueSheetImport(*this));
  Close();
  xShowMsg(Summary());
}
