/*
 * Connects the releases with the shared spreadsheet exchange. releaseExportFields fixes one column
 * order for the export, the caption matching and importReleaseRow. releaseSheetImport builds the
 * import from callbacks that share one Reading: the caption row fills its columns, replacing sets
 * its table, and importRow passes both on with each row. releaseImports registers that same import
 * for runs that open the table by data folder.
 */
#include "companies/releases/release_imports.h"

#include "companies/releases/release_import.h"
#include "foundation/excel/sheet_columns.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <memory>

namespace {

using namespace Qt::StringLiterals;

const QString kReleaseImportName = u"출고현황"_s;

// The session owns the cursor that its SheetImport refers to, so it must outlive that import.
class ReleaseImportSession : public ImportSession {
 public:
  explicit ReleaseImportSession(const QString& dataFolder) { xOpenSLMODEL(dataFolder, m_releases, true, false); }
  SheetImport sheetImport() override { return releaseSheetImport(m_releases); }

 private:
  dbf::Table m_releases;
};

}  // namespace

QList<ExportField> releaseExportFields() {
  // The position counts, since importReleaseRow takes cells by index: SLMODEL09 stands before
  // SLMODEL07, so index 6 is the map serial and index 7 the dealer code.
  return {{u"SLMODEL01"_s, u"일련번호(부터)"_s}, {u"SLMODEL02"_s, u"일련번호(까지)"_s}, {u"SLMODEL03"_s, u"출고일자"_s},
          {u"SLMODEL04"_s, u"모델명"_s},         {u"SLMODEL05"_s, u"제품사양"_s},       {u"SLMODEL06"_s, u"수입원"_s},
          {u"SLMODEL09"_s, u"맵시리얼"_s},       {u"SLMODEL07"_s, u"판매처코드"_s},     {u"SLMODEL08"_s, u"판매처명"_s}};
}

SheetImport releaseSheetImport(dbf::Table& releases) {
  SheetImport import;
  import.name = kReleaseImportName;
  // The register's own export is read by its captions, whatever the user
  // added to it; any other sheet in the export's column order.
  struct Reading {
    SheetColumns columns;
    dbf::Table* replaced = nullptr;  // mode "init": the table being replaced
  };
  // The callbacks run after this function has returned, so they share ownership of the reading.
  const auto reading = std::make_shared<Reading>();
  import.firstRowIsCaptions = [reading](const QStringList& captions) {
    reading->columns.setCaptionRow(releaseExportFields(), captions, {0});
    return true;
  };
  import.ownCaptions = [](const QStringList& row) { return SheetColumns::isCaptionRow(releaseExportFields(), row); };
  import.ignoredColumns = [reading] { return reading->columns.ignored(); };
  import.importRow = [&releases, reading](const QString& mode, const QStringList& cells) {
    return importReleaseRow(releases, mode, reading->columns.inColumnOrder(cells, releaseExportFields().size()),
                            &reading->columns, reading->replaced);
  };
  import.replacing = [reading](dbf::Table* replaced) { reading->replaced = replaced; };
  import.target = &releases;
  import.initAllowed = true;
  import.findsItsRows = true;  // a release by its serial
  return import;
}

QList<RegisteredImport> releaseImports() {
  RegisteredImport releases;
  releases.name = kReleaseImportName;
  releases.open = [](const QString& dataFolder, const QString&) -> std::unique_ptr<ImportSession> {
    return std::make_unique<ReleaseImportSession>(dataFolder);
  };
  releases.exportRows = [](const QString& dataFolder, const QString&) {
    dbf::Table table;
    xOpenSLMODEL(dataFolder, table, false, false);
    QList<int> all;
    // Every export column is asked for, by its index in releaseExportFields.
    for (int i = 0; i < releaseExportFields().size(); ++i) all.append(i);
    return tableExportRows(table, releaseExportFields(), all, {}, {}).rows;
  };
  releases.tables = [](const QString& dataFolder, const QString&) { return QStringList{dataFolder + u"/SLMODEL.DBF"_s}; };
  return {releases};
}
