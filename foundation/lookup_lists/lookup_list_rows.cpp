/*
 * Connects a lookup list kept in SLWITH.DBF to the sheet import and export. A session opens the
 * table and lends it to LookupListRows, whose callbacks collect the sheet's cells in m_entries by
 * position; the table is written only when writeWhole hands them to importLookupEntries. The
 * registered import turns the code it is given into field names through lookupListOf, for reading
 * and for exporting alike.
 */
#include "foundation/lookup_lists/lookup_list_rows.h"

#include "foundation/excel/export_rows.h"
#include "platform/dbf/table.h"

namespace {

using namespace Qt::StringLiterals;

const QString kListTable = u"SLWITH.DBF"_s;

void openListTable(dbf::Table& table, const QString& dataFolder) {
  table.setFolder(dataFolder);
  table.setTableName(kListTable);
  table.open();
}

class LookupListImportSession : public ImportSession {
 public:
  // m_rows keeps a reference to m_table, so m_table must stay declared before it; the table is
  // opened only after both exist.
  LookupListImportSession(const QString& dataFolder, const QStringList& fields) : m_rows(m_table, fields) {
    openListTable(m_table, dataFolder);
  }
  SheetImport sheetImport() override { return m_rows.sheetImport(); }

 private:
  dbf::Table m_table;
  LookupListRows m_rows;
};

}  // namespace

SheetImport LookupListRows::sheetImport() {
  // Most callbacks capture this, so the LookupListRows must outlive the returned SheetImport;
  // ownCaptions holds its own copy of the fields instead.
  SheetImport import;
  import.name = kLookupListImportName;
  import.scope = m_fields.join(u' ');
  import.target = &m_table;
  import.firstRowIsCaptions = [this](const QStringList& captions) { return isLookupListCaptionRow(captions, m_fields); };
  import.ownCaptions = [fields = m_fields](const QStringList& row) { return isLookupListCaptionRow(row, fields); };
  import.dataStartsAt = [this](int firstDataRow) { m_firstDataRow = firstDataRow; };
  import.begin = [this](const QString&, bool) { m_entries.clear(); };
  import.importNumberedRow = [this](int sheetRow, const QString&, const QStringList& cells) {
    gather(sheetRow, cells);
    return u"N"_s;
  };
  import.writeWhole = [this](const std::function<void(qint64)>& written) {
    m_written = importLookupEntries(m_table, m_fields, m_entries, [&](qint64 n) {
      written(n);
      if (progress) progress(n);
    });
  };
  return import;
}

// dataStartsAt must have run first: with m_firstDataRow 2, sheet row 4 becomes entry 2, and entry
// 1 is padded blank if row 3 never came.
void LookupListRows::gather(int sheetRow, const QStringList& cells) {
  // Entry k is the k-th row after the caption row; a row the sheet leaves
  // out stays a blank entry.
  const qsizetype entry = sheetRow - m_firstDataRow;
  while (m_entries.size() <= entry) m_entries.append(QStringList());
  // Cells past the list's fields are dropped; a short row stays short, and its missing cells are
  // written blank.
  m_entries[entry] = cells.mid(0, m_fields.size());
}

RegisteredImport lookupListImport() {
  RegisteredImport import;
  import.name = kLookupListImportName;
  import.open = [](const QString& dataFolder, const QString& code) -> std::unique_ptr<ImportSession> {
    return std::make_unique<LookupListImportSession>(dataFolder, lookupListOf(code).fields());
  };
  import.exportRows = [](const QString& dataFolder, const QString& code) {
    const QStringList fields = lookupListOf(code).fields();
    dbf::Table table;
    openListTable(table, dataFolder);
    QList<int> chosen;
    for (int i = 0; i < fields.size(); ++i) chosen.append(i);
    return tableExportRows(table, lookupListExportFields(fields), chosen, {}, {}).rows;
  };
  import.tables = [](const QString& dataFolder, const QString&) { return QStringList{dataFolder + u'/' + kListTable}; };
  return import;
}
