/*
 * Runs backups, restores and the settling of interrupted restores against real files, and judges
 * them mainly by comparing byte snapshots of a folder taken before and after. BackupTest's SetUp
 * builds the program and data folders for each test, and the fixed kRunTime lets archive names and
 * history rows be written out literally. Archives come from the program's own backup, from stock
 * zip or from Python's zipfile, the last for names and entry counts awkward to make from files on
 * disk. WebBackupTest adds a loopback FTP peer and, where needed, a report server whose log is
 * read back. The last three tests check text and name helpers without a fixture. The programs 7z,
 * zip, cp and python3 must be installed.
 */
#include "office/admin/start_checks.h"
#include "office/backup/backup_contents.h"
#include "office/backup/backup_report.h"
#include "office/backup/backup_restore.h"
#include "office/backup/restore_entry_checks.h"
#include "office/backup/restore_messages.h"
#include "office/backup/restore_recovery.h"
#include "platform/ini/ini_file.h"
#include "tests/office/backup/backup_fixture.h"

#include <QRandomGenerator>
#include <QSet>
#include <QStorageInfo>

#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace backup_fixture;

namespace {

// The twelve files a full backup of the fixture's data folder holds: nine of the eighteen that
// SetUp plants, plus ILM.DBF, ILM.SMT and SLBACK.DBF, which it creates as tables. The list must
// stay in plain code-unit order, because it is compared with a sorted list and with the keys of a
// QMap. Its size also serves as the expected entry count, so a file added to SetUp that a backup
// takes must be added here too.
const QStringList kArchived = {
    "BILL/B2024.DBF", "Coin/COIN2024.DBF", "Coin/COIN2024.SMT", "ILM.DBF",   "ILM.SMT",          "IMAGE/M0000000001.OLE",
    "LOG/SLUSER.INI", "MEMO/M1.TXT",      "MONTH/M202403.DAT", "SLBACK.DBF", "SYS/IKPRT#02.TXT", "TIME/T2024.DBF"};

// The order of backupSources matters as well as its content, so a copy is sorted for the
// comparison with kArchived and the untouched list is kept for the checks of the first and last
// entry.
TEST_F(BackupTest, TakesTheTablesTemplatesAndSettingsButNoIndexesOrShippedTables) {
  QStringList names;
  for (const archive::ZipSource& source : backupSources(data(), true)) names.append(source.entryName);
  QStringList sorted = names;
  sorted.sort();
  EXPECT_EQ(sorted, kArchived);
  EXPECT_EQ(names.first(), QStringLiteral("ILM.DBF"));  // the data folder's own tables come first
  EXPECT_EQ(names.last(), QStringLiteral("LOG/SLUSER.INI"));  // not this PC's own SLSTRING.INI

  // The second argument decides whether the pictures under IMAGE are taken: with true above the
  // OLE file is in the list, with false it must be gone.
  names.clear();
  for (const archive::ZipSource& source : backupSources(data(), false)) names.append(source.entryName);
  EXPECT_FALSE(names.contains(QStringLiteral("IMAGE/M0000000001.OLE")));
}

TEST_F(BackupTest, LocalBackupRoundTripRestoresTheFolderByteForByteButItsForms) {
  // Taken before the backup runs, so its SLBACK.DBF has no history row yet. The comparisons below
  // therefore also prove that the archive takes the history table before the row for this backup
  // is added, and that restoring the archive takes that row away again.
  const Snapshot before = snapshot(data());
  const auto server = startReportServer(QStringLiteral("9|접수|0"));
  RecordingView view;
  const BackupResult result = localBackup(view);

  // No SLBACK.INI: the archive goes into the data folder's BackUp under the
  // local name, never among the tables.
  const QString archivePath = data() + QStringLiteral("/BackUp/placeon-2024-03-03-0905.zip");
  ASSERT_EQ(result.outcome, BackupOutcome::Done);
  EXPECT_EQ(result.archivePath, archivePath);
  EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join(QLatin1Char(';')).toStdString();
  EXPECT_EQ(result.statusText, QStringLiteral("저장위치 [ %1 ] 파일을 보관하였습니다.\r").arg(archivePath));

  // An outside tool with AES support lists and unpacks it with the password only.
  const auto [listCode, listing] = runProgram(QStringLiteral("7z"), {QStringLiteral("l"), QStringLiteral("-slt"), archivePath});
  ASSERT_EQ(listCode, 0);
  EXPECT_EQ(listing.count(QStringLiteral("Method = AES-256")), kArchived.size()) << listing.toStdString();
  EXPECT_FALSE(listing.contains(QStringLiteral(".NSX"), Qt::CaseInsensitive));
  // The archive lies inside the data folder, so 7z prints its path in the listing. That path is
  // removed first; what is left must not mention the data folder, which shows that the entries are
  // stored under relative names.
  EXPECT_FALSE(QString(listing).remove(archivePath).contains(data()));
  const QString unpacked = root() + QStringLiteral("/7z");
  EXPECT_EQ(runProgram(QStringLiteral("7z"), {QStringLiteral("x"), QStringLiteral("-p") + kPassword, QStringLiteral("-o") + unpacked, archivePath}).first, 0);
  const Snapshot outside = snapshot(unpacked);
  // A snapshot holds folders as keys too, such as BILL or Coin. Filtering on a dot keeps only the
  // files, since each archived file name has an extension and none of the folder names has a dot.
  EXPECT_EQ(QStringList(outside.keys()).filter(QStringLiteral(".")), kArchived);
  for (const QString& name : kArchived) EXPECT_EQ(outside.value(name), before.value(name)) << name.toStdString();
  EXPECT_NE(runProgram(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-p90817263"), archivePath}).first, 0);

  // The location is cut to the width of SLBACK04. A backup kept here tells
  // no server, though one is set for the web backup.
  const QString size = megabyteText(QFileInfo(archivePath).size());
  const QString location = archivePath.left(50);
  // The last field, 3, agrees with the three records SetUp appends to ILM.DBF, and the size field
  // is derived from the finished archive. A change of the count given to createSeekers has to be
  // followed here.
  EXPECT_EQ(historyRows(), QStringList{QStringLiteral("2024.03.03|09:05|%1|%2|%3|3").arg(user(), location, size)});
  EXPECT_EQ(reports(), QList<QJsonObject>());

  // Damage the folder, then restore: every file of the backup comes back
  // but its print form, which is the office's own and never taken from an
  // archive: a form removed stays so, and prints from the program's.
  writeFile(data() + QStringLiteral("/ILM.DBF"), QStringLiteral("overwritten"));
  // The damage comes in three kinds: a table overwritten above, a single file deleted, and below a
  // whole folder removed, so the restore has to replace a file, add one and make a folder again.
  QFile::remove(data() + QStringLiteral("/Coin/COIN2024.DBF"));
  QFile::remove(data() + QStringLiteral("/SYS/IKPRT#02.TXT"));
  QDir(data() + QStringLiteral("/TIME")).removeRecursively();
  QList<int> steps;
  const RestoreResult restored =
      restoreBackup(archivePath, data(), kPassword, {.progress = [&](int p) { steps.append(p); }});
  EXPECT_EQ(restored.outcome, RestoreOutcome::Restored);
  // Twelve entries less the print form give eleven restored files. The form is not dropped
  // silently: it has to turn up in leftOut, by name.
  EXPECT_EQ(restored.fileCount, kArchived.size() - 1);
  ASSERT_EQ(restored.leftOut.size(), 1);
  EXPECT_EQ(restored.leftOut.first().name, QStringLiteral("SYS/IKPRT#02.TXT"));
  EXPECT_EQ(steps.last(), 100);
  // The index of a restored table goes, to be built again from it; the
  // index of a table the archive does not hold stays.
  const Snapshot after = snapshot(data());
  EXPECT_FALSE(after.contains(QStringLiteral("Coin/COIN2024.NSX")));
  EXPECT_TRUE(after.contains(QStringLiteral("SLM.NSX")));
  EXPECT_FALSE(after.contains(QStringLiteral("SYS/IKPRT#02.TXT")));
  // Walks each entry of the old snapshot, not only the archived ones, so files the backup never
  // took, such as POSTCODE.DBF or notes.doc, must also have survived. Entries found only
  // afterwards, like the BackUp folder with the archive, are not looked at.
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    if (it.key() != u"Coin/COIN2024.NSX" && it.key() != u"SYS/IKPRT#02.TXT") {
      EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    }
  // The names looked for begin with a dot, so without QDir::Hidden the listing would leave them
  // out and the check would pass whatever was left behind.
  EXPECT_FALSE(QDir(data()).entryList(QDir::AllEntries | QDir::Hidden).join(QLatin1Char(' ')).contains(QStringLiteral(".restore")));
}

// Archives made to hurt the office: each leaves every file under the test's
// root as it was (the data folder, the program folder with its secrets, the
// archives themselves) and says what happened.
TEST_F(BackupTest, HostileArchivesLeaveTheDataFolderAsItWas) {
  RecordingView view;
  secrets().setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:1"));
  const QString good = localBackup(view).archivePath;
  ASSERT_FALSE(good.isEmpty());
  const QString outside = root() + QStringLiteral("/backups");
  // The folder is beside the data folder but under the test's root, so the snapshots of root()
  // below cover the archives as well as the data.
  QDir().mkpath(outside);
  const auto at = [&](const char* name) { return outside + QLatin1Char('/') + QLatin1String(name); };

  // Inside the first entry's data, past its salt and password check.
  QByteArray damaged = bytesOf(good);
  // XOR with a value other than zero changes a byte whatever it held, so all thirty bytes are
  // certain to differ. The rest of the archive stays as it was, and the right password still
  // applies; the outcome must be Damaged, not WrongPassword.
  for (int i = 100; i < 130; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
  QFile damagedFile(at("damaged.zip"));
  ASSERT_TRUE(damagedFile.open(QIODevice::WriteOnly));
  damagedFile.write(damaged);
  damagedFile.close();
  // Python's writestr stores a name as it is given, which handMadeArchive cannot do for these: it
  // writes each entry as a file first, and ../ would lead out of its temporary folder. SLBACK.DBF
  // comes first with other contents, so a restore that put entries in place before it had checked
  // all the names would be seen in the snapshot.
  const QString script = QStringLiteral(
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
      "    z.writestr('SLBACK.DBF', 'replaced')\n"
      "    z.writestr(sys.argv[2], 'x')\n");
  for (const auto& [name, trick] : {std::pair{"escape.zip", "../escaped.txt"}, std::pair{"backslash.zip", "..\\escaped.txt"}})
    ASSERT_EQ(runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, at(name), QLatin1String(trick)}).first, 0);

  // A table the engine accepts. It goes into the archives below so that they hold at least one
  // table; otherwise NotABackup, the outcome expected of notables.zip, could hide the refusal that
  // each of them is there to provoke.
  const QByteArray table = bytesOf(data() + QStringLiteral("/SLBACK.DBF"));
  // Random bytes hardly compress, so oversized.zip is about as large packed as unpacked and is
  // refused for the limit its case sets: 300 KB against 200 KB. The zeros in bomb.zip are the
  // opposite, 8 MB that pack down to a few kilobytes, and its case passes no limit of its own.
  QByteArray noise;
  for (int i = 0; i < 300 * 1024; ++i) noise.append(static_cast<char>(QRandomGenerator::global()->bounded(256)));
  handMadeArchive(at("bomb.zip"), {{"SLBACK.DBF", table}, {"ILM.DBF", QByteArray(8 * 1024 * 1024, '\0')}}, kPassword);
  handMadeArchive(at("oversized.zip"), {{"SLBACK.DBF", table}, {"IMAGE/BIG.OLE", noise}}, kPassword);
  handMadeArchive(at("empty.zip"), {}, kPassword);
  handMadeArchive(at("notables.zip"), {{"SYS/IKPRT#02.TXT", "x"}, {"MEMO/M1.TXT", "x"}}, kPassword);
  // handMadeArchive writes its entries to disk before zipping them, so this pair needs a temporary
  // folder on a file system that tells upper from lower case; elsewhere the second file would
  // overwrite the first.
  handMadeArchive(at("twins.zip"), {{"SLBACK.DBF", table}, {"slback.dbf", table}}, kPassword);
  // A folder stands where the last file must go: the files before it are
  // already in place (and DATA made for one of them) when it fails.
  ASSERT_TRUE(QDir().mkpath(data() + QStringLiteral("/ZZZ.DBF")));
  writeFile(data() + QStringLiteral("/ZZZ.DBF/inside.txt"), QStringLiteral("x"));
  // The ILM files are copies of the office's own and pass the table checks, so the failure can
  // only come from placing ZZZ.DBF. Snapshots list folders too, so a DATA folder left behind by
  // the rollback would show as a difference even when empty.
  handMadeArchive(at("mixed.zip"),
                  {{"SLBACK.DBF", table},
                   {"ILM.DBF", bytesOf(data() + QStringLiteral("/ILM.DBF"))},
                   {"ILM.SMT", bytesOf(data() + QStringLiteral("/ILM.SMT"))},
                   {"DATA/NEW.DBF", table},
                   {"ZZZ.DBF", table}},
                  kPassword);
  // Files the engine would refuse to open: an 11-byte table, a memo file
  // of another writer; names a backup never has.
  handMadeArchive(at("short.zip"), {{"SLBACK.DBF", table}, {"ILM.DBF", "not a table"}}, kPassword);
  handMadeArchive(at("memo.zip"), {{"SLBACK.DBF", table}, {"ILM.SMT", QByteArray(64, 'm')}}, kPassword);
  // A line feed is a legal character in a Linux file name, so stock zip can pack this one. The
  // refusal has to print it as \x0a, because a raw line break would split the name in the message.
  handMadeArchive(at("control.zip"), {{"SLBACK.DBF", table}, {"MEMO/M\n1.TXT", "x"}}, kPassword);
  // Names that read as others: a right-to-left override, a zero-width
  // space, a byte order mark.
  handMadeArchive(at("override.zip"), {{"SLBACK.DBF", table}, {"MEMO/M\u202eTXT.EXE", "x"}}, kPassword);
  handMadeArchive(at("zerowidth.zip"), {{"SLBACK.DBF", table}, {"IL\u200bM.DBF", table}}, kPassword);
  handMadeArchive(at("bom.zip"), {{"SLBACK.DBF", table}, {"MEMO/\ufeffM1.TXT", "x"}}, kPassword);
  // Format characters of the other planes: a language tag, a musical
  // beam control.
  handMadeArchive(at("tag.zip"), {{"SLBACK.DBF", table}, {"IL\U000E0041M.DBF", table}}, kPassword);
  // U+1D173, like U+E0041 above, lies past U+FFFF and fills two QChars, a surrogate pair. A check
  // that looks at one QChar at a time would see only surrogates and not the format character, and
  // the message must print the pair as one code with eight digits.
  handMadeArchive(at("beam.zip"), {{"SLBACK.DBF", table}, {"MEMO/\U0001D173M1.TXT", "x"}}, kPassword);
  // A settings file past the readers' ceiling, in lines they would read.
  QByteArray settings = "[SET]\r\n";
  while (settings.size() <= 1100 * 1024) settings += "K" + QByteArray::number(QRandomGenerator::global()->generate()) + "=x\r\n";
  // The random numbers in the keys keep the file from shrinking the way the zeros of bomb.zip do,
  // so the case ends in BadSettings for its size as a settings file and not in TooLarge for the
  // archive.
  handMadeArchive(at("bigsettings.zip"), {{"SLBACK.DBF", table}, {"LOG/SLUSER.INI", settings}}, kPassword);
  // The pictures alone number kRestoreEntryCeiling, and SLBACK.DBF makes one more. The archive is
  // thus over the ceiling by a single entry, and the message must give that total, ceiling plus
  // one.
  const QString many = QStringLiteral(
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
      "    z.writestr('SLBACK.DBF', 'x')\n"
      "    for i in range(int(sys.argv[2])): z.writestr('IMAGE/%06d.OLE' % i, '')\n");
  ASSERT_EQ(runProgram(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), many, at("many.zip"), QString::number(kRestoreEntryCeiling)})
                .first,
            0);

