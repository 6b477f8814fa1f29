/*
 * Runs a ledger's sheet import: Run puts the table in code order and opens the import screen,
 * which works back through this object. SetCaptionRow settles the column mapping that ImportRow
 * then reads, so it has to precede the rows.
 */
#include "placement/imports/ledger_importers.h"

#include "foundation/excel/caption_columns.h"
#include "foundation/excel/excel_import.h"
#include "platform/failure.h"
#include "placement/imports/placement_imports.h"
#include "placement/records/code_order.h"
#include "foundation/widgets/message_boxes.h"

#include <optional>

void LedgerImporter::Run(QWidget* parent) {
  // Optional so that it can be built inside the failure guard yet last, declared before screen,
  // until the dialog is gone.
  std::optional<CodeOrder> byCode;
  if (!runShowingFailure([&] { byCode.emplace(*Table, m_import.codeField); })) return;
  TFormExcel2DBF screen(parent);
  screen.Title = QStringLiteral("표준 엑셀포맷을 지원합니다.");
  screen.setImport(ledgerSheetImport(m_batchName, *this));
  screen.InitialFile = InitialFile;
  screen.exec();
}

void LedgerImporter::SetCaptionRow(const QStringList& captions) {
  if (captions != m_captions) {
    m_captions = captions;
    m_sheetImport = importForCaptions(m_import, captions);
  }
  // Checked even when the captions are unchanged, so a refused sheet offered again is refused
  // again.
  if (!m_sheetImport.missingColumns.isEmpty())
    throw Failure(Failure::Kind::InvalidArgument, missingCaptionsRefusal(m_sheetImport.missingColumns));
}

QString LedgerImporter::ImportRow(const QString& mode, const QStringList& cells) {
  return importLedgerRow(m_sheetImport, *Table, mode, cells, m_replaced);
}

// The base keeps only a reference to the import, which stays valid because offerImport and its
// siblings return function-local statics.
TiLYimport::TiLYimport() : LedgerImporter(offerImport(), QStringLiteral("구인처")) {}
TiLSimport::TiLSimport() : LedgerImporter(placementImport(), QStringLiteral("취업자")) {}
TILMimport::TILMimport() : LedgerImporter(seekerImport(), QStringLiteral("구직자")) {}
