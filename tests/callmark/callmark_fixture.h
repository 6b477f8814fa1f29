#pragma once

#include "office/backup/backup_settings.h"
#include "platform/dbf/table.h"
#include "platform/secret/secret_store.h"
#include "foundation/settings/settings.h"
#include "placement/ledger/placement_table_layouts.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/run_program.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_layouts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QString>

#include <utility>

// A program folder whose data folder (the program folder itself) holds the
// tables callmark opens: the call log SLCIDT.DBF, the companies SLC.DBF,
// the job seekers ILM.DBF and the job offers ILY.DBF, empty until rows are
// added.
class CallmarkTest : public ProgramFolderTest {
 protected:
  using Values = QList<std::pair<const char*, QString>>;

  void SetUp() override {
    ProgramFolderTest::SetUp();
    registerPlacementTables();
    // The call window posts its usage notices to the maker's server: here
    // to a loopback address where nothing listens, unless a test says.
    secrets().setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:1"));
  }

  static SecretStore secrets() { return SecretStore(perPcSettingsFolder()); }

  static QString dataFolder() { return openerDataFolder(); }
  static QString dataPath(const QString& file) { return dataFolder() + u'/' + file; }

  // The company table as far as callmark reads it: the fields of its tags
  // and of the lookup.
  static QList<dbf::FieldDef> companyFields() {
    return fieldList({"SLM01 C40", "SLM04 C10", "SLM05 C10", "SLC06 C10", "SLM07 C10", "SLM12 C14", "SLM17 C10",
                      "SLM21 C10", "SLM22 C40", "SLM23 C40", "SLM27 C20", "SLM31 C10", "SLM32 C40", "SLM33 C40",
                      "SLM34 C14", "SLM39 C1", "SLM64 C20", "SLM65 C90", "SLM66 C70"});
  }

  // Every table, the call log after its layout with callLogChanges
  // replacing fields of the same name; the companies left out when asked.
  static void createCallerTables(const QList<dbf::FieldDef>& callLogChanges = {}, bool withCompanies = true) {
    QList<dbf::FieldDef> callLog = findTableLayout(u"SLCIDT.DBF")->fields;
    for (const dbf::FieldDef& change : callLogChanges)
      for (dbf::FieldDef& field : callLog)
        if (field.name == change.name) field = change;
    dbf::Table::create(dataPath(QStringLiteral("SLCIDT.DBF")), callLog);
    for (const char* file : {"ILM.DBF", "ILY.DBF"})
      dbf::Table::create(dataPath(QString::fromLatin1(file)), findTableLayout(QString::fromLatin1(file))->fields);
    if (withCompanies) dbf::Table::create(dataPath(QStringLiteral("SLC.DBF")), companyFields());
  }

  // The archive call log SLCID.DBF, empty.
  static void createArchiveLog() {
    dbf::Table::create(dataPath(QStringLiteral("SLCID.DBF")), findTableLayout(u"SLCID.DBF")->fields);
  }

  // The rows of a call log in natural order as python3-dbf reads them
  // (call_log_peer.py).
  static QJsonArray peerCallRows(const char* file) {
    const QString json = programOutput(QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral(CALLMARK_PEERS_DIR "/call_log_peer.py"),
                                        dataPath(QString::fromLatin1(file))});
    return QJsonDocument::fromJson(json.toUtf8()).array();
  }

  // The rows the call log SLCIDT.DBF counts, read afresh.
  static qint64 callLogRows() {
    dbf::Table log;
    log.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    log.open();
    return log.recordCount();
  }

  // Appends a row holding values to file; its record number.
  static qint64 addRow(const char* file, const Values& values) {
    dbf::Table table;
    table.setTableName(dataPath(QString::fromLatin1(file)));
    table.open();
    table.append();
    for (const auto& [field, value] : values) table.setText(QString::fromLatin1(field), value);
    table.commit();
    return table.recNo();
  }
};
