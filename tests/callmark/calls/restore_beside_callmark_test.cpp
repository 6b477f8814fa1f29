// A restore of the data folder while callmark runs on it in a process of
// its own, as on another PC: callmark lets go of its tables, the restore
// goes through, and callmark then shows the restored log and logs into it.
#include "office/backup/backup_restore.h"
#include "platform/archive/zip_archive.h"
#include "tests/callmark/callmark_fixture.h"
#include "tests/callmark/callmark_pc_process.h"
#include "tests/support/qstring_printing.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

const QString kPassword = QStringLiteral("pw-4711");

class RestoreBesideCallmarkTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();
    writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\n"));
  }

  // An archive of the caller tables as they are now, with a call log of
  // two calls in place of the live one.
  QString archive() {
    const QString log = root() + QStringLiteral("/SLCIDT.DBF");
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
    EXPECT_TRUE(archive::writeZip(target,
                                  {{log, QStringLiteral("SLCIDT.DBF")},
                                   {dataPath(QStringLiteral("SLC.DBF")), QStringLiteral("SLC.DBF")},
                                   {dataPath(QStringLiteral("ILM.DBF")), QStringLiteral("ILM.DBF")},
                                   {dataPath(QStringLiteral("ILY.DBF")), QStringLiteral("ILY.DBF")}},
                                  kPassword));
    return target;
  }
};

TEST_F(RestoreBesideCallmarkTest, CallmarkLetsGoAndShowsTheRestoredLog) {
  const QString backup = archive();
  CallmarkPc callmark(home(), true);
  ASSERT_TRUE(callmark.answer().isEmpty());
  callmark.run("call 0317770901 09:01");
  ASSERT_EQ(callmark.run("grid"), QStringList{QStringLiteral("0317770901")});

  const RestoreResult result = restoreBackup(backup, dataFolder(), kPassword);
  ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.entryName.toStdString() << " " << result.detail.toStdString();

  // Its poll comes every 3 seconds.
  QStringList grid;
  QElapsedTimer waited;
  waited.start();
  while ((grid = callmark.run("grid")).size() != 2 && waited.elapsed() < 15'000) QThread::msleep(250);
  EXPECT_EQ(grid, (QStringList{QStringLiteral("021110801"), QStringLiteral("021110802")}));
  callmark.run("call 0317770903 09:03");
  EXPECT_EQ(callmark.run("grid"), (QStringList{QStringLiteral("021110801"), QStringLiteral("021110802"),
                                               QStringLiteral("0317770903")}));
  EXPECT_EQ(callmark.ask("waiting"), QStringLiteral("0"));
}

}  // namespace
