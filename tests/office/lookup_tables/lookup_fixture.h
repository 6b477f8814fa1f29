#pragma once

#include "office/agency/shell_table_layouts.h"
#include "office/lookup_tables/lookup_tables.h"
#include "foundation/tables/table_layouts.h"

#include "platform/dbf/table.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/table_peer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

// A program folder whose data folder (the program folder itself) holds the
// lookup tables a test asks for, and a reader of those tables through
// python3-dbf, a DBF reader that is not ours.
class LookupTableTest : public ProgramFolderTest {
 public:
  struct Row {
    QString seq;
    QString data;
    bool deleted = false;
    std::optional<LookupColors> colors{};
  };

 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    registerShellTables();
  }

  QString dataFolder() const { return root() + QStringLiteral("/home"); }
  static const LookupTableMember& member(int number) { return *lookupTableMember(number); }
  QString pathOf(int number) const { return dataFolder() + u'/' + member(number).fileName(); }

  // Creates table number holding rows, in record-number order.
  void createTable(int number, const QList<Row>& rows) {
    dbf::Table::create(pathOf(number), findTableLayout(member(number).fileName())->fields);
    dbf::Table table;
    table.setTableName(pathOf(number));
    table.open();
    for (const Row& row : rows) {
      table.append();
      table.setText(u"SEQ", row.seq);
      table.setText(u"DATA", row.data);
      if (row.colors) {
        table.setNumber(u"COLOR", row.colors->background);
        table.setNumber(u"FCOLOR", row.colors->text);
      }
      table.commit();
      if (row.deleted) table.deleteRecord();
    }
  }

  // Opens table number through its opener, in SEQ order.
  void open(int number, dbf::Table& table) const { member(number).open(dataFolder(), table, false, false); }

  // Every row of table number as python3-dbf reads it: fields as stored
  // (blanks kept), colours as numbers (blanks as 0).
  QList<Row> dump(int number) const {
    QList<Row> rows;
    for (const QJsonValue& value :
         tableAsPeerDumps(QStringLiteral(DBF_PEERS_DIR "/dbf_peer.py"), pathOf(number))[u"rows"].toArray()) {
      const QJsonArray cells = value[u"values"].toArray();
      Row row{cells[0].toString(), cells[1].toString(), value[u"deleted"].toBool()};
      if (cells.size() > 2) row.colors = LookupColors{quint32(cells[2].toDouble()), quint32(cells[3].toDouble())};
      rows.append(row);
    }
    return rows;
  }

  // The rows of dump() that are not deleted, as "SEQ|DATA" with the
  // blanks the fields hold.
  QStringList liveRows(int number) const {
    QStringList rows;
    for (const Row& row : dump(number))
      if (!row.deleted) rows.append(row.seq + u'|' + row.data);
    return rows;
  }

  static QString fixture(const char* name) { return QStringLiteral(SHELL_FIXTURES_DIR "/") + QLatin1String(name); }
};
