#pragma once

// A data folder with an empty consultation log (SLFRONT.DBF in its layout),
// entries added by field, and rows read back through python3-dbf.
#include "tests/placement/ledger/ledger_fixture.h"
#include "organiser/organiser_tables.h"
#include "foundation/tables/table_openers.h"
#include "tests/support/run_program.h"

#include <QMap>

class FrontFolderTest : public LedgerFolderTest {
 protected:
  using Values = QList<std::pair<const char*, QString>>;

  void SetUp() override {
    LedgerFolderTest::SetUp();
    registerOrganiserTables();
    dbf::Table::create(dataPath("SLFRONT.DBF"), findTableLayout(u"SLFRONT.DBF")->fields);
  }

  // An entry of date and time, by the counsellor, with more fields.
  static qint64 addEntry(const QString& date, const QString& time, const QString& counsellor, const Values& more = {}) {
    return addRow("SLFRONT.DBF",
                  Values{{"SLFRONT01", date}, {"SLFRONT02", time}, {"SLFRONT03", counsellor}, {"SLFRONT99", "good"}} +
                      more);
  }

  // Every live row of SLFRONT.DBF as python3-dbf reads it: field -> trimmed
  // text. The peer reads no SMT memo file: the memo is read through
  // memoOf.
  static QList<QMap<QString, QString>> entriesAsPeerReads() {
    QProcess peer;
    const QString script = QStringLiteral(
        "import sys; sys.path.insert(0, sys.argv[1]); import dbf, dbf_peer; table = dbf.Table; "
        "dbf_peer.dbf.Table = lambda *a, **k: table(*a, ignore_memos=True, **k); dbf_peer.dump(sys.argv[2])");
    peer.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), script, QStringLiteral(DBF_PEERS_DIR), dataPath("SLFRONT.DBF")});
    EXPECT_TRUE(finishedProgram(peer));
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    const QJsonDocument dump = QJsonDocument::fromJson(peer.readAllStandardOutput());
    const QJsonArray fields = dump["fields"].toArray();
    QList<QMap<QString, QString>> rows;
    for (const QJsonValue& row : dump["rows"].toArray()) {
      if (row[u"deleted"].toBool()) continue;
      QMap<QString, QString> values;
      for (qsizetype i = 0; i < fields.size(); ++i)
        values.insert(fields[i][0].toString(), row[u"values"][i].toString().trimmed());
      rows.append(values);
    }
    return rows;
  }

  // The memo of row recNo, read through the engine.
  static QString memoOf(qint64 recNo) {
    dbf::Table table;
    table.setTableName(dataPath("SLFRONT.DBF"));
    table.open();
    table.go(recNo);
    return table.text(u"SLFRONT88");
  }

  // The log opened as the screen opens it.
  static void openLog(dbf::Table& table) { xOpenSLFRONT(dataFolder(), table, true, false); }
};