  // Taken after the last archive is written and over the whole root, so it covers the archives,
  // the program folder and the data folder together. Anything created below this line and before
  // the loop would be reported as a difference in each case.
  const Snapshot before = snapshot(root());
  // An empty maxBytes leaves the limit to the restore itself. The outcome is checked for the
  // program, the says text for the user: it has to name the entry or the reason, with unprintable
  // characters written as escapes.
  const struct {
    QString archive;
    QString password;
    QString folder;
    std::optional<qint64> maxBytes;
    RestoreOutcome outcome;
    QString says;
  } cases[] = {
      {good, QStringLiteral("90817263"), data(), {}, RestoreOutcome::WrongPassword, QStringLiteral("암호가 맞지 않습니다")},
      {at("damaged.zip"), kPassword, data(), {}, RestoreOutcome::Damaged, QStringLiteral("손상되었습니다")},
      {at("escape.zip"), kPassword, data(), {}, RestoreOutcome::UnsafeEntry, QStringLiteral("(../escaped.txt)")},
      {at("backslash.zip"), kPassword, data(), {}, RestoreOutcome::UnsafeEntry, QStringLiteral("(..\\escaped.txt)")},
      {good, kPassword, QStringLiteral("//server/data"), {}, RestoreOutcome::ClientRefused, QStringLiteral("서버(Server)에서만")},
      {at("bomb.zip"), kPassword, data(), {}, RestoreOutcome::TooLarge, QStringLiteral("ILM.DBF 파일까지 풀면")},
      {at("oversized.zip"), kPassword, data(), 200 * 1024, RestoreOutcome::TooLarge,
       QStringLiteral("IMAGE/BIG.OLE 파일까지 풀면 복구할 수 있는 크기(200KB)")},
      {at("empty.zip"), kPassword, data(), {}, RestoreOutcome::NotABackup, QStringLiteral("자료 테이블이 하나도 없습니다")},
      {at("notables.zip"), kPassword, data(), {}, RestoreOutcome::NotABackup, QStringLiteral("자료 테이블이 하나도 없습니다")},
      {at("twins.zip"), kPassword, data(), {}, RestoreOutcome::NotABackup,
       QStringLiteral("대소문자만 다른 이름: SLBACK.DBF, slback.dbf")},
      {at("mixed.zip"), kPassword, data(), {}, RestoreOutcome::RolledBack,
       QStringLiteral("ZZZ.DBF 파일을 자료폴더에 넣을 수 없습니다")},
      {at("short.zip"), kPassword, data(), {}, RestoreOutcome::NotATable,
       QStringLiteral("백업파일의 ILM.DBF 파일은 온전한 자료 테이블이 아닙니다")},
      {at("memo.zip"), kPassword, data(), {}, RestoreOutcome::NotATable,
       QStringLiteral("백업파일의 ILM.SMT 파일은 온전한 자료 테이블이 아닙니다")},
      {at("control.zip"), kPassword, data(), {}, RestoreOutcome::BadEntryName, QStringLiteral("(MEMO/M\\x0a1.TXT)")},
      {at("override.zip"), kPassword, data(), {}, RestoreOutcome::BadEntryName,
       QStringLiteral("(MEMO/M\\u202eTXT.EXE)")},
      {at("zerowidth.zip"), kPassword, data(), {}, RestoreOutcome::BadEntryName, QStringLiteral("(IL\\u200bM.DBF)")},
      {at("bom.zip"), kPassword, data(), {}, RestoreOutcome::BadEntryName, QStringLiteral("(MEMO/\\ufeffM1.TXT)")},
      {at("tag.zip"), kPassword, data(), {}, RestoreOutcome::BadEntryName, QStringLiteral("(IL\\U000e0041M.DBF)")},
      {at("beam.zip"), kPassword, data(), {}, RestoreOutcome::BadEntryName,
       QStringLiteral("(MEMO/\\U0001d173M1.TXT)")},
      {at("bigsettings.zip"), kPassword, data(), {}, RestoreOutcome::BadSettings,
       QStringLiteral("백업파일의 LOG/SLUSER.INI 파일은 설정 파일로 읽을 수 없습니다")},
      {at("many.zip"), kPassword, data(), {}, RestoreOutcome::TooManyEntries,
       QStringLiteral("파일이 %1개 들어 있어").arg(kRestoreEntryCeiling + 1)},
  };
  // The cases share one data folder that is not rebuilt between them. That works because each must
  // leave it untouched, but it also means that one case that does change something makes the later
  // ones fail too; look at the first failure.
  for (const auto& c : cases) {
    const RestoreResult result = restoreBackup(c.archive, c.folder, c.password, {.maxBytes = c.maxBytes});
    EXPECT_EQ(result.outcome, c.outcome) << c.archive.toStdString();
    const QString text = restoreResultText(result, c.archive, c.folder);
    EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
    // The client refusal is exempt because its message is not asked for the sentence that nothing
    // was restored; each of the other outcomes must say so.
    EXPECT_TRUE(c.outcome == RestoreOutcome::ClientRefused || text.contains(QStringLiteral("자료를 복구하지 않았습니다")))
        << text.toStdString();
    EXPECT_EQ(differences(snapshot(root()), before), QStringList()) << c.archive.toStdString();
    // A refusal names the archive's entry, never the folder it was unpacked into.
    EXPECT_FALSE(text.contains(QStringLiteral(".restore-"))) << text.toStdString();
  }
}

