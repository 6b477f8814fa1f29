#include "cms/billing/results/result_import.h"

#include "foundation/excel/excel_import.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"

#include <functional>

namespace {

using SheetRowImport = std::function<QString(int sheetRow, const QStringList& cells)>;

// The import screen over the month's bills; it never empties them, and
// reads the sheet's first row as data unless it is the caption row.
void showImport(QWidget* parent, const QString& title, dbf::Table& bills, const SheetRowImport& importRow) {
  TFormExcel2DBF screen(parent);
  screen.Title = title;
  screen.FirstRowIsCaptions = isResultCaptionRow;
  screen.OnImportRow = [&](const QString&, const QStringList& cells) {
    return importRow(screen.importingSheetRow(), cells);
  };
  screen.TargetTable = &bills;
  screen.InitAllowed = false;
  screen.exec();
}

}  // namespace

void TSLCashBILLimport::Run(QWidget* parent) {
  if (!runShowingFailure([&] { Open(openerDataFolder()); })) return Close();
  showImport(parent, Title(), m_bills, [this](int sheetRow, const QStringList& cells) { return ImportRow(sheetRow, cells); });
  Close();
}

void TSLCashBillNapImport::Run(QWidget* parent) {
  if (!runShowingFailure([&] { Open(openerDataFolder()); })) return Close();
  showImport(parent, QStringLiteral("번째 엑셀포맷을 지원합니다."), m_bills,
             [this](int sheetRow, const QStringList& cells) { return ImportDue(sheetRow, cells); });
  Close();
  xShowMsg(Summary());
}
