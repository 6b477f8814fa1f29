#pragma once

#include "foundation/settings/settings.h"
#include "foundation/tables/table_layouts.h"
#include "office/agency/shell_table_layouts.h"
#include "placement/ledger/placement_table_layouts.h"
#include "office/backup/backup_run.h"
#include "office/backup/backup_settings.h"
#include "platform/dbf/memo_file.h"
#include "platform/dbf/table.h"
#include "platform/secret/secret_store.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/run_program.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace backup_fixture {

inline const QString kFtpPeer = QStringLiteral(FTP_PEERS_DIR "/ftp_peer.py");
inline const QString kReportPeer = QStringLiteral(SHELL_PEERS_DIR "/form_post_peer.py");
inline const QString kPassword = QStringLiteral("pw-4711");
inline const QDateTime kRunTime(QDate(2024, 3, 3), QTime(9, 5));

using Snapshot = QMap<QString, QByteArray>;

// Every file under folder by its relative path, and every folder (as
// "<folder>"), through linked folders too.
inline Snapshot snapshot(const QString& folder) {
  Snapshot files;
  QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = QDir(folder).relativeFilePath(path);
    if (it.fileInfo().isDir()) {
      files.insert(name, "<folder>");
      continue;
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    files.insert(name, file.readAll());
  }
  return files;
}

// The names whose contents differ between two snapshots, or that only one
// holds: a short message where the snapshots themselves would fill pages.
inline QStringList differences(const Snapshot& a, const Snapshot& b) {
  QStringList names;
  for (auto it = a.cbegin(); it != a.cend(); ++it)
    if (!b.contains(it.key()) || b.value(it.key()) != it.value()) names.append(it.key());
  for (auto it = b.cbegin(); it != b.cend(); ++it)
    if (!a.contains(it.key())) names.append(it.key());
  return names;
}

using ArchiveFiles = QList<std::pair<QString, QByteArray>>;

// An archive made by stock zip with the traditional encryption, its entries
// in the order given; an empty list gives an empty archive.
inline QString handMadeArchive(const QString& target, const ArchiveFiles& files, const QString& password) {
  if (files.isEmpty()) {
    const QString script = QStringLiteral("import sys, zipfile\nzipfile.ZipFile(sys.argv[1], 'w').close()\n");
    EXPECT_EQ(runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, target}).first, 0);
    return target;
  }
  QTemporaryDir folder;
  QStringList names;
  for (const auto& [name, bytes] : files) {
    const QString path = folder.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    names.append(name);
  }
  QProcess zip;
  zip.setWorkingDirectory(folder.path());
  zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-P"), password, target} + names);
  EXPECT_TRUE(finishedProgram(zip));
  EXPECT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().toStdString();
  return target;
}

class RecordingView : public BackupView {
 public:
  void showProgress(const QString&, int, int) override {}
  void hideProgress() override {}
  void showStatus(const QString& text) override { statuses.append(text); }
  void hideStatus() override {}
  QString chooseTarget(const QString& proposedPath) override {
    proposed = proposedPath;
    return chosen;
  }
  void showMessage(const QString& text) override { messages.append(text); }
  // Stops the run at the stopAt-th question (never when 0).
  bool stopAsked() override { return stopAt > 0 && ++asked >= stopAt; }

  int stopAt = 0;
  int asked = 0;
  QString chosen;
  QString proposed;
  QStringList statuses;
  QStringList messages;
};

