#include "placement/imports/ledger_importers.h"

#include "foundation/excel/excel_import.h"
#include "placement/imports/ledger_import.h"
#include "placement/records/code_order.h"
#include "foundation/widgets/message_boxes.h"

#include <optional>

void LedgerImporter::Run(QWidget* parent) {
  std::optional<CodeOrder> byCode;
  if (!runShowingFailure([&] { byCode.emplace(*Table, m_import.codeField); })) return;
  TFormExcel2DBF screen(parent);
  screen.Title = QStringLiteral("표준 엑셀포맷을 지원합니다.");
  screen.OnImportRow = [this](const QString& mode, const QStringList& cells) { return ImportRow(mode, cells); };
  screen.TargetTable = Table;
  screen.InitialFile = InitialFile;
  screen.InitAllowed = InitAllowed;
  screen.exec();
}

QString LedgerImporter::ImportRow(const QString& mode, const QStringList& cells) {
  return importLedgerRow(m_import, *Table, mode, cells);
}

TiLYimport::TiLYimport() : LedgerImporter(offerImport()) {}
TiLSimport::TiLSimport() : LedgerImporter(placementImport()) {}
TILMimport::TILMimport() : LedgerImporter(seekerImport()) {}
