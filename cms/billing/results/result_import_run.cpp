#include "cms/billing/results/result_import.h"

#include "foundation/excel/excel_import.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"

namespace {

// The import screen over the month's bills; it never empties them.
void showImport(QWidget* parent, const QString& title, dbf::Table& bills, ImportRowFunction importRow) {
  TFormExcel2DBF screen(parent);
  screen.Title = title;
  screen.OnImportRow = std::move(importRow);
  screen.TargetTable = &bills;
  screen.InitAllowed = false;
  screen.exec();
}

}  // namespace

void TSLCashBILLimport::Run(QWidget* parent) {
  if (!runShowingFailure([&] { Open(openerDataFolder()); })) return Close();
  showImport(parent, Title(), m_bills,
             [this](const QString& mode, const QStringList& cells) { return ImportRow(mode, cells); });
  Close();
}

void TSLCashBillNapImport::Run(QWidget* parent) {
  if (!runShowingFailure([&] { Open(openerDataFolder()); })) return Close();
  showImport(parent, QStringLiteral("번째 엑셀포맷을 지원합니다."), m_bills,
             [this](const QString& mode, const QStringList& cells) { return ImportDue(mode, cells); });
  Close();
  xShowMsg(Summary());
}
