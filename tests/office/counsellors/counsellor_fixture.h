#pragma once

// A data folder with an empty ILN.DBF (no index yet: the opener builds it),
// named as the data folder in the per-PC settings; helpers to add
// counsellors through the engine and to read the table back through
// python3-dbf, as another program sees it.

#include "office/agency/job_agency_openers.h"
#include "office/agency/shell_table_layouts.h"
#include "tests/support/catalogue_fixture.h"
#include "office/counsellors/counsellor_records.h"
#include "tests/support/run_program.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

struct PeerRow {
  bool deleted = false;
  QHash<QString, QString> values;  // C fields as stored; memo fields left out
  QString operator[](const char* field) const { return values.value(QString::fromLatin1(field)); }
};

class CounsellorTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    registerShellTables();
    dbf::Table::create(tablePath(), findTableLayout(u"ILN.DBF")->fields);
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
              QStringLiteral("[SERVER]\r\nServerName=%1\r\n").arg(dataFolder()));
  }

  QString tablePath() const { return dataPath(QStringLiteral("ILN.DBF")); }

  // Appends a counsellor through the table's own write.
  void addCounsellor(const QString& number, const QString& name, const QString& phone, const QString& mobile,
                     bool leftOut = false) {
    dbf::Table table;
    xOpenILN(dataFolder(), table, false, false);
    table.append();
    CounsellorRecord record;
    record.number = number;
    record.name = name;
    record.phone = phone;
    record.mobile = mobile;
    record.leftOutOfGroupSms = leftOut;
    writeCounsellor(table, record);
  }

  // The table's rows as python3-dbf reads them. The peer's reader does not
  // know our memo file, so memo fields are passed over; tests read memos
  // through the engine.
  QList<PeerRow> peerRows() const {
    QProcess peer;
    const QString script = QStringLiteral(
        "import sys; sys.path.insert(0, sys.argv[1]); import dbf, dbf_peer; table = dbf.Table; "
        "dbf_peer.dbf.Table = lambda *a, **k: table(*a, ignore_memos=True, **k); dbf_peer.dump(sys.argv[2])");
    peer.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), script, QStringLiteral(DBF_PEERS_DIR), tablePath()});
    EXPECT_TRUE(finishedProgram(peer));
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    const QJsonObject dump = QJsonDocument::fromJson(peer.readAllStandardOutput()).object();
    QStringList names;
    for (const QJsonValue& field : dump[QStringLiteral("fields")].toArray()) names << field.toArray()[0].toString();
    QList<PeerRow> rows;
    for (const QJsonValue& row : dump[QStringLiteral("rows")].toArray()) {
      PeerRow peerRow;
      peerRow.deleted = row[QStringLiteral("deleted")].toBool();
      const QJsonArray values = row[QStringLiteral("values")].toArray();
      for (int i = 0; i < names.size() && i < values.size(); ++i)
        if (values[i].isString()) peerRow.values.insert(names[i], values[i].toString());
      rows << peerRow;
    }
    return rows;
  }

  // The memo of record recNo, read through the engine.
  QString memoOf(qint64 recNo) const {
    dbf::Table table;
    table.setTableName(tablePath());
    table.open();
    table.go(recNo);
    return table.text(u"ILN88");
  }
};