// A program folder whose data folder is root()/data, holding tables,
// period folders, templates, settings and files a backup must leave out.
// Secrets go to the store's file: no keyring answers in the tests.
class BackupTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    // A restore checks each table against the layout the program knows.
    registerShellTables();
    registerPlacementTables();
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
              QStringLiteral("[SERVER]\r\nServerName=%1\r\nSiteCode=\"A1 \"\r\n").arg(data()));
    ASSERT_TRUE(QDir().mkpath(data()));
    const auto history = findLayout(QStringLiteral("SLBACK.DBF"));
    dbf::Table::create(data() + QStringLiteral("/SLBACK.DBF"), history);
    createSeekers(3);
    for (const char* name : {"SLM.NSX", "POSTCODE.DBF", "SLSONG01.DBF", "notes.doc", "Coin/COIN2024.DBF",
                             "Coin/COIN2024.SMT", "Coin/COIN2024.NSX", "TIME/T2024.DBF", "MONTH/M202403.DAT",
                             "IMAGE/M0000000001.OLE", "BILL/B2024.DBF", "BILL/B2024.SMT", "SYS/IKPRT#02.TXT",
                             "SYS/readme.doc", "MEMO/M1.TXT", "LOG/SLUSER.INI", "LOG/SLSTRING.INI", "LOG/KEEP.TXT"})
      plantFile(data() + QLatin1Char('/') + QLatin1String(name));
    secrets().setValue(kBackupPasswordKey, kPassword);
  }

  // A table or memo file the engine opens (a restore checks them), or a
  // text naming the file.
  static void plantFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    if (path.endsWith(QStringLiteral(".DBF"))) {
      dbf::Table::create(path, fieldList({"NOTE C20"}));
    } else if (path.endsWith(QStringLiteral(".SMT"))) {
      QFile memo(path);
      ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
      memo.write(dbf::MemoFile::emptyFile());
    } else {
      writeFile(path, QStringLiteral("%1 내용\r\n").arg(QFileInfo(path).fileName()));
    }
  }

  static QList<dbf::FieldDef> findLayout(const QString& name) {
    for (const TableLayout& layout : shellTableLayouts())
      if (layout.name == name) return layout.fields;
    ADD_FAILURE() << "no layout " << name.toStdString();
    return {};
  }

  void createSeekers(int count) {
    // The seekers' own layout, and a memo field of another version beside
    // it, so that the table has a memo file.
    QList<dbf::FieldDef> fields = findTableLayout(u"ILM.DBF")->fields;
    fields += fieldList({"ILM99 M"});
    dbf::Table::create(data() + QStringLiteral("/ILM.DBF"), fields);
    dbf::Table table;
    table.setFolder(data());
    table.setTableName(QStringLiteral("ILM.DBF"));
    table.open();
    for (int i = 1; i <= count; ++i) {
      table.append();
      table.setText(u"ILM01", QString::number(i));
      table.setText(u"ILM02", QStringLiteral("구직자%1").arg(i));
      table.setText(u"ILM99", QStringLiteral("메모 %1").arg(i));
      table.commit();
      table.unlockRecord();
    }
    table.close();
  }

  QString data() const { return root() + QStringLiteral("/data"); }
  SecretStore secrets() const { return SecretStore(perPcSettingsFolder()); }

  // The rows of SLBACK.DBF, each as its six fields joined by "|".
  QStringList historyRows() const {
    dbf::Table table;
    table.setFolder(data());
    table.setTableName(QStringLiteral("SLBACK.DBF"));
    table.open();
    QStringList rows;
    for (table.goTop(); !table.eof(); table.skip()) {
      QStringList fields;
      for (const char* name : {"SLBACK01", "SLBACK02", "SLBACK03", "SLBACK04", "SLBACK05", "SLBACK11"})
        fields.append(table.text(QString::fromLatin1(name)).trimmed());
      rows.append(fields.join(QLatin1Char('|')));
    }
    return rows;
  }

  // A report server answering reply; its requests are read by reports().
  std::unique_ptr<LoopbackPeer> startReportServer(const QString& reply) {
    const QString script = root() + QStringLiteral("/replies.json");
    QFile replies(script);
    EXPECT_TRUE(replies.open(QIODevice::WriteOnly));
    replies.write(QJsonDocument(QJsonObject{{QStringLiteral("/call/csprogram/csBak.asp"), reply}}).toJson());
    replies.close();
    auto peer = std::make_unique<LoopbackPeer>(kReportPeer, QStringList{reportLog(), script});
    EXPECT_GT(peer->port(), 0);
    secrets().setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:%1").arg(peer->port()));
    return peer;
  }
  QString reportLog() const { return root() + QStringLiteral("/reports.jsonl"); }
  QList<QJsonObject> reports() const {
    QList<QJsonObject> requests;
    for (const QByteArray& line : bytesOf(reportLog()).split('\n'))
      if (!line.isEmpty()) requests.append(QJsonDocument::fromJson(line).object());
    return requests;
  }

  // The host name as the report sends it (host names need no encoding).
  static QString user() { return QSysInfo::machineHostName(); }

  BackupResult localBackup(RecordingView& view) {
    TFormSLBackDone backup(view);
    backup.SkipDialog = true;
    return backup.RunBackup(kRunTime);
  }
};

}  // namespace backup_fixture
