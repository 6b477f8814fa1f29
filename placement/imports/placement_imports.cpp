/*
 * Connects the three ledger importers to the import registry. Each registered entry keeps an
 * opener, a function giving the import description and an importer factory. Opening an entry
 * builds a session that owns the table, its code order and a fresh importer, and the session hands
 * out a SheetImport whose callbacks forward to that importer. Export takes another path: it opens
 * the table for itself and turns the rows into sheet rows without an importer.
 */
#include "placement/imports/placement_imports.h"

#include "foundation/excel/export_rows.h"
#include "office/agency/job_agency_openers.h"
#include "placement/imports/ledger_importers.h"
#include "placement/records/code_order.h"
#include "platform/dbf/table.h"

#include <optional>

namespace {

using namespace Qt::StringLiterals;

class LedgerImportSession : public ImportSession {
 public:
  LedgerImportSession(LedgerOpener open, const QString& dataFolder, const LedgerImport& import,
                      std::unique_ptr<LedgerImporter> importer)
      : m_importer(std::move(importer)) {
    open(dataFolder, m_table, true, false);
    m_byCode.emplace(m_table, import.codeField);
    // Has to be set before sheetImport() is called, because ledgerSheetImport copies this pointer
    // into the target.
    m_importer->Table = &m_table;
  }
  SheetImport sheetImport() override { return ledgerSheetImport(m_importer->BatchName(), *m_importer); }

 private:
  // Members are destroyed in reverse order, so the importer, which holds a pointer to this table,
  // goes first and the table last.
  dbf::Table m_table;
  // Optional because it can only be built once the constructor body has opened the table.
  std::optional<CodeOrder> m_byCode;
  std::unique_ptr<LedgerImporter> m_importer;
};

}  // namespace

// The callbacks hold importer by reference, so the result must not outlive it. Table and
// InitAllowed are copied here, and later changes to them on the importer do not reach the result.
SheetImport ledgerSheetImport(const QString& name, LedgerImporter& importer) {
  SheetImport import;
  import.name = name;
  import.importRow = [&importer](const QString& mode, const QStringList& cells) { return importer.ImportRow(mode, cells); };
  import.firstRowIsCaptions = [&importer](const QStringList& captions) {
    importer.SetCaptionRow(captions);
    return true;
  };
  import.ownCaptions = [&importer](const QStringList& row) { return importer.IsOwnCaptionRow(row); };
  import.ignoredColumns = [&importer] { return importer.IgnoredColumns(); };
  import.phoneColumns = [&importer] { return importer.PhoneColumns(); };
  import.target = importer.Table;
  import.initAllowed = importer.InitAllowed;
  import.findsItsRows = true;  // a record by its code
  import.replacing = [&importer](dbf::Table* replaced) { importer.SetReplaced(replaced); };
  import.recordKey = [&importer](const QStringList& cells) { return importer.RecordKey(cells); };
  return import;
}

RegisteredImport registeredLedgerImport(const QString& name, LedgerOpener open, const LedgerImport& (*import)(),
                                        const QString& table,
                                        const std::function<std::unique_ptr<LedgerImporter>()>& makeImporter) {
  RegisteredImport registered;
  registered.name = name;
  registered.open = [open, import, makeImporter](const QString& dataFolder,
                                                 const QString&) -> std::unique_ptr<ImportSession> {
    return std::make_unique<LedgerImportSession>(open, dataFolder, import(), makeImporter());
  };
  registered.exportRows = [open, import](const QString& dataFolder, const QString&) {
    dbf::Table ledger;
    open(dataFolder, ledger, false, false);
    QList<int> all;
    // Selects every export field in its declared order: four fields would give 0, 1, 2, 3.
    for (qsizetype i = 0; i < import().exportFields.size(); ++i) all.append(int(i));
    return tableExportRows(ledger, import().exportFields, all, {}, {}).rows;
  };
  registered.tables = [table](const QString& dataFolder, const QString&) { return QStringList{dataFolder + u'/' + table}; };
  return registered;
}

QList<RegisteredImport> placementImports() {
  return {registeredLedgerImport(u"구직자"_s, xOpenILM, seekerImport, u"ILM.DBF"_s,
                                 [] { return std::make_unique<TILMimport>(); }),
          registeredLedgerImport(u"구인처"_s, xOpenILY, offerImport, u"ILY.DBF"_s,
                                 [] { return std::make_unique<TiLYimport>(); }),
          registeredLedgerImport(u"취업자"_s, xOpenILS, placementImport, u"ILS.DBF"_s,
                                 [] { return std::make_unique<TiLSimport>(); })};
}
