#include "backup/backup_contents.h"
#include "backup/backup_report.h"
#include "backup/backup_restore.h"
#include "backup_fixture.h"

using namespace backup_fixture;

namespace {

const QStringList kArchived = {
    "BILL/B2024.DBF", "Coin/COIN2024.DBF", "Coin/COIN2024.SMT", "ILM.DBF",   "ILM.SMT",          "IMAGE/M0000000001.OLE",
    "LOG/SLSTRING.INI", "MEMO/M1.TXT",    "MONTH/M202403.DAT", "SLBACK.DBF", "SYS/IKPRT#02.TXT", "TIME/T2024.DBF"};

TEST_F(BackupTest, TakesTheTablesTemplatesAndSettingsButNoIndexesOrShippedTables) {
  QStringList names;
  for (const archive::ZipSource& source : backupSources(data(), true)) names.append(source.entryName);
  QStringList sorted = names;
  sorted.sort();
  EXPECT_EQ(sorted, kArchived);
  EXPECT_EQ(names.first(), QStringLiteral("ILM.DBF"));  // the data folder's own tables come first
  EXPECT_EQ(names.last(), QStringLiteral("LOG/SLSTRING.INI"));

  names.clear();
  for (const archive::ZipSource& source : backupSources(data(), false)) names.append(source.entryName);
  EXPECT_FALSE(names.contains(QStringLiteral("IMAGE/M0000000001.OLE")));
}

TEST_F(BackupTest, LocalBackupRoundTripRestoresTheFolderByteForByte) {
  const Snapshot before = snapshot(data());
  const auto server = startReportServer(QStringLiteral("9|접수|0"));
  RecordingView view;
  const BackupResult result = localBackup(view);

  // No SLBACK.INI: the archive goes into the data folder under the local name.
  const QString archivePath = data() + QStringLiteral("/pelnor-2024-03-03-0905.zip");
  ASSERT_EQ(result.outcome, BackupOutcome::Done);
  EXPECT_EQ(result.archivePath, archivePath);
  EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join(QLatin1Char(';')).toStdString();
  EXPECT_EQ(result.statusText, QStringLiteral("저장위치 [ %1 ] 파일을 보관하였습니다.\r").arg(archivePath));

  const auto [listCode, listing] = runProgram(QStringLiteral("unzip"), {QStringLiteral("-l"), archivePath});
  ASSERT_EQ(listCode, 0);
  for (const QString& name : kArchived) EXPECT_TRUE(listing.contains(QStringLiteral("   ") + name)) << name.toStdString();
  EXPECT_FALSE(listing.contains(QStringLiteral(".NSX"), Qt::CaseInsensitive));
  EXPECT_FALSE(QString(listing).remove(archivePath).contains(data()));
  EXPECT_EQ(runProgram(QStringLiteral("unzip"), {QStringLiteral("-tq"), QStringLiteral("-P"), kPassword, archivePath}).first, 0);
  EXPECT_NE(runProgram(QStringLiteral("unzip"), {QStringLiteral("-tq"), QStringLiteral("-P"), QStringLiteral("90817263"), archivePath}).first, 0);

  // The location is cut to the width of SLBACK04, in the row and the report.
  const QString size = megabyteText(QFileInfo(archivePath).size());
  const QString location = archivePath.left(50);
  EXPECT_EQ(historyRows(), QStringList{QStringLiteral("2024.03.03|09:05|%1|%2|%3|3").arg(user(), location, size)});
  const QList<QJsonObject> posted = reports();
  ASSERT_EQ(posted.size(), 1);
  EXPECT_EQ(posted[0]["path"].toString(), QStringLiteral("/call/csprogram/csBak.asp"));
  EXPECT_EQ(posted[0]["type"].toString(), QStringLiteral("application/x-www-form-urlencoded"));
  EXPECT_TRUE(posted[0]["agent"].toString().startsWith(QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0;")));
  EXPECT_EQ(posted[0]["body"].toString(),
            QStringLiteral("SERI=A1 &DATE=2024.03.03&TIME=09:05&USER=%1&FILE=%2&SIZE=%3&GCNT=3&HCNT=0")
                .arg(user(), QString(location).replace(QStringLiteral("/"), QStringLiteral("%2f")), size));

  // Damage the folder, then restore: every file of the backup comes back.
  writeFile(data() + QStringLiteral("/ILM.DBF"), QStringLiteral("overwritten"));
  QFile::remove(data() + QStringLiteral("/Coin/COIN2024.DBF"));
  QFile::remove(data() + QStringLiteral("/SYS/IKPRT#02.TXT"));
  QDir(data() + QStringLiteral("/TIME")).removeRecursively();
  QList<int> steps;
  const RestoreResult restored = restoreBackup(archivePath, data(), kPassword, [&](int p) { steps.append(p); });
  EXPECT_EQ(restored.outcome, RestoreOutcome::Restored);
  EXPECT_EQ(restored.fileCount, kArchived.size());
  EXPECT_EQ(steps.last(), 100);
  const Snapshot after = snapshot(data());
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
  EXPECT_FALSE(QDir(data()).entryList(QDir::AllEntries | QDir::Hidden).join(QLatin1Char(' ')).contains(QStringLiteral(".restore")));
}

TEST_F(BackupTest, RefusedRestoresChangeNothing) {
  RecordingView view;
  secrets().setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:1"));
  const QString good = localBackup(view).archivePath;
  ASSERT_FALSE(good.isEmpty());
  const QString outside = root() + QStringLiteral("/backups");
  QDir().mkpath(outside);

  QFile archiveFile(good);
  ASSERT_TRUE(archiveFile.open(QIODevice::ReadOnly));
  QByteArray damaged = archiveFile.readAll();
  for (int i = 60; i < 90; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
  writeFile(outside + QStringLiteral("/damaged.zip"), QString());
  QFile damagedFile(outside + QStringLiteral("/damaged.zip"));
  ASSERT_TRUE(damagedFile.open(QIODevice::WriteOnly));
  damagedFile.write(damaged);
  damagedFile.close();
  const QString script = QStringLiteral(
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
      "    z.writestr('ILM.DBF', 'replaced')\n"
      "    z.writestr('../escaped.txt', 'x')\n");
  ASSERT_EQ(runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, outside + QStringLiteral("/escape.zip")}).first, 0);

  const Snapshot before = snapshot(data());
  const struct {
    QString archive;
    QString password;
    QString folder;
    RestoreOutcome outcome;
  } cases[] = {
      {good, QStringLiteral("90817263"), data(), RestoreOutcome::WrongPassword},
      {outside + QStringLiteral("/damaged.zip"), kPassword, data(), RestoreOutcome::Damaged},
      {outside + QStringLiteral("/escape.zip"), kPassword, data(), RestoreOutcome::UnsafeEntry},
      {good, kPassword, QStringLiteral("//server/data"), RestoreOutcome::ClientRefused},
      {good, kPassword, QStringLiteral("\\\\server\\data"), RestoreOutcome::ClientRefused},
  };
  for (const auto& c : cases) {
    const RestoreResult result = restoreBackup(c.archive, c.folder, c.password);
    EXPECT_EQ(result.outcome, c.outcome) << c.archive.toStdString();
    EXPECT_FALSE(restoreRefusalText(result, c.archive, c.folder).isEmpty());
    EXPECT_EQ(snapshot(data()), before) << c.archive.toStdString();
  }
  EXPECT_FALSE(QFile::exists(root() + QStringLiteral("/escaped.txt")));
  EXPECT_TRUE(restoreRefusalText({RestoreOutcome::ClientRefused, 0, {}}, good, QStringLiteral("//server/data"))
                  .endsWith(QStringLiteral("다시 시도하십시오\r\r//server/data")));
}

// After a backup that worked, a report the server did not take is told as
// such; it does not make the backup look failed.
TEST_F(BackupTest, ReportThatCannotBeSentDoesNotMakeTheBackupLookFailed) {
  const struct {
    QString site;  // empty: a report server that answers reply
    QString reply;
  } cases[] = {{QStringLiteral("http://127.0.0.1:1"), QStringLiteral("-21|접속오류|0")},
               {QString(), QStringLiteral("3|거절|")}};
  int runs = 0;
  for (const auto& c : cases) {
    std::unique_ptr<LoopbackPeer> server;
    if (c.site.isEmpty())
      server = startReportServer(c.reply);
    else
      secrets().setValue(kBackupReportSiteKey, c.site);
    RecordingView view;
    TFormSLBackDone backup(view);
    backup.SkipDialog = true;
    const BackupResult result = backup.RunBackup(kRunTime.addSecs(60 * runs++));
    EXPECT_EQ(result.outcome, BackupOutcome::Done);
    EXPECT_EQ(view.messages,
              QStringList{QStringLiteral("백업은 정상으로 보관하였습니다.\r백업내역을 백업서버에 알리지 못했습니다 : ") +
                          c.reply});
    EXPECT_TRUE(QFile::exists(result.archivePath));
    EXPECT_EQ(historyRows().size(), runs);
  }
}

TEST_F(BackupTest, SaveDialogChoosesTheFolderAndCancelWritesNothing) {
  secrets().setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:1"));
  RecordingView view;
  TFormSLBackDone backup(view);
  EXPECT_EQ(backup.RunBackup(kRunTime).outcome, BackupOutcome::NoTarget);
  EXPECT_EQ(view.proposed, data() + QStringLiteral("/pelnor-2024-03-03-0905.zip"));
  EXPECT_TRUE(historyRows().isEmpty());
  EXPECT_FALSE(QFile::exists(view.proposed));

  QDir().mkpath(root() + QStringLiteral("/usb"));
  view.chosen = root() + QStringLiteral("/usb/mine.zip");
  EXPECT_EQ(backup.RunBackup(kRunTime).outcome, BackupOutcome::Done);
  EXPECT_TRUE(QFile::exists(view.chosen));
  EXPECT_EQ(backupDirectory(), root() + QStringLiteral("/usb/"));

  // The next backup without asking goes to the remembered folder.
  backup.SkipDialog = true;
  EXPECT_EQ(backup.RunBackup(kRunTime.addSecs(60)).archivePath, root() + QStringLiteral("/usb/pelnor-2024-03-03-0906.zip"));
}

class WebBackupTest : public BackupTest {
 protected:
  void startFtp(const QStringList& extra) {
    QDir().mkpath(ftpRoot());
    m_ftp = std::make_unique<LoopbackPeer>(
        kFtpPeer, QStringList{ftpRoot(), QStringLiteral("backup"), QStringLiteral("ftp-secret")} + extra);
    ASSERT_GT(m_ftp->port(), 0);
    secrets().setValue(kWebBackupHostKey, QStringLiteral("127.0.0.1"));
    secrets().setValue(kWebBackupPortKey, QString::number(m_ftp->port()));
    secrets().setValue(kWebBackupUserKey, QStringLiteral("backup"));
    secrets().setValue(kWebBackupPasswordKey, QStringLiteral("ftp-secret"));
  }
  BackupResult webBackup(RecordingView& view) {
    TFormSLBackDone backup(view);
    backup.WebBackup = true;
    return backup.RunBackup(kRunTime);
  }
  QString ftpRoot() const { return root() + QStringLiteral("/ftp"); }

  const QString m_name = QStringLiteral("A1-24-03-03-0905-000003.zip");
  std::unique_ptr<LoopbackPeer> m_ftp;
};

TEST_F(WebBackupTest, UploadsIntoTheDayFolderAndReportsIt) {
  startFtp({});
  const auto server = startReportServer(QStringLiteral("9|OK|"));
  RecordingView view;
  const BackupResult result = webBackup(view);
  ASSERT_EQ(result.outcome, BackupOutcome::Done);
  EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join(QLatin1Char(';')).toStdString();
  EXPECT_TRUE(view.statuses.contains(QStringLiteral("전송작업")));
  EXPECT_EQ(result.statusText, QStringLiteral("웹서버에 [%1] 보관하였습니다.\r").arg(m_name));

  const QString uploaded = ftpRoot() + QStringLiteral("/WEB-BACK/2024-03-03/") + m_name;
  ASSERT_TRUE(QFile::exists(uploaded));
  EXPECT_EQ(runProgram(QStringLiteral("unzip"), {QStringLiteral("-tq"), QStringLiteral("-P"), kPassword, uploaded}).first, 0);
  EXPECT_FALSE(QFile::exists(home() + QStringLiteral("BackUp/") + m_name));

  const QString size = megabyteText(QFileInfo(uploaded).size());
  EXPECT_EQ(historyRows(), QStringList{QStringLiteral("2024.03.03|09:05|%1|웹%2|%3|3").arg(user(), m_name, size)});
  const QList<QJsonObject> posted = reports();
  ASSERT_EQ(posted.size(), 1);
  EXPECT_EQ(posted[0]["body"].toString(),
            QStringLiteral("SERI=A1 &DATE=2024.03.03&TIME=09:05&USER=%1&FILE=%c0%a5%2&SIZE=%3&GCNT=3&HCNT=0")
                .arg(user(), m_name, size));
}

TEST_F(WebBackupTest, TruncatedUploadKeepsTheLocalArchiveAndAddsNoHistory) {
  startFtp({QStringLiteral("--truncate")});
  const auto server = startReportServer(QStringLiteral("9|OK|"));
  RecordingView view;
  const BackupResult result = webBackup(view);
  EXPECT_EQ(result.outcome, BackupOutcome::UploadFailed);
  EXPECT_EQ(result.statusText, QStringLiteral("웹서버에 연결이 되지 않습니다. 고객지원실로 문의하세요"));
  EXPECT_EQ(view.messages, QStringList{QStringLiteral("백업서버 접속오류 : 0")});
  const QString local = home() + QStringLiteral("BackUp/") + m_name;
  ASSERT_TRUE(QFile::exists(local));
  EXPECT_EQ(runProgram(QStringLiteral("unzip"), {QStringLiteral("-tq"), QStringLiteral("-P"), kPassword, local}).first, 0);
  EXPECT_TRUE(historyRows().isEmpty());
  EXPECT_TRUE(reports().isEmpty());
}

TEST(BackupReportTest, EncodesLikeTheServerExpects) {
  const struct {
    QByteArray in;
    QByteArray out;
  } cases[] = {{"Az09*@._-$!'()", "Az09*@._-$!'()"},
               {"a b/c:d", "a+b%2fc%3ad"},
               {"~+&=%", "%7e%2b%26%3d%25"},
               {"\xC0\xA5", "%c0%a5"}};
  for (const auto& c : cases) EXPECT_EQ(backupUrlEncode(c.in), c.out) << c.in.constData();

  const struct {
    const char* reply;
    int code;
  } replies[] = {{"9|OK|", 9}, {"3|거절", 3}, {"no bar", -21}, {"x|y", -21}, {"", -21}};
  for (const auto& r : replies) EXPECT_EQ(backupReplyCode(QString::fromUtf8(r.reply)), r.code) << r.reply;
}

TEST(BackupNamesTest, EntryLinesOfTheRestoreList) {
  const QDateTime time(QDate(2024, 3, 3), QTime(9, 5, 30));
  EXPECT_EQ(backupEntryLine({QStringLiteral("COIN/COIN2024.DBF"), time, 0, 1234567}),
            QStringLiteral("COIN2024.DBF      2024.03.03  09:05  1,234,567  COIN/     "));
  EXPECT_EQ(backupEntryLine({QStringLiteral("구직자명단이아주긴파일.DBF"), time, 0, 12}),
            QStringLiteral("구직자명단이아주긴2024.03.03  09:05         12            "));
}

TEST(BackupNamesTest, ArchiveNamesAndSizes) {
  EXPECT_EQ(localArchiveName(kRunTime), QStringLiteral("pelnor-2024-03-03-0905.zip"));
  EXPECT_EQ(webArchiveName(QStringLiteral(" A1 "), kRunTime, 1234), QStringLiteral("A1-24-03-03-0905-001234.zip"));
  const struct {
    qint64 bytes;
    const char* text;
  } sizes[] = {{0, "0"}, {3145728, "3"}, {1572864, "1.5"}, {1048576 + 1048575, "1.9"}, {1000, "0.0"}};
  for (const auto& s : sizes) EXPECT_EQ(megabyteText(s.bytes), QString::fromLatin1(s.text)) << s.bytes;
  EXPECT_EQ(folderPart(QStringLiteral("C:\\data\\BackUp")), QStringLiteral("C:\\data\\"));
  EXPECT_EQ(folderPart(QStringLiteral("/data/BackUp")), QStringLiteral("/data/"));
  EXPECT_EQ(folderPart(QStringLiteral("BackUp")), QString());
}

}  // namespace
