// A restore of the data folder while callmark runs on it in a process of
// its own, as on another PC: callmark lets go of its tables, the restore
// goes through, and callmark then shows the restored log and logs into it.
#include "office/backup/backup_restore.h"
#include "platform/archive/zip_archive.h"
#include "tests/callmark/callmark_fixture.h"
#include "tests/callmark/callmark_pc_process.h"
#include "tests/support/qstring_printing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <memory>
#include <vector>

namespace {

const QString kPassword = QStringLiteral("pw-4711");

class RestoreBesideCallmarkTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();
    writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\n"));
  }

  // The program folder of callmark pc of case kind, its data folder home().
  QString pcHome(qsizetype kind, qsizetype pc) {
    if (kind == 0 && pc == 0) return home();
    const QString folder = root() + QStringLiteral("/pc%1-%2/").arg(kind).arg(pc);
    writeFile(folder + QStringLiteral("LOG/SLUSER.INI"),
              QStringLiteral("[SERVER]\r\nServerName=") + home() + QStringLiteral("\r\n"));
    writeFile(folder + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\n"));
    SecretStore(folder + QStringLiteral("LOG")).setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:1"));
    return folder;
  }

  // An archive of the caller tables as they are now, with a call log of
  // two calls in place of the live one.
  QString archive() {
    const QString log = root() + QStringLiteral("/SLCIDT.DBF");
    QFile::remove(log);
    dbf::Table::create(log, findTableLayout(u"SLCIDT.DBF")->fields);
    dbf::Table table;
    table.setTableName(log);
    table.open();
    for (const char* number : {"02  -111-0801", "02  -111-0802"}) {
      table.append();
      table.setText(u"CIDDATE", QStringLiteral("2024.03.01"));
      table.setText(u"CIDTIME", QStringLiteral("08:00"));
      table.setText(u"CIDTELE", QString::fromLatin1(number));
      table.setText(u"CIDSTAT", QStringLiteral("T"));
      table.commit();
      table.unlockRecord();
    }
    table.close();
    const QString target = root() + QStringLiteral("/backup.zip");
    QFile::remove(target);
    EXPECT_TRUE(archive::writeZip(target,
                                  {{log, QStringLiteral("SLCIDT.DBF")},
                                   {dataPath(QStringLiteral("SLC.DBF")), QStringLiteral("SLC.DBF")},
                                   {dataPath(QStringLiteral("ILM.DBF")), QStringLiteral("ILM.DBF")},
                                   {dataPath(QStringLiteral("ILY.DBF")), QStringLiteral("ILY.DBF")}},
                                  kPassword));
    return target;
  }
};

// Waits up to 15 s (its poll comes every 3 seconds) for pc's grid to hold
// numbers, and returns the grid as it is then.
QStringList gridOnceIt(CallmarkPc& pc, const QStringList& numbers) {
  QStringList grid;
  QElapsedTimer waited;
  waited.start();
  while ((grid = pc.run("grid")) != numbers && waited.elapsed() < 15'000) QThread::msleep(250);
  return grid;
}

// The restore table: the callmarks of the office running while the restore
// goes through, from an archive that holds no index files (the restore
// takes the log's index away), each lets go, shows the restored log and
// logs into it; a callmark started after finds the folder ready. The first
// callmark to open the log builds its index while the others wait, and
// none holds the log without it meanwhile.
TEST_F(RestoreBesideCallmarkTest, EveryCallmarkOfTheOfficeLetsGoAndLogsIntoTheRestoredLog) {
  const struct {
    const char* what;
    int callmarks;
    bool thirdStartedAfter;
  } cases[] = {
      {"one callmark", 1, false},
      {"two callmarks and a third started after", 2, true},
  };
  for (qsizetype kind = 0; kind < qsizetype(std::size(cases)); ++kind) {
    const auto& c = cases[kind];
    SCOPED_TRACE(c.what);
    const QString backup = archive();
    std::vector<std::unique_ptr<CallmarkPc>> pcs;
    for (int pc = 0; pc < c.callmarks; ++pc) {
      pcs.push_back(std::make_unique<CallmarkPc>(pcHome(kind, pc), true));
      ASSERT_TRUE(pcs.back()->answer().isEmpty());
    }
    QStringList logged{QStringLiteral("021110801"), QStringLiteral("021110802")};
    QStringList afterRestore;
    pcs[0]->run("call 0317770901 09:01");
    ASSERT_TRUE(pcs[0]->run("grid").contains(QStringLiteral("0317770901")));

    const RestoreResult result = restoreBackup(backup, dataFolder(), kPassword);
    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.entryName.toStdString() << " " << result.detail.toStdString();
    // A carrier's call on each PC at once, before its poll: its key is
    // looked for in the restored log, which has no index yet.
    for (qsizetype pc = 0; pc < qsizetype(pcs.size()); ++pc) {
      const QString number = QStringLiteral("03177708%1%2").arg(kind).arg(pc);
      pcs[pc]->run("carrier " + number.toLatin1() + " 09:02 kt-r" + QByteArray::number(kind) + '-' + QByteArray::number(pc));
      afterRestore << number;
    }

    logged << afterRestore;
    for (auto& pc : pcs) EXPECT_EQ(gridOnceIt(*pc, logged), logged);
    if (c.thirdStartedAfter) {
      pcs.push_back(std::make_unique<CallmarkPc>(pcHome(kind, c.callmarks), true));
      EXPECT_TRUE(pcs.back()->answer().isEmpty());
    }
    for (qsizetype pc = 0; pc < qsizetype(pcs.size()); ++pc) {
      logged << QStringLiteral("03177709%1%2").arg(kind).arg(pc);
      pcs[pc]->run("call " + logged.last().toLatin1() + " 09:03");
    }
    for (auto& pc : pcs) {
      EXPECT_EQ(gridOnceIt(*pc, logged), logged);
      EXPECT_EQ(pc->ask("waiting"), QStringLiteral("0")) << pc->ask("status").toStdString();
    }
  }
}

}  // namespace
