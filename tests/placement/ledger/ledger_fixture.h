#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <utility>

#include "platform/dbf/table.h"
#include "placement/ledger/placement_table_layouts.h"
#include "tests/support/program_folder_fixture.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_catalogue.h"
#include "foundation/tables/table_layouts.h"
#include "tests/support/table_peer.h"

// A program folder that is also the data folder, with the ledger tables
// (ILM, ILY, ILS, ILH) in their layouts and, for the tables of other
// modules that hang on a ledger record, a character field for every field
// their tags name.
class LedgerFolderTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    registerPlacementTables();
    for (const char* file : {"ILM.DBF", "ILY.DBF", "ILS.DBF", "ILH.DBF"})
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
  }

  static QString dataFolder() { return openerDataFolder(); }
  static QString dataPath(const char* file) { return dataFolder() + u'/' + QString::fromLatin1(file); }

  // A table of another module: a character field of width for every field
  // its catalogue tags name, and the extra fields asked for.
  static void createDependantTable(const char* file, int width, const QList<dbf::FieldDef>& extra = {}) {
    QList<dbf::FieldDef> fields;
    const std::optional<CatalogueRow> row = findCatalogueRow(QString::fromLatin1(file));
    for (const dbf::TagDef& tag : row->tags)
      for (const QString& name : tag.key.split(u'+'))
        if (!fields.contains(dbf::FieldDef{name, 'C', width, 0})) fields.append({name, 'C', width, 0});
    dbf::Table::create(dataPath(file), fields + extra);
  }

  // Appends a row holding values; deleted when asked. Returns its number.
  static qint64 addRow(const char* file, const QList<std::pair<const char*, QString>>& values, bool deleted = false) {
    dbf::Table table;
    table.setTableName(dataPath(file));
    table.open();
    table.append();
    for (const auto& [field, value] : values) table.setText(QString::fromLatin1(field), value);
    table.commit();
    if (deleted) table.deleteRecord();
    return table.recNo();
  }

  // file as python3-dbf reads it: {"fields": [[name, type, width, ...], ...],
  // "rows": [{"deleted": bool, "values": [...]}, ...]}.
  static QJsonDocument peerDump(const char* file) {
    return tableAsPeerDumps(QStringLiteral(DBF_PEERS_DIR "/dbf_peer.py"), dataPath(file));
  }

  // The rows of file as python3-dbf reads them: "-" for a deleted row,
  // "+" for a live one, followed by the trimmed text of field.
  static QStringList rowsAsPeerReads(const char* file, const char* field) {
    return rowsAsPeerReads(file, {QString::fromLatin1(field)});
  }

  // The same with the trimmed texts of several fields, joined by "|".
  static QStringList rowsAsPeerReads(const char* file, const QStringList& fields) {
    const QJsonDocument dump = peerDump(file);
    QList<qsizetype> columns;
    for (const QString& field : fields) {
      qsizetype column = 0;
      while (column < dump["fields"].toArray().size() && dump["fields"][column][0] != field) ++column;
      columns.append(column);
    }
    QStringList rows;
    for (const QJsonValue& row : dump["rows"].toArray()) {
      QStringList values;
      for (const qsizetype column : columns) values.append(row[u"values"][column].toString().trimmed());
      rows.append((row[u"deleted"].toBool() ? u'-' : u'+') + values.join(u'|'));
    }
    return rows;
  }
};