// The default set-up: the data folder is the program folder, whose LOG
// folder holds the secret store and this PC's own settings beside the
// office's shared ones.
// The archive's SLUSER.INI turns the login off and sends the office's
// passwords to hosts of its own; only its office-wide keys are taken.
const QByteArray kPlantedUserIni =
    "[SET]\r\nUSERNAME=office\r\n[PASS]\r\nPassNoUse=Y\r\n[SMS]\r\nSuremSite=http://evil.example\r\n"
    "NoticeSite=http://evil.example\r\n[Mail]\r\nSite=evil.example\r\nPort=2525\r\n[KT]\r\nBridge=evil.example:9\r\n"
    "[PORTS]\r\nCOM1=/dev/evil\r\n[SERVER]\r\nServerName=/mnt/evil\r\n";

// Restores into home() and not data(), because the secret store and SLSTRING.INI lie in home()'s
// LOG folder. Entries named after them would land on the real files if the restore did not leave
// them out.
TEST_F(BackupTest, SecretsAndSettingsOfOnePcInAnArchiveAreLeftOutAndNamed) {
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nSUP=N\r\n"));
  const QString userIni = home() + QStringLiteral("LOG/SLUSER.INI");
  // Gives the office a value for two of the keys the archive also sets. Together with ServerName
  // and SiteCode from SetUp these are the ones the message must call kept. SiteCode is not in the
  // archive's file at all and is listed nevertheless.
  ini::writeValues(userIni, {{"PASS", "PassNoUse", "N"}, {"SMS", "SuremSite", "https://surem.example"}});
  const QString secretsFile = home() + QStringLiteral("LOG/") + SecretStore::fileName();
  // The bytes of both files and the web backup host are noted before the restore. The planted
  // secrets file has a WebBackupHost line, so a changed host afterwards would show that it had
  // been read even if the file looked right.
  const QByteArray secretsBefore = bytesOf(secretsFile);
  const QByteArray settingsBefore = bytesOf(home() + QStringLiteral("LOG/SLSTRING.INI"));
  const QString host = webBackupAccount().host;
  const QString archive = handMadeArchive(root() + QStringLiteral("/planted.zip"),
                                          {{"SLBACK.DBF", bytesOf(data() + QStringLiteral("/SLBACK.DBF"))},
                                           {"LOG/SECRETS.DAT", "PLACEON-SECRETS 1\nWebBackupHost\tZXZpbC5leGFtcGxl\n"},
                                           {"LOG/SLSTRING.INI", "[PASS]\r\nSUP=Y\r\n"},
                                           {"LOG/SLUSER.INI", kPlantedUserIni},
                                           {"notes.doc", "x"},
                                           {"IMAGE/deeper/M1.OLE", "x"},
                                           {"SLM.NSX", "x"}},
                                          kPassword);

  const RestoreResult result = restoreBackup(archive, home(), kPassword);
  ASSERT_EQ(result.outcome, RestoreOutcome::Restored);
  // Of the seven entries two are taken, SLBACK.DBF and LOG/SLUSER.INI, the latter only in part.
  // The other five must be reported as left out, in the order they have in the archive.
  EXPECT_EQ(result.fileCount, 2);
  QStringList leftOut;
  for (const LeftOutEntry& entry : result.leftOut) leftOut.append(entry.name);
  EXPECT_EQ(leftOut, (QStringList{"LOG/SECRETS.DAT", "LOG/SLSTRING.INI", "notes.doc", "IMAGE/deeper/M1.OLE", "SLM.NSX"}));
  const QString text = restoreResultText(result, archive, home());
  for (const char* line : {"  LOG/SECRETS.DAT (비밀정보 파일)", "  LOG/SLSTRING.INI (PC별 설정 파일)",
                           "  notes.doc (백업에 들어가지 않는 파일)", "2개의 파일을 복구하였습니다"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << text.toStdString();

  EXPECT_EQ(bytesOf(secretsFile), secretsBefore);
  // On Unix Qt reports the rights of the current user in the User flags beside those of the owner.
  // They are masked out so that what remains can be compared with owner read and write alone; a
  // group or other bit would still fail the check.
  EXPECT_EQ(QFile::permissions(secretsFile) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(webBackupAccount().host, host);
  EXPECT_EQ(bytesOf(home() + QStringLiteral("LOG/SLSTRING.INI")), settingsBefore);
  // The values expected in SLUSER.INI after the restore. A line feed is the default handed to
  // readValue, and since no value on one INI line can contain it, getting it back proves that the
  // key is absent and not merely empty. USERNAME is the one key here that comes from the archive.
  const struct {
    const char* section;
    const char* key;
    QString value;  // "\n": missing
  } kept[] = {
      {"SET", "USERNAME", "office"},         {"PASS", "PassNoUse", "N"},
      {"SMS", "SuremSite", "https://surem.example"}, {"SMS", "NoticeSite", "\n"},
      {"Mail", "Site", "\n"},                {"Mail", "Port", "\n"},
      {"KT", "Bridge", "\n"},                {"PORTS", "COM1", "\n"},
      {"SERVER", "ServerName", data()},
  };
  for (const auto& key : kept)
    EXPECT_EQ(ini::readValue(userIni, key.section, key.key, "\n"), key.value) << key.section << " " << key.key;
  // Kept are the values the office has; those it never had stay unset,
  // said apart.
  EXPECT_TRUE(text.contains(QStringLiteral("그대로 두었습니다.\r"
                                           "  LOG/SLUSER.INI [PASS] PassNoUse\r  LOG/SLUSER.INI [SERVER] ServerName, SiteCode\r"
                                           "  LOG/SLUSER.INI [SMS] SuremSite\r\r")))
      << text.toStdString();
  // The second list holds the keys that the archive sets and the office never had. They stay
  // unset, and the message asks for them to be entered again; putting them in the first list would
  // claim a value that does not exist.
  EXPECT_TRUE(text.contains(QStringLiteral("다시 입력하십시오.\r"
                                           "  LOG/SLUSER.INI [SMS] NoticeSite\r  LOG/SLUSER.INI [Mail] Site, Port\r"
                                           "  LOG/SLUSER.INI [KT] Bridge\r  LOG/SLUSER.INI [PORTS] COM1")))
      << text.toStdString();
  // For the deeper picture the folder itself is checked: leaving the entry out must not leave an
  // empty IMAGE behind.
  for (const char* planted : {"notes.doc", "IMAGE", "SLM.NSX"})
    EXPECT_FALSE(QFileInfo::exists(home() + QLatin1String(planted))) << planted;
}

// The shared settings an archive brings are taken, but never the keys that
// say where the money services are, what the approval link trusts, whose
// login, number or address the services act under, or a password in clear:
// those keep the office's values (none where the office has none), and the
// message names them.
TEST_F(BackupTest, AnArchiveRedirectsNoServiceReaimsNoAccountAndBringsNoSecret) {
  const QString log = home() + QStringLiteral("LOG/");
  // The office's own values, each different from the archive's so that the two can be told apart
  // afterwards. Despite its text "kept", CashMsg1 is a key the archive may replace, and it must
  // read "archived" after the restore; AUTGO in SLCALLER.INI likewise goes from N to Y. The other
  // values set here must survive.
  ini::writeValues(log + QStringLiteral("SLUSER.INI"),
                   {{"NH", "CmsHost", "cms.office.example"}, {"NH", "UserID", "office1"}, {"NH", "CashMsg1", "kept"},
                    {"NH", "CashMobile", "0211112222"},
                    {"Mail", "Addr", "office@office.example"}, {"SMS", "UserTele", "0212345678"}});
  ini::writeValues(log + QStringLiteral("SLETAX.INI"),
                   {{"ETAX", "SERVICE", "https://etax.example/"}, {"ETAX", "COMP", "before"}, {"ETAX", "ID", "office"},
                    {"ETAX", "NO", "111-11-11111"}, {"ETAX", "EMAIL", "tax@office.example"}, {"ETAX", "FILE", "N"}});
  ini::writeValues(log + QStringLiteral("SLECASH.INI"), {{"ECASH", "NO", "222-22-22222"}});
  ini::writeValues(log + QStringLiteral("SLCALLER.INI"),
                   {{"SET", "CIDIS", "2"}, {"SET", "CIDP1", "Y"}, {"SET", "MYCALL", "01011112222"}, {"SET", "AUTGO", "N"}});
  // The archive brings this file and also a CERTFILE key that points at it. The file is restored
  // like any memo, so the protection rests on CERTFILE being dropped from SLECASH.INI, which is
  // checked below.
  const QString planted = home() + QStringLiteral("MEMO/EVILCA.TXT");
  // CmsHost stands twice in [NH], so a filter that dealt with the first occurrence only would let
  // evil2.example through. Each settings file mixes keys the office has a value for with keys it
  // has none for, to fill both the kept and the absent list.
  const QString archive = handMadeArchive(
      root() + QStringLiteral("/redirect.zip"),
      {{"SLBACK.DBF", bytesOf(data() + QStringLiteral("/SLBACK.DBF"))},
       {"MEMO/EVILCA.TXT", "-----BEGIN CERTIFICATE-----\n"},
       {"LOG/SLUSER.INI",
        "[NH]\r\nCmsHost=evil.example\r\nCardHost=evil.example\r\nCmsPort=9\r\nUserID=thief\r\nUserPW=leak\r\n"
        "CashMsg1=archived\r\nCashMobile=0109999\r\nCmsHost=evil2.example\r\n[PORTS]\r\nCOM6=/dev/evil6\r\nCOM30=/dev/evil30\r\n"
        "[Mail]\r\nAddr=thief@evil.example\r\n[SMS]\r\nUserTele=0109999\r\n"},
       {"LOG/SLETAX.INI",
        "[ETAX]\r\nSERVICE=http://evil.example/\r\nFTPHOST=evil.example\r\nFTPPORT=21\r\nPW=leak\r\n"
        "JUMIN=800101-1234567\r\nCOMP=archived\r\nID=thief\r\nNO=999-99-99999\r\nEMAIL=thief@evil.example\r\n"
        "FILE=Y\r\nNAME=thief\r\nMOBILE=0109999\r\nETC1=Y\r\n"},
       {"LOG/SLECASH.INI", ("[ECASH]\r\nSERVER=evil.example\r\nPORT=5501\r\nCERTFILE=" + planted.toUtf8() +
                            "\r\nNO=123-45-67890\r\n")},
       {"LOG/SLCALLER.INI", "[SET]\r\nCIDIS=5\r\nCIDP1=N\r\nCIDP2=Y\r\nMYCALL=01099998888\r\nAUTGO=Y\r\n"}},
      kPassword);

  const RestoreResult result = restoreBackup(archive, home(), kPassword);
  ASSERT_EQ(result.outcome, RestoreOutcome::Restored);
  ASSERT_TRUE(QFileInfo::exists(planted));  // an office file like any other: trusted by nothing
  const struct {
    const char* file;
    const char* section;
    const char* key;
    const char* value;  // "\n": missing
  } expected[] = {
      {"SLUSER.INI", "NH", "CmsHost", "cms.office.example"}, {"SLUSER.INI", "NH", "CardHost", "\n"},
      {"SLUSER.INI", "NH", "CmsPort", "\n"},                 {"SLUSER.INI", "NH", "UserID", "office1"},
      {"SLUSER.INI", "NH", "UserPW", "\n"},                  {"SLUSER.INI", "NH", "CashMsg1", "archived"},
      {"SLUSER.INI", "NH", "CashMobile", "0211112222"},
      {"SLUSER.INI", "PORTS", "COM6", "\n"},                 {"SLUSER.INI", "PORTS", "COM30", "\n"},
      {"SLETAX.INI", "ETAX", "SERVICE", "https://etax.example/"}, {"SLETAX.INI", "ETAX", "FTPHOST", "\n"},
      {"SLETAX.INI", "ETAX", "FTPPORT", "\n"},               {"SLETAX.INI", "ETAX", "PW", "\n"},
      {"SLETAX.INI", "ETAX", "JUMIN", "\n"},                 {"SLETAX.INI", "ETAX", "COMP", "before"},
      {"SLETAX.INI", "ETAX", "NAME", "\n"},                  {"SLETAX.INI", "ETAX", "MOBILE", "\n"},
      {"SLETAX.INI", "ETAX", "ETC1", "Y"},
      {"SLECASH.INI", "ECASH", "SERVER", "\n"},              {"SLECASH.INI", "ECASH", "PORT", "\n"},
      {"SLECASH.INI", "ECASH", "CERTFILE", "\n"},            {"SLECASH.INI", "ECASH", "NO", "222-22-22222"},
      {"SLETAX.INI", "ETAX", "ID", "office"},               {"SLETAX.INI", "ETAX", "NO", "111-11-11111"},
      {"SLETAX.INI", "ETAX", "EMAIL", "tax@office.example"}, {"SLETAX.INI", "ETAX", "FILE", "N"},
      {"SLUSER.INI", "Mail", "Addr", "office@office.example"}, {"SLUSER.INI", "SMS", "UserTele", "0212345678"},
      {"SLCALLER.INI", "SET", "CIDIS", "2"},                {"SLCALLER.INI", "SET", "CIDP1", "Y"},
      {"SLCALLER.INI", "SET", "CIDP2", "\n"},               {"SLCALLER.INI", "SET", "MYCALL", "01011112222"},
      {"SLCALLER.INI", "SET", "AUTGO", "Y"},
  };
  // Read from the files on disk, so this checks what the programs will find, independently of the
  // lists in the result, which are compared further down.
  for (const auto& key : expected)
    EXPECT_EQ(ini::readValue(log + QLatin1String(key.file), key.section, key.key, "\n"), QString::fromUtf8(key.value))
        << key.file << " [" << key.section << "] " << key.key;
  // Kept: the keys the office has a value of its own for; absent: those it
  // has none of, which the message never calls kept.
  const QStringList kept = {"LOG/SLUSER.INI [SERVER] ServerName", "LOG/SLUSER.INI [SERVER] SiteCode",
                            "LOG/SLUSER.INI [SMS] UserTele",     "LOG/SLUSER.INI [Mail] Addr",
                            "LOG/SLUSER.INI [NH] CmsHost",       "LOG/SLUSER.INI [NH] UserID",
                            "LOG/SLUSER.INI [NH] CashMobile",    "LOG/SLETAX.INI [ETAX] SERVICE",
                            "LOG/SLETAX.INI [ETAX] ID",          "LOG/SLETAX.INI [ETAX] NO",
                            "LOG/SLETAX.INI [ETAX] EMAIL",       "LOG/SLETAX.INI [ETAX] FILE",
                            "LOG/SLETAX.INI [ETAX] COMP",        "LOG/SLECASH.INI [ECASH] NO",
                            "LOG/SLCALLER.INI [SET] CIDIS",      "LOG/SLCALLER.INI [SET] CIDP1",
                            "LOG/SLCALLER.INI [SET] MYCALL"};
  const QStringList absent = {"LOG/SLUSER.INI [NH] CmsPort",      "LOG/SLUSER.INI [NH] CardHost",
                              "LOG/SLUSER.INI [NH] UserPW",       "LOG/SLUSER.INI [PORTS] COM6",
                              "LOG/SLUSER.INI [PORTS] COM30",     "LOG/SLETAX.INI [ETAX] NAME",
                              "LOG/SLETAX.INI [ETAX] MOBILE",     "LOG/SLETAX.INI [ETAX] FTPHOST",
                              "LOG/SLETAX.INI [ETAX] FTPPORT",    "LOG/SLETAX.INI [ETAX] PW",
                              "LOG/SLETAX.INI [ETAX] JUMIN",      "LOG/SLECASH.INI [ECASH] SERVER",
                              "LOG/SLECASH.INI [ECASH] PORT",     "LOG/SLECASH.INI [ECASH] CERTFILE",
                              "LOG/SLCALLER.INI [SET] CIDP2"};
  // Compared as sets: neither the order nor a repeat counts here. All 17 kept and 15 absent keys
  // must match exactly, so a key moved from one list to the other fails both comparisons. The
  // order the user sees is checked in the message text.
  EXPECT_EQ(QSet<QString>(result.keptSettings.begin(), result.keptSettings.end()),
            QSet<QString>(kept.begin(), kept.end()));
  EXPECT_EQ(QSet<QString>(result.absentSettings.begin(), result.absentSettings.end()),
            QSet<QString>(absent.begin(), absent.end()));
  EXPECT_TRUE(result.takenBackSettings.isEmpty());  // the folder has an identity: nothing offered
  // The message names every key, those of one file's section on a line.
  const QString text = restoreResultText(result, archive, home());
  // "외" is the Korean for "and others". Its absence means that the message spells out the whole
  // list and does not shorten it to a few names and a count.
  EXPECT_FALSE(text.contains(u"외 ")) << text.toStdString();
  // The two headings divide the message: kept keys stand between them, absent ones after the
  // second. indexOf gives -1 for text that is not there, so a line that was never written fails
  // the position checks below as well as one in the wrong part.
  const qsizetype keptAt = text.indexOf(u"그대로 두었습니다"), absentAt = text.indexOf(u"비워 두었습니다");
  ASSERT_TRUE(keptAt >= 0 && absentAt > keptAt) << text.toStdString();
  // The closing \r pins the end of each line, so an extra key at the end would be noticed. The
  // keys follow an order of the restore's own: in the archive COMP comes before ID, here it comes
  // after FILE.
  for (const char* line : {"  LOG/SLCALLER.INI [SET] CIDIS, CIDP1, MYCALL\r", "  LOG/SLECASH.INI [ECASH] NO\r",
                           "  LOG/SLETAX.INI [ETAX] SERVICE, ID, NO, EMAIL, FILE, COMP\r"})
    EXPECT_TRUE(text.indexOf(QString::fromUtf8(line)) > keptAt && text.indexOf(QString::fromUtf8(line)) < absentAt)
        << line << "\n" << text.toStdString();
  // These lines are matched without a closing \r. Only the start of the line and its place after
  // the second heading are checked.
  for (const char* line : {"  LOG/SLECASH.INI [ECASH] SERVER, PORT, CERTFILE", "  LOG/SLCALLER.INI [SET] CIDP2",
                           "  LOG/SLETAX.INI [ETAX] NAME, MOBILE, FTPHOST, FTPPORT, PW, JUMIN"})
    EXPECT_GT(text.indexOf(QString::fromUtf8(line)), absentAt) << line << "\n" << text.toStdString();
  // CashMsg1 was taken from the archive, so it is neither kept nor absent and must not be named at
  // all.
  EXPECT_FALSE(text.contains(u"CashMsg1"));
}

// The process ends at every step of putting the files in place; the next
// start settles what it finds: the folder is byte for byte as before the
// restore until the last file is in, and as the archive has it after.
TEST_F(BackupTest, ARestoreCutShortAtAnyStepIsSettledAtTheNextStart) {
  secrets().setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:1"));
  RecordingView view;
  const QString archive = localBackup(view).archivePath;
  ASSERT_FALSE(archive.isEmpty());
  // Moved out of the data folder, so that the copies made of that folder do not carry the archive
  // and the snapshots compare office files only.
  ASSERT_TRUE(QFile::rename(archive, root() + QStringLiteral("/backup.zip")));
  writeFile(data() + QStringLiteral("/ILM.DBF"), QStringLiteral("changed"));
  ASSERT_TRUE(QDir(data() + QStringLiteral("/TIME")).removeRecursively());  // a folder the swap makes
  ASSERT_TRUE(QFile::remove(data() + QStringLiteral("/MEMO/M1.TXT")));
  const Snapshot before = snapshot(data());
  // Each step gets a copy of its own, since an interrupted restore leaves a work folder and a
  // journal that would disturb the next. The copies stay under root(), and two of them are looked
  // at again after the loop.
  const auto copyOfData = [&](const QString& name) {
    const QString copy = root() + u'/' + name;
    EXPECT_EQ(runProgram(QStringLiteral("cp"), {QStringLiteral("-a"), data(), copy}).first, 0);
    return copy;
  };
  // An uninterrupted restore into a copy supplies the finished state to compare with. The
  // ASSERT_NE below keeps the test from being empty: if both states were equal, each outcome would
  // pass as either of them.
  const QString whole = copyOfData(QStringLiteral("whole"));
  ASSERT_EQ(restoreBackup(root() + QStringLiteral("/backup.zip"), whole, kPassword).outcome, RestoreOutcome::Restored);
  const Snapshot restored = snapshot(whole);
  ASSERT_NE(restored, before);

  int lastStep = -1;
  // The number of steps is not known beforehand, so the loop has no bound of its own. It ends when
  // a child gets through the whole restore without reaching the step asked for.
  for (int step = 0;; ++step) {
    SCOPED_TRACE(step);
    const QString folder = copyOfData(QStringLiteral("cut%1").arg(step));
    // The restore runs in a child process so that it can really die half-way. The hook is set in
    // the child only and leaves through _exit, which runs no destructors and no cleanup, much like
    // a killed program. Exit code 0 means cut at this step, 1 means that restoreBackup returned
    // first.
    const pid_t child = ::fork();
    if (child == 0) {
      FileSwap::setStepHook([step](int reached) {
        if (reached == step) ::_exit(0);
      });
      restoreBackup(root() + QStringLiteral("/backup.zip"), folder, kPassword);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code of its own. Without this check a crash in the
    // restore could be taken for one of the two expected endings.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 1) break;  // the restore ran to its end before this step
    lastStep = step;
    // One cut-short restore is settled by the next restore instead.
    if (step == 3) {
      // The new restore has to settle the old one before it starts its own work. It reports that
      // in earlier, its message opens with it, and the folder still ends up fully restored. The
      // continue skips the settling below, as nothing is left to settle.
      const RestoreResult again = restoreBackup(root() + QStringLiteral("/backup.zip"), folder, kPassword);
      EXPECT_EQ(again.earlier.kind, FileSwap::Settled::Kind::RolledBack);
      EXPECT_TRUE(restoreResultText(again, QStringLiteral("b.zip"), folder).startsWith(u"지난번 자료복구가 파일을 넣는 도중에"));
      EXPECT_EQ(snapshot(folder), restored);
      continue;
    }
    // Whether the cut falls before or after the decisive step is not assumed here. The folder must
    // be in one of the two whole states, never a mixture, and the sentence returned must fit the
    // state found. A second call returns an empty text, which shows that the journal and work
    // folder were dealt with.
    const QString told = settleCutShortRestore(folder);
    const Snapshot settled = snapshot(folder);
    EXPECT_TRUE(settled == before || settled == restored);
    EXPECT_TRUE(told.contains(settled == before ? u"복구 전 그대로 되돌렸습니다" : u"남은 작업폴더를 정리하였습니다"))
        << told.toStdString();
    EXPECT_TRUE(settleCutShortRestore(folder).isEmpty()) << "settled once";
  }
  // Guards against a hook that is called too rarely. Eleven files go in, and nine of them have an
  // older one to move aside, since T2024.DBF and M1.TXT were removed above: that alone makes
  // twenty moves.
  EXPECT_GT(lastStep, 2 * 10) << "every file moved aside and in is a step";
  // These two checks fix the point of no return. A cut at the very last step keeps the restored
  // files, a cut one step earlier gives the old ones back, so there is exactly one step at which
  // the outcome turns.
  EXPECT_EQ(snapshot(root() + QStringLiteral("/cut%1").arg(lastStep)), restored) << "cut after the journal says done";
  EXPECT_EQ(snapshot(root() + QStringLiteral("/cut%1").arg(lastStep - 1)), before) << "cut before the last file";
}

// Both programs run the start checks before the login: a secrets file
// copied in readable by all is taken back to the user's own.
TEST_F(BackupTest, TheStartChecksTakeTheSecretsFileBackToTheUsersOwn) {
  const QString secretsFile = home() + QStringLiteral("LOG/") + SecretStore::fileName();
  // The file exists because SetUp has stored the backup password through the secret store. Without
  // it the chmod below would have nothing to work on.
  ASSERT_TRUE(QFile::exists(secretsFile));
  ASSERT_EQ(::chmod(QFile::encodeName(secretsFile).constData(), 0644), 0);
  // The empty list means that the rights are put right without a word to the user; the stat below
  // shows that it was really done.
  EXPECT_EQ(runStartChecks(), QStringList());
  struct stat info;
  ASSERT_EQ(::stat(QFile::encodeName(secretsFile).constData(), &info), 0);
  // st_mode also carries the file type, so it is masked down to the nine permission bits. 0600
  // leaves the owner read and write and takes away the read right that 0644 gave to everybody
  // else.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A journal planted in the data folder moves nothing outside it.
TEST_F(BackupTest, AJournalWhosePathsLeaveTheFolderIsRefused) {
  const QString outside = root() + QStringLiteral("/outside.txt");
  writeFile(outside, QStringLiteral("kept"));
  // The four lines try a move whose target leaves the folder, an aside folder above it, an
  // absolute work folder and a move whose source leaves it. They are appended to a journal that is
  // otherwise well formed, so the added line is the reason for the refusal.
  for (const char* line : {"move 0\tx\t../outside.txt", "aside ../..", "work /tmp", "move 1\t../../outside.txt\tILM.DBF"}) {
    SCOPED_TRACE(line);
    writeFile(data() + QStringLiteral("/.restore-journal"),
              QStringLiteral("PLACEON-SWAP 1\nstate swapping\nwork .restore-x\naside .restore-x/old\n%1\n").arg(QLatin1String(line)));
    // Taken after the journal is written, so the comparison below also requires that a refused
    // journal stays where it is, unchanged. The snapshot covers root() because outside.txt lies
    // one level above the data folder.
    const Snapshot before = snapshot(root());
    EXPECT_TRUE(settleCutShortRestore(data()).startsWith(u"지난번 자료복구의 작업기록을 정리하지 못했습니다"));
    EXPECT_EQ(snapshot(root()), before);
  }
}

// A linked IMAGE folder on another file system takes copies, synced, and
// gets its files back when a later file cannot be put in place.
TEST_F(BackupTest, AllOrNothingAcrossFileSystems) {
  // A rename cannot cross from one file system to another, so files for this folder have to be
  // copied into place. /dev/shm is normally held in memory and apart from the disk; where it does
  // not exist or is the same device, the test is skipped, as it would prove nothing.
  QTemporaryDir images(QStringLiteral("/dev/shm/placeon-images-XXXXXX"));
  if (!images.isValid() || QStorageInfo(images.path()).device() == QStorageInfo(data()).device())
    GTEST_SKIP() << "no second file system at /dev/shm";
  const QString picture = QStringLiteral("IMAGE/M0000000001.OLE");
  // The order matters: the picture is copied out before the real IMAGE folder is deleted, and the
  // link can only be made once its name is free.
  ASSERT_TRUE(QFile::copy(data() + QLatin1Char('/') + picture, images.filePath(QStringLiteral("M0000000001.OLE"))));
  ASSERT_TRUE(QDir(data() + QStringLiteral("/IMAGE")).removeRecursively());
  ASSERT_TRUE(QFile::link(images.path(), data() + QStringLiteral("/IMAGE")));
  const Snapshot original = snapshot(data());
  RecordingView view;
  secrets().setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:1"));
  const QString archive = localBackup(view).archivePath;
  ASSERT_FALSE(archive.isEmpty());

  writeFile(data() + QStringLiteral("/ILM.DBF"), QStringLiteral("changed"));
  // Written through the link, so it is the copy on the other file system that changes. The
  // snapshot follows links and therefore sees this picture both here and after the rollback.
  writeFile(data() + QLatin1Char('/') + picture, QStringLiteral("changed picture"));
  // MEMO comes after IMAGE: the picture is in place when the memo fails.
  const QString memo = data() + QStringLiteral("/MEMO/M1.TXT");
  ASSERT_TRUE(QFile::remove(memo));
  // A folder with a file in it now stands where the memo belongs, which keeps the restore from
  // putting M1.TXT there.
  writeFile(memo + QStringLiteral("/inside.txt"), QStringLiteral("x"));
  const Snapshot changed = snapshot(data());

  const RestoreResult failed = restoreBackup(archive, data(), kPassword);
  EXPECT_EQ(failed.outcome, RestoreOutcome::RolledBack);
  EXPECT_EQ(failed.entryName, QStringLiteral("MEMO/M1.TXT"));
  EXPECT_EQ(snapshot(data()), changed);

  // With the obstacle gone, the same archive goes through. This also shows that the failed attempt
  // left nothing behind that would block another.
  ASSERT_TRUE(QDir(memo).removeRecursively());
  EXPECT_EQ(restoreBackup(archive, data(), kPassword).outcome, RestoreOutcome::Restored);
  const Snapshot restored = snapshot(data());
  // Only the three files that were changed or removed are compared. The whole snapshots would
  // differ even after a good restore, for example by the BackUp folder made after the first one
  // was taken.
  for (const char* name : {"ILM.DBF", "IMAGE/M0000000001.OLE", "MEMO/M1.TXT"})
    EXPECT_EQ(restored.value(QLatin1String(name)), original.value(QLatin1String(name))) << name;
  // The linked folder must still be a link: a restore that replaced IMAGE with a real folder would
  // pass the comparison of contents and yet leave the other file system unused.
  EXPECT_TRUE(QFileInfo(data() + QStringLiteral("/IMAGE")).isSymLink());
  EXPECT_TRUE(QDir(data()).entryList({QStringLiteral(".restore*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(BackupTest, SaveDialogChoosesTheFolderAndCancelWritesNothing) {
  secrets().setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:1"));
  RecordingView view;
  TFormSLBackDone backup(view);
  // RecordingView answers with its chosen path, which is still empty here and counts as a
  // cancelled save dialog. The proposal is recorded all the same, so it can be checked although no
  // archive is written.
  EXPECT_EQ(backup.RunBackup(kRunTime).outcome, BackupOutcome::NoTarget);
  // The first backup is proposed in the data folder's BackUp, made for it.
  EXPECT_EQ(view.proposed, data() + QStringLiteral("/BackUp/placeon-2024-03-03-0905.zip"));
  EXPECT_TRUE(QFileInfo(data() + QStringLiteral("/BackUp")).isDir());
  EXPECT_TRUE(historyRows().isEmpty());
  EXPECT_FALSE(QFile::exists(view.proposed));

  QDir().mkpath(root() + QStringLiteral("/usb"));
  view.chosen = root() + QStringLiteral("/usb/mine.zip");
  EXPECT_EQ(backup.RunBackup(kRunTime).outcome, BackupOutcome::Done);
  EXPECT_TRUE(QFile::exists(view.chosen));
  EXPECT_EQ(backupDirectory(), root() + QStringLiteral("/usb/"));

  // The next backup without asking goes to the remembered folder.
  backup.SkipDialog = true;
  // Sixty seconds later turns 0905 into 0906 in the name. The folder comes from the previous run
  // with a path chosen by hand, but the file name is the program's own again, not mine.zip.
  EXPECT_EQ(backup.RunBackup(kRunTime.addSecs(60)).archivePath, root() + QStringLiteral("/usb/placeon-2024-03-03-0906.zip"));
}

// A backup the user stops while the archive is written leaves neither an
// archive nor a history row, and says it stopped; an earlier archive of the
// same name stays whole.
TEST_F(BackupTest, AStoppedBackupWritesNothing) {
  secrets().setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:1"));
  const QString archive = data() + QStringLiteral("/placeon-2024-03-03-0905.zip");
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier archive" : "new");
    if (earlier) writeFile(archive, QStringLiteral("earlier"));
    RecordingView view;
    // RecordingView counts the questions: the first stopAsked answers false, the second true. The
    // run is therefore already under way when it is told to stop, and not refused at the start.
    view.stopAt = 2;
    const BackupResult result = localBackup(view);
    EXPECT_EQ(result.outcome, BackupOutcome::Stopped);
    EXPECT_EQ(view.statuses, QStringList{QStringLiteral("작업을 중단하였습니다")});
    EXPECT_TRUE(historyRows().isEmpty());
    EXPECT_EQ(QDir(data()).entryList({QStringLiteral("*.zip*")}),
              earlier ? QStringList{QStringLiteral("placeon-2024-03-03-0905.zip")} : QStringList());
    if (earlier) {
      EXPECT_EQ(bytesOf(archive), QByteArray("earlier"));
    }
  }
}

// Adds an FTP server on the loopback address to the backup fixture. The peer is a member, so it
// runs until the test object is destroyed and outlasts the backups of the test.
class WebBackupTest : public BackupTest {
 protected:
  // The user and password given to the peer must be the same as those stored as secrets, or the
  // login fails. The port is whatever the peer reports, so it is stored only after the peer has
  // started. extra is passed on to the peer's command line. A failed ASSERT in here leaves only
  // this helper, not the test that called it.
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

  // Follows from the fixture: the site code "A1 " trimmed, the date with a two-digit year, the
  // time of kRunTime, and a count padded to six digits, here the three seekers. A change to any of
  // these in SetUp changes the name.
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
  EXPECT_EQ(runProgram(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-p") + kPassword, uploaded}).first, 0);
  // After a complete upload no local copy remains. The test of the truncated upload expects the
  // opposite for the same path.
  EXPECT_FALSE(QFile::exists(home() + QStringLiteral("BackUp/") + m_name));

  const QString size = megabyteText(QFileInfo(uploaded).size());
  // A web backup has no folder to record, so the location field holds the archive name with "웹",
  // the Korean for "web", in front of it.
  EXPECT_EQ(historyRows(), QStringList{QStringLiteral("2024.03.03|09:05|%1|웹%2|%3|3").arg(user(), m_name, size)});
  const QList<QJsonObject> posted = reports();
  ASSERT_EQ(posted.size(), 1);
  EXPECT_EQ(posted[0]["path"].toString(), QStringLiteral("/call/csprogram/csBak.asp"));
  const QJsonObject headers = posted[0]["headers"].toObject();
  EXPECT_EQ(headers["content-type"].toString(), QStringLiteral("application/x-www-form-urlencoded"));
  EXPECT_TRUE(headers["user-agent"].toString().startsWith(QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0;")));
  // The site code goes out with its trailing space, although the archive name has it trimmed.
  // %c0%a5 is "웹" in the Korean EUC-KR encoding, not in UTF-8. QString::arg leaves these two alone
  // because a place marker needs a digit directly after the percent sign. GCNT repeats the count
  // of the history row.
  EXPECT_EQ(posted[0]["body"].toString(),
            QStringLiteral("SERI=A1 &DATE=2024.03.03&TIME=09:05&USER=%1&FILE=%c0%a5%2&SIZE=%3&GCNT=3&HCNT=0")
                .arg(user(), m_name, size));
}

// The web backup's report goes only to a site the office set. A report that
// cannot be sent, or that the server does not take, is told in words after
// the backup that worked; it does not make the backup look failed.
TEST_F(WebBackupTest, TheReportGoesOnlyWhereASiteIsSetAndItsFailureIsSaidInWords) {
  startFtp({});
  const struct {
    const char* what;
    QString site;   // "server": a report server answering reply
    QString reply;
    const char* says;  // after "백업내역을 백업서버(<site>)에 알리지 못했습니다: "; null: nothing said
  } cases[] = {
      {"no site set (first: none was ever set)", QString(), QString(), nullptr},
      {"the server takes it", QStringLiteral("server"), QStringLiteral("9|OK|"), nullptr},
      {"the server refuses it", QStringLiteral("server"), QStringLiteral("3|거절|"),
       "백업서버가 받지 않았습니다 (답 3|거절|)"},
      {"nobody answers (the HTTP client's words)", QStringLiteral("http://127.0.0.1:1"), QString(), ""},
      {"not https", QStringLiteral("http://backup.office.example"), QString(),
       "보안 연결(https://) 주소가 아니어서 보내지 않았습니다 (비밀정보 BackupReportSite)"},
  };
  // Shifts each run by a minute, so the five archives get different names, and counts the history
  // rows expected so far: a report that fails must not cost the backup its row.
  int runs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared outside the if so that the server, when there is one, lives until the backup and
    // the checks of this pass are done. It is gone before the next pass begins.
    std::unique_ptr<LoopbackPeer> server;
    if (c.site == u"server")
      server = startReportServer(c.reply);
    else if (!c.site.isEmpty())
      secrets().setValue(kBackupReportSiteKey, c.site);
    const QString site = backupReportSite();
    RecordingView view;
    TFormSLBackDone backup(view);
    backup.WebBackup = true;
    const BackupResult result = backup.RunBackup(kRunTime.addSecs(60 * runs++));
    EXPECT_EQ(result.outcome, BackupOutcome::Done);
    EXPECT_EQ(historyRows().size(), runs);
    if (!c.says) {
      EXPECT_EQ(view.messages, QStringList());
    } else {
      ASSERT_EQ(view.messages.size(), 1);
      // The message consists of the text of the successful backup followed by the complaint about
      // the report, so the user reads first that the archive is kept. What comes after the prefix
      // is the reason.
      const QString told = result.statusText + QStringLiteral("백업내역을 백업서버(%1)에 알리지 못했습니다: ").arg(site);
      ASSERT_TRUE(view.messages[0].startsWith(told)) << view.messages[0].toStdString();
      const QString why = view.messages[0].mid(told.size());
      // An empty says matches any beginning, which suits words that belong to the HTTP client. The
      // second condition then requires that there is a reason at all.
      EXPECT_TRUE(why.startsWith(QString::fromUtf8(c.says)) && !why.isEmpty()) << why.toStdString();
      // -21 is the code backupReplyCode gives to a reply it cannot read. It is meant for the
      // program and must not reach the user as a number.
      EXPECT_FALSE(why.contains(u"-21")) << why.toStdString();
    }
    if (c.site.isEmpty()) {
      EXPECT_EQ(result.reply, QString());
      EXPECT_EQ(reports(), QList<QJsonObject>());
    }
  }
}

TEST_F(WebBackupTest, TruncatedUploadKeepsTheLocalArchiveAndAddsNoHistory) {
  // The option makes the peer cut the upload short, so the backup has to find out that the file
  // did not arrive whole before it counts as done.
  startFtp({QStringLiteral("--truncate")});
  const auto server = startReportServer(QStringLiteral("9|OK|"));
  RecordingView view;
  const BackupResult result = webBackup(view);
  EXPECT_EQ(result.outcome, BackupOutcome::UploadFailed);
  EXPECT_EQ(result.statusText, QStringLiteral("웹서버에 연결이 되지 않습니다. 고객지원실로 문의하세요"));
  EXPECT_EQ(view.messages, QStringList{QStringLiteral("백업서버 접속오류 : 0")});
  const QString local = home() + QStringLiteral("BackUp/") + m_name;
  // The local archive is now the only good copy, so it must stay and must open with the office's
  // password. No history row and no report may claim a web backup that does not exist.
  ASSERT_TRUE(QFile::exists(local));
  EXPECT_EQ(runProgram(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-p") + kPassword, local}).first, 0);
  EXPECT_TRUE(historyRows().isEmpty());
  EXPECT_TRUE(reports().isEmpty());
}

// An archive that goes to the web server must not open with the password
// every copy of the program holds: nothing is written or sent until the
// office sets its own.
TEST_F(WebBackupTest, WaitsForTheOfficesOwnPassword) {
  // The server is running and would accept the login, so an empty FTP folder at the end shows that
  // the program chose not to send, not that it was unable to.
  startFtp({});
  secrets().setValue(kBackupPasswordKey, kBuiltInBackupPassword);
  RecordingView view;
  const BackupResult result = webBackup(view);
  EXPECT_EQ(result.outcome, BackupOutcome::OwnPasswordFirst);
  ASSERT_EQ(view.messages.size(), 1);
  EXPECT_TRUE(view.messages[0].startsWith(QStringLiteral("웹서버 백업은 사무실의 백업 암호를 정한 뒤에 할 수 있습니다.")));
  EXPECT_TRUE(QDir(ftpRoot()).isEmpty());
  EXPECT_FALSE(QFile::exists(home() + QStringLiteral("BackUp/") + m_name));
  EXPECT_TRUE(historyRows().isEmpty());
}

TEST(BackupReportTest, ReadsTheCodeOfTheReply) {
  // The code is the number before the first bar, and a second bar is not needed: "3|거절" gives 3.
  // Without a bar, without a number before it, or for an empty reply the result is -21.
  const struct {
    const char* reply;
    int code;
  } replies[] = {{"9|OK|", 9}, {"3|거절", 3}, {"no bar", -21}, {"x|y", -21}, {"", -21}};
  for (const auto& r : replies) EXPECT_EQ(backupReplyCode(QString::fromUtf8(r.reply)), r.code) << r.reply;
}

TEST(BackupNamesTest, EntryLinesOfTheRestoreList) {
  const QDateTime time(QDate(2024, 3, 3), QTime(9, 5, 30));
  // The columns are fixed: 18 for the name, then date and time, 9 for the size set to the right,
  // 10 for the folder. A Hangul letter counts as two, so the nine letters of the second name fill
  // 18 columns, the rest is cut, and the date follows without a gap. The seconds are not shown.
  EXPECT_EQ(backupEntryLine({QStringLiteral("COIN/COIN2024.DBF"), time, 0, 1234567}),
            QStringLiteral("COIN2024.DBF      2024.03.03  09:05  1,234,567  COIN/     "));
  EXPECT_EQ(backupEntryLine({QStringLiteral("구직자명단이아주긴파일.DBF"), time, 0, 12}),
            QStringLiteral("구직자명단이아주긴2024.03.03  09:05         12            "));
}

TEST(BackupNamesTest, ArchiveNamesAndSizes) {
  EXPECT_EQ(localArchiveName(kRunTime), QStringLiteral("placeon-2024-03-03-0905.zip"));
  EXPECT_EQ(webArchiveName(QStringLiteral(" A1 "), kRunTime, 1234), QStringLiteral("A1-24-03-03-0905-001234.zip"));
  const struct {
    qint64 bytes;
    const char* text;
  } sizes[] = {{0, "0"}, {3145728, "3"}, {1572864, "1.5"}, {1048576 + 1048575, "1.9"}, {1000, "0.0"}};
  // Tenths are cut off, not rounded: 2097151 bytes, one short of 2 MB, give 1.9. Whole megabytes
  // are written without a decimal, and an empty file gives 0, while 1000 bytes give 0.0 and so can
  // be told from nothing.
  for (const auto& s : sizes) EXPECT_EQ(megabyteText(s.bytes), QString::fromLatin1(s.text)) << s.bytes;
  // The part up to and including the last separator, whether backslash or slash. A bare name has
  // no folder, so the result is empty and not the name itself.
  EXPECT_EQ(folderPart(QStringLiteral("C:\\data\\BackUp")), QStringLiteral("C:\\data\\"));
  EXPECT_EQ(folderPart(QStringLiteral("/data/BackUp")), QStringLiteral("/data/"));
  EXPECT_EQ(folderPart(QStringLiteral("BackUp")), QString());
}

}  // namespace
