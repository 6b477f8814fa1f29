/*
 * Describes each lookup table's spreadsheet import and export, and stores the imported rows. A
 * session owns an open table and a LookupTableRows over it, and hands out a SheetImport whose
 * callbacks lead back into that object. The caption check settles which columns hold the order and
 * the value, and the row callback reads by that result, so the check has to come first for a
 * captioned sheet.
 */
#include "office/lookup_tables/lookup_table_imports.h"

#include "office/lookup_tables/lookup_tables.h"
#include "foundation/excel/field_width.h"
#include "platform/dbf/table.h"

#include <tuple>

namespace {

using namespace Qt::StringLiterals;

class LookupTableImportSession : public ImportSession {
 public:
  LookupTableImportSession(const QString& dataFolder, const LookupTableMember& member) : m_rows(m_table, member) {
    member.open(dataFolder, m_table, true, false);
  }
  SheetImport sheetImport() override { return m_rows.sheetImport(); }

 private:
  // Declared before m_rows, which holds a reference to it: the table is built first and destroyed
  // last.
  dbf::Table m_table;
  LookupTableRows m_rows;
};

}  // namespace

QList<ExportField> lookupTableExportFields() {
  return {{u"SEQ"_s, kLookupOrderCaption}, {u"DATA"_s, kLookupValueCaption}};
}

SheetImport LookupTableRows::sheetImport() {
  SheetImport import;
  import.name = m_member.editorKey();
  import.importRow = [this](const QString&, const QStringList& cells) { return importRow(cells); };
  import.firstRowIsCaptions = [this](const QStringList& captions) {
    // Assigned on each check, so a sheet without captions clears the columns an earlier sheet
    // left, and importRow() falls back to the first two.
    m_columns = lookupCaptionColumns(captions);
    return m_columns.has_value();
  };
  import.ownCaptions = [](const QStringList& row) { return lookupCaptionColumns(row).has_value(); };
  import.target = &m_table;
  return import;
}

QString LookupTableRows::importRow(const QStringList& cells) {
  // A caption the sheet lacks has column -1 and gives a blank; a row shorter than the column gives
  // one too.
  const auto cell = [&cells](qsizetype column) { return column < 0 ? QString() : cells.value(column); };
  const QStringList row = m_columns ? QStringList{cell(m_columns->first), cell(m_columns->second)}
                                    : QStringList{cells.value(0), cells.value(1)};
  // The order and the value through the import door: never cut to the field.
  for (const auto& [field, caption, text] : {std::tuple{u"SEQ", kLookupOrderCaption, row[0].trimmed()},
                                             std::tuple{u"DATA", kLookupValueCaption, row[1].trimmed()}})
    if (QString refusal = fieldWidthRefusal(m_table, field, caption, text); !refusal.isEmpty()) return u'X' + refusal;
  // One row goes in, so one outcome comes back: "E" for a blank value, "N" for an added or updated
  // one. A width refusal has already returned "X" with its text.
  return importLookupRows(m_table, m_member, {row}).value(0) == LookupImportOutcome::Skipped ? u"E"_s : u"N"_s;
}

QList<RegisteredImport> lookupTableImports() {
  QList<RegisteredImport> imports;
  // The members live in a static list, so the lambdas can keep references to them after this loop.
  for (const LookupTableMember& member : lookupTableMembers()) {
    RegisteredImport import;
    import.name = member.editorKey();
    import.open = [&member](const QString& dataFolder, const QString&) -> std::unique_ptr<ImportSession> {
      return std::make_unique<LookupTableImportSession>(dataFolder, member);
    };
    import.exportRows = [&member](const QString& dataFolder, const QString&) {
      dbf::Table table;
      member.open(dataFolder, table, false, false);
      return tableExportRows(table, lookupTableExportFields(), {0, 1}, {}, {}).rows;
    };
    import.tables = [&member](const QString& dataFolder, const QString&) {
      return QStringList{dataFolder + u'/' + member.fileName()};
    };
    imports.append(import);
  }
  return imports;
}
