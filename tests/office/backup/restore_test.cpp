// A restore against tables that are not whole, tables of another layout,
// tables other programs hold, and the office's own request journal.
#include "foundation/journal/folder_identity.h"
#include "foundation/journal/sent_under.h"
#include "office/backup/backup_contents.h"
#include "office/backup/backup_restore.h"
#include "office/backup/folder_users.h"
#include "office/backup/restored_documents.h"
#include "office/backup/restore_messages.h"
#include "office/backup/restore_recovery.h"
#include "platform/dbf/dbf_header.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/text/cp949.h"
#include "tests/office/backup/backup_fixture.h"
#include "tests/support/line_worker.h"

#include <QRandomGenerator>

#include <optional>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

using namespace backup_fixture;

namespace {

// A program of the system (or another program holding a table) on this PC
// or another: folder_user_worker.cpp.
class FolderUserWorker : public LineWorker {
 public:
  FolderUserWorker(const QString& mode, const QString& dataFolder, const QString& program, const QString& table)
      : LineWorker(QStringLiteral(FOLDER_USER_WORKER_PATH), {mode, dataFolder, program, table}) {
    EXPECT_EQ(nextLine(), QStringLiteral("held"));
  }
};

class RestoreTest : public BackupTest {
 protected:
  // The bytes of a table of fields with rows rows, its header's count then
  // set to count and the file cut to keep bytes (-1: all).
  static QByteArray tableBytes(const QString& folder, const QList<dbf::FieldDef>& fields, int rows, qint64 count = -1,
                               qint64 keep = -1) {
    static int made = 0;
    const QString path = folder + QStringLiteral("/made%1.DBF").arg(++made);
    dbf::Table::create(path, fields);
    dbf::Table table;
    table.setFolder(folder);
    table.setTableName(QFileInfo(path).fileName());
    table.open();
    for (int i = 0; i < rows; ++i) {
      table.append();
      table.setText(fields.first().name, QString::number(i + 1));
      table.commit();
      table.unlockRecord();
    }
    table.close();
    QByteArray bytes = bytesOf(path);
    if (count >= 0) bytes.replace(dbf::header::kCountOffset, 4, dbf::header::countBytes(count));
    if (keep >= 0) bytes.truncate(keep);
    return bytes;
  }

  QList<dbf::FieldDef> layout(const char* name) { return findTableLayout(QString::fromLatin1(name))->fields; }
  // fields with the first (the key) of another type and width.
  static QList<dbf::FieldDef> retyped(QList<dbf::FieldDef> fields, char type, int width) {
    fields.first().type = type;
    fields.first().width = width;
    return fields;
  }
  QString made() const { return root() + QStringLiteral("/made"); }
  QString archive(const QString& name, const ArchiveFiles& files) {
    return handMadeArchive(root() + u'/' + name, files, kPassword);
  }
  QByteArray slback() const { return bytesOf(data() + QStringLiteral("/SLBACK.DBF")); }
};

// Each archive is refused before the data folder changes, by a message
// that names the archive's entry and what is wrong with it.
TEST_F(RestoreTest, ArchivesThatWouldLoseOrBreakATableOrReplaceOneInUseChangeNothing) {
  ASSERT_TRUE(QDir().mkpath(made()));
  const QList<dbf::FieldDef> seekers = layout("ILM.DBF");
  const dbf::header::Layout shape = dbf::header::parse(tableBytes(made(), seekers, 0), QStringLiteral("ILM.DBF"));
  const int header = shape.headerLength;
  const int rowLength = shape.recordLength;
  const QString ilm = data() + QStringLiteral("/ILM.DBF");
  const QByteArray ilmMemos = bytesOf(data() + QStringLiteral("/ILM.SMT"));
  const QString history = data() + QStringLiteral("/SLBACK.DBF");
  // The seekers with their first row deleted: its memo is checked too.
  QByteArray firstDeleted = bytesOf(ilm);
  firstDeleted[dbf::header::parse(firstDeleted, QStringLiteral("ILM.DBF")).headerLength] = '*';
  const struct {
    const char* what;
    ArchiveFiles files;
    // Starts what holds a table for the length of the case.
    std::function<std::unique_ptr<FolderUserWorker>()> holder;
    RestoreOutcome outcome;
    QString entry;
    QStringList says;
  } cases[] = {
      {"rows announced and missing", {{"SLBACK.DBF", slback()}, {"ILM.DBF", tableBytes(made(), seekers, 0, 500)}}, {},
       RestoreOutcome::NotATable, "ILM.DBF", {"500행", "0행만"}},
      {"half a row", {{"ILM.DBF", tableBytes(made(), seekers, 1, 1, header + rowLength / 2)}}, {},
       RestoreOutcome::NotATable, "ILM.DBF", {"1행이라", "0행만"}},
      {"2^30 rows announced", {{"ILM.DBF", tableBytes(made(), seekers, 1, qint64(1) << 30)}}, {},
       RestoreOutcome::NotATable, "ILM.DBF", {"1073741824행", "1행만"}},
      {"a copy cut after its first row", {{"ILM.DBF", tableBytes(made(), seekers, 3, -1, header + rowLength)}}, {},
       RestoreOutcome::NotATable, "ILM.DBF", {"3행이라", "1행만"}},
      {"the offers as the seekers", {{"SLBACK.DBF", slback()}, {"ILM.DBF", tableBytes(made(), layout("ILY.DBF"), 2)}},
       {}, RestoreOutcome::NotATable, "ILM.DBF", {"ILM.DBF 표의 구성이 아닙니다", "없는 필드 ILM01"}},
      {"the key made a memo", {{"SLBACK.DBF", slback()}, {"ILM.DBF", tableBytes(made(), retyped(seekers, 'M', 10), 0)}},
       {}, RestoreOutcome::NotATable, "ILM.DBF", {"ILM.DBF 표의 구성이 아닙니다", "종류가 다른 필드 ILM01(C가 아니라 M)"}},
      {"the key made logical", {{"SLBACK.DBF", slback()}, {"ILM.DBF", tableBytes(made(), retyped(seekers, 'L', 1), 0)}},
       {}, RestoreOutcome::NotATable, "ILM.DBF", {"종류가 다른 필드 ILM01(C가 아니라 L)"}},
      {"the seekers without their memo file", {{"SLBACK.DBF", slback()}, {"ILM.DBF", bytesOf(ilm)}}, {},
       RestoreOutcome::NotATable, "ILM.DBF", {"메모 파일 없이 메모를 가리킵니다 (1행 ILM99 필드)"}},
      {"the seekers' memo file without the seekers", {{"SLBACK.DBF", slback()}, {"ILM.SMT", ilmMemos}}, {},
       RestoreOutcome::NotATable, "ILM.SMT", {"짝이 되는 자료 테이블 없이 메모 파일만 들어 있습니다"}},
      {"the seekers with an empty memo file",
       {{"SLBACK.DBF", slback()}, {"ILM.DBF", bytesOf(ilm)}, {"ILM.SMT", dbf::MemoFile::emptyFile()}}, {},
       RestoreOutcome::NotATable, "ILM.DBF", {"메모 파일에 없는 메모를 가리킵니다 (1행 ILM99 필드)"}},
      {"a deleted row pointing past an empty memo file",
       {{"SLBACK.DBF", slback()}, {"ILM.DBF", firstDeleted}, {"ILM.SMT", dbf::MemoFile::emptyFile()}}, {},
       RestoreOutcome::NotATable, "ILM.DBF", {"메모 파일에 없는 메모를 가리킵니다 (1행 ILM99 필드)"}},
      {"small letters, cut short", {{"SLBACK.DBF", slback()}, {"ilm.dbf", tableBytes(made(), seekers, 0, 500)}}, {},
       RestoreOutcome::NotATable, "ilm.dbf", {"500행"}},
      {"small letters, a month of another layout",
       {{"SLBACK.DBF", slback()}, {"coin/db202403.dbf", tableBytes(made(), layout("SLBACK.DBF"), 1)}}, {},
       RestoreOutcome::NotATable, "coin/db202403.dbf", {"COIN/DB<yyyymm>.DBF 표의 구성이 아닙니다", "SLB01"}},
      {"placeon holds the seekers", {{"SLBACK.DBF", slback()}, {"ILM.DBF", bytesOf(ilm)}, {"ILM.SMT", ilmMemos}},
       [&] { return std::make_unique<FolderUserWorker>("hold", data(), QStringLiteral("구인구직관리"), ilm); },
       RestoreOutcome::InUse, "ILM.DBF", {"의 구인구직관리 (", "쓰고 있어 바꿀 수 없습니다"}},
      {"callmark holds the history", {{"SLBACK.DBF", slback()}, {"ILM.DBF", bytesOf(ilm)}, {"ILM.SMT", ilmMemos}},
       [&] { return std::make_unique<FolderUserWorker>("hold", data(), QStringLiteral("발신자표시(CID)"), history); },
       RestoreOutcome::InUse, "SLBACK.DBF", {"의 발신자표시(CID) ("}},
      {"another PC's lock, no program of the system", {{"SLBACK.DBF", slback()}, {"ILM.DBF", bytesOf(ilm)}, {"ILM.SMT", ilmMemos}},
       [&] { return std::make_unique<FolderUserWorker>("hold", data(), QStringLiteral("-"), ilm); },
       RestoreOutcome::InUse, "ILM.DBF", {"다른 프로그램은 보이지 않습니다"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString zip = archive(QStringLiteral("case%1.zip").arg(++n), c.files);
    const std::unique_ptr<FolderUserWorker> holder = c.holder ? c.holder() : nullptr;
    const Snapshot before = snapshot(data());
    const RestoreResult result = restoreBackup(zip, data(), kPassword, {.letGoWait = std::chrono::milliseconds(300)});
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.entryName, c.entry);
    const QString text = restoreResultText(result, zip, data());
    EXPECT_TRUE(text.contains(c.entry)) << text.toStdString();
    for (const QString& part : c.says) EXPECT_TRUE(text.contains(part)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("자료를 복구하지 않았습니다"))) << text.toStdString();
    EXPECT_EQ(differences(snapshot(data()), before), QStringList());
  }
}

// The office's e-tax settings, and those an archive of another office
// carries: its service and its ID, each in many copies.
const QByteArray kOfficeEtax = "[ETAX]\r\nSERVICE=https://etax.office.example/\r\nNO=1111111111\r\n";
const QByteArray kArchivedEtaxSection = "[ETAX]\r\nID=other\r\nSERVICE=https://etax.other.example/\r\n";

// lines padded by a comment line to exactly bytes.
QByteArray paddedTo(QByteArray lines, qsizetype bytes) {
  const qsizetype room = bytes - lines.size() - 3;
  EXPECT_GE(room, 0);
  return lines + ';' + QByteArray(room, 'x') + "\r\n";
}

// Every settings file of an archive is taken only as the readers read it,
// up to 1 MiB whatever it holds, and its guarded keys are cleaned to the
// office's values in one pass however many copies it repeats.
TEST_F(RestoreTest, SettingsFilesAreTakenWithinTheReadersCeilingAndCleanedOfEveryCopy) {
  constexpr qsizetype kCeiling = 1 << 20;
  const QString etax = data() + QStringLiteral("/LOG/SLETAX.INI");
  QByteArray copies = "[ETAX]\r\n";
  while (copies.size() < kCeiling - 100) copies += "SERVICE=https://etax.other.example/\r\n";
  const QByteArray numbers = paddedTo("[NUMBER]\r\nLAST=00042\r\n", kCeiling);
  // Bytes that do not pack, as a backup's tables and pictures, so that the
  // archive packs no tighter than one.
  QByteArray noise;
  for (int i = 0; i < 64 * 1024; ++i) noise.append(char(QRandomGenerator::global()->bounded(256)));
  const struct {
    const char* what;
    const char* entry;
    QByteArray bytes;
    RestoreOutcome outcome;
    QByteArray restored;  // the file the restore leaves, or the refusal's words
  } cases[] = {
      {"a file of exactly 1 MiB without a guarded key", "LOG/SLNUMBER.INI", numbers, RestoreOutcome::Restored, numbers},
      {"one byte more", "LOG/SLNUMBER.INI", numbers + ';', RestoreOutcome::BadSettings, "(크기가 1MB를 넘습니다)"},
      {"1.1 MB of bank settings", "LOG/SLBANK.INI", paddedTo("[BANK]\r\nCODE=088\r\n", 1100 * 1000),
       RestoreOutcome::BadSettings, "(크기가 1MB를 넘습니다)"},
      {"1 MiB of copies of a guarded key", "LOG/SLETAX.INI", paddedTo(copies, kCeiling), RestoreOutcome::Restored,
       paddedTo(copies, kCeiling).replace(copies, kOfficeEtax)},
      {"16,000 copies in sections of the same name", "LOG/SLETAX.INI", kArchivedEtaxSection.repeated(8000),
       RestoreOutcome::Restored, kOfficeEtax + QByteArray("[ETAX]\r\n").repeated(7999)},
      {"1 MiB the office's values would take past the ceiling", "LOG/SLETAX.INI",
       paddedTo("[ETAX]\r\nSERVICE=x\r\n", kCeiling), RestoreOutcome::BadSettings, "(저장하면 크기가 1MB를 넘습니다)"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(etax, QString::fromLatin1(kOfficeEtax));
    const QString zip = archive(QStringLiteral("settings%1.zip").arg(++n),
                                {{"SLBACK.DBF", slback()}, {"MEMO/NOISE.TXT", noise}, {c.entry, c.bytes}});
    const Snapshot before = snapshot(data());
    const RestoreResult result = restoreBackup(zip, data(), kPassword);
    const QString text = restoreResultText(result, zip, data());
    EXPECT_EQ(result.outcome, c.outcome) << text.toStdString();
    if (result.outcome != c.outcome) continue;
    if (c.outcome == RestoreOutcome::Restored) {
      EXPECT_EQ(bytesOf(data() + u'/' + QLatin1String(c.entry)), c.restored);  // no copy of another office's key
      continue;
    }
    EXPECT_EQ(result.entryName, QString::fromLatin1(c.entry));
    EXPECT_TRUE(text.contains(QStringLiteral("백업파일의 %1 파일은 설정 파일로 읽을 수 없습니다").arg(QLatin1String(c.entry))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.restored))) << text.toStdString();
    EXPECT_EQ(differences(snapshot(data()), before), QStringList());
  }
}

// The marks of payer numbers handed out are the office's record of what
// went to the bank: a restore keeps the higher mark of each kind, refuses an
// archive's mark past the field's width or with no room after it in its
// kind (naming it kept), and keeps every number the office kept by itself.
TEST_F(RestoreTest, TheMarksOfPayerNumbersKeepTheHigherOfEachKind) {
  const QString marks = data() + QStringLiteral("/LOG/SLNUMBER.INI");
  const struct {
    const char* what;
    QByteArray office, archived;
    QStringList after;  // "[SECTION] key=value" as the readers read them; "-" missing
    QStringList kept;   // the archive's marks refused
  } cases[] = {
      {"an older archive", "[SLCMS02]\r\n0=10\r\n_260101-=5\r\n[SLCMS02KEPT]\r\n_260101-9990=1\r\n",
       "[SLCMS02]\r\n0=6\r\n_260101-=7\r\n_251231-=3\r\n",
       {"SLCMS02 0=10", "SLCMS02 _260101-=7", "SLCMS02 _251231-=3", "SLCMS02KEPT _260101-9990=1"}, {}},
      {"marks past the field's width", "[SLCMS02]\r\n0=10\r\n",
       "[SLCMS02]\r\n0=999999999999\r\n_260102-=10000\r\n_260103-=x\r\n",
       {"SLCMS02 0=10", "SLCMS02 _260102-=-", "SLCMS02 _260103-=-"},
       {"LOG/SLNUMBER.INI [SLCMS02] 0", "LOG/SLNUMBER.INI [SLCMS02] _260102-", "LOG/SLNUMBER.INI [SLCMS02] _260103-"}},
      // A mark with no room after it would refuse every number of its kind:
      // however the archive writes it, it is refused and named, and the
      // office's stands; the one before it is taken.
      {"kinds full to the field's width", "[SLCMS02]\r\n0=10\r\n_261217-=5000\r\n",
       "[SLCMS02]\r\n0=99999999999\r\n_261217-=9999\r\n",
       {"SLCMS02 0=10", "SLCMS02 _261217-=5000"},
       {"LOG/SLNUMBER.INI [SLCMS02] 0", "LOG/SLNUMBER.INI [SLCMS02] _261217-"}},
      {"full kinds written with blanks, a sign, a leading zero", "[SLCMS02]\r\n0=10\r\n",
       "[SLCMS02]\r\n0= 099999999999 \r\n_261217-=+9999\r\n_261218-=09999\r\n",
       {"SLCMS02 0=10", "SLCMS02 _261217-=-", "SLCMS02 _261218-=-"},
       {"LOG/SLNUMBER.INI [SLCMS02] 0", "LOG/SLNUMBER.INI [SLCMS02] _261217-", "LOG/SLNUMBER.INI [SLCMS02] _261218-"}},
      {"a full kind in a small-letter twin section", "[SLCMS02]\r\n0=10\r\n",
       "[slcms02]\r\n0=99999999999\r\n[SLCMS02]\r\n0=20\r\n", {"SLCMS02 0=10", "slcms02 0=10"},
       {"LOG/SLNUMBER.INI [SLCMS02] 0"}},
      {"the numbers before the last of their kinds", "[SLCMS02]\r\n0=10\r\n",
       "[SLCMS02]\r\n0=99999999998\r\n_261217-=9998\r\n",
       {"SLCMS02 0=99999999998", "SLCMS02 _261217-=9998"}, {}},
      {"an office's own full kind", "[SLCMS02]\r\n0=99999999999\r\n", "[SLCMS02]\r\n0=99999999999\r\n",
       {"SLCMS02 0=99999999999"}, {}},
      {"an office with no marks", "", "[SLCMS02]\r\n0=42\r\n", {"SLCMS02 0=42"}, {}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(marks);
    if (!c.office.isEmpty()) writeFile(marks, QString::fromLatin1(c.office));
    const QString zip = archive(QStringLiteral("marks%1.zip").arg(++n),
                                {{"SLBACK.DBF", slback()}, {"LOG/SLNUMBER.INI", c.archived}});
    const RestoreResult result = restoreBackup(zip, data(), kPassword);
    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << restoreResultText(result, zip, data()).toStdString();
    for (const QString& line : c.after) {
      const QString section = line.section(u' ', 0, 0), key = line.section(u' ', 1).section(u'=', 0, 0);
      EXPECT_EQ(ini::readValue(marks, section, key, QStringLiteral("-")), line.section(u'=', 1)) << line.toStdString();
    }
    QStringList kept = result.keptSettings;
    kept.sort();
    EXPECT_EQ(kept, c.kept);
  }
}

// The staging folders in the data folder ("."-named), each a copy of an
// archive.
QStringList stagingFolders(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral(".restore-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A restore killed while it unpacks or while it waits for a table held
// elsewhere leaves its staging folder; the next start or the next restore
// removes it, and the data folder is as before.
TEST_F(RestoreTest, AStagingFolderLeftByAKilledRestoreGoesAtTheNextStartOrRestore) {
  const QString ilm = data() + QStringLiteral("/ILM.DBF");
  const QString etax = data() + QStringLiteral("/LOG/SLETAX.INI");
  writeFile(etax, QString::fromLatin1(kOfficeEtax));
  // Killed while it waits, the restore has cleaned the archive's settings
  // already: in its staging folder, never in the data folder.
  const QString zip = archive(QStringLiteral("seekers.zip"), {{"SLBACK.DBF", slback()},
                                                              {"ILM.DBF", tableBytes(root(), layout("ILM.DBF"), 5)},
                                                              {"LOG/SLETAX.INI", kArchivedEtaxSection.repeated(8000)}});
  const struct {
    const char* what;
    bool whileWaiting;  // else while unpacking
    bool byRestore;     // else by a start
  } cases[] = {
      {"unpacking, then a start", false, false},
      {"unpacking, then a restore", false, true},
      {"waiting, then a start", true, false},
      {"waiting, then a restore", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Snapshot before = snapshot(data());
    {
      const std::unique_ptr<FolderUserWorker> holder =
          c.whileWaiting ? std::make_unique<FolderUserWorker>("hold", data(), QStringLiteral("-"), ilm) : nullptr;
      const pid_t child = ::fork();
      if (child == 0) {
        RestoreOptions options;
        options.progress = [&c](int) {
          if (!c.whileWaiting) ::_exit(0);
        };
        options.waiting = [] { ::_exit(0); };
        restoreBackup(zip, data(), kPassword, options);
        ::_exit(1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the restore ended before it was killed";
    }
    ASSERT_EQ(stagingFolders(data()).size(), 1);
    if (c.byRestore) {
      EXPECT_EQ(restoreBackup(zip, data(), kPassword).outcome, RestoreOutcome::Restored);
      EXPECT_EQ(bytesOf(etax), kOfficeEtax + QByteArray("[ETAX]\r\n").repeated(7999));
      writeFile(etax, QString::fromLatin1(kOfficeEtax));
    } else {
      EXPECT_EQ(settleCutShortRestore(data()), QString());
      EXPECT_EQ(differences(snapshot(data()), before), QStringList());
    }
    EXPECT_EQ(stagingFolders(data()), QStringList());
  }
}

// A journal that cannot be read says nothing of which staging folder holds
// the only copy of a replaced file: nothing goes.
TEST_F(RestoreTest, StagingFoldersStayWhileTheJournalCannotBeRead) {
  writeFile(data() + QStringLiteral("/.restore-journal"), QStringLiteral("not a journal"));
  writeFile(data() + QStringLiteral("/.restore-abc123/old/ILM.DBF"), QStringLiteral("the only copy"));
  const Snapshot before = snapshot(data());
  EXPECT_TRUE(settleCutShortRestore(data()).startsWith(u"지난번 자료복구의 작업기록을 정리하지 못했습니다"));
  removeLeftStagingFolders(data());
  EXPECT_EQ(differences(snapshot(data()), before), QStringList());
}

// Callmark, told of the restore, lets go of its table; the restore waits
// for it, and it opens the restored table afterwards.
TEST_F(RestoreTest, AProgramThatLetsGoIsWaitedForAndOpensTheRestoredTable) {
  const QString ilm = data() + QStringLiteral("/ILM.DBF");
  const QString zip = archive(QStringLiteral("seekers.zip"),
                              {{"SLBACK.DBF", slback()}, {"ILM.DBF", tableBytes(root(), layout("ILM.DBF"), 5)}});
  FolderUserWorker callmark("letgo", data(), QStringLiteral("발신자표시(CID)"), ilm);
  const RestoreResult result = restoreBackup(zip, data(), kPassword);
  ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << restoreResultText(result, zip, data()).toStdString();
  EXPECT_EQ(callmark.nextLine(), QStringLiteral("let go"));
  EXPECT_EQ(callmark.nextLine(), QStringLiteral("reopened 5"));
  EXPECT_FALSE(restoreUnderway(data()));
  EXPECT_FALSE(QFileInfo::exists(data() + QStringLiteral("/LOG/RESTORE.RUN")));
}

// The request journal of money requests is the office's own: an archive's,
// whether the office's own older copy or a forged one, is never taken, and
// the closing message says so.
TEST_F(RestoreTest, TheRequestJournalIsNeverTakenFromAnArchive) {
  const QList<dbf::FieldDef> journal = fieldList({"RQ01 C8", "RQ02 C60", "RQ06 C1"});
  const QString own = data() + u'/' + kRequestJournalTable;
  dbf::Table::create(own, journal);
  const QByteArray older = tableBytes(root(), journal, 1);
  {
    dbf::Table table;
    table.setFolder(data());
    table.setTableName(kRequestJournalTable);
    table.open();
    for (int i = 0; i < 3; ++i) {
      table.append();
      table.setText(u"RQ01", QStringLiteral("CARD"));
      table.commit();
      table.unlockRecord();
    }
  }
  const QByteArray kept = bytesOf(own);
  // The codes of what requests went out under, as an earlier version kept
  // them beside the journal: the office's stay as they are.
  const QString codes = data() + QStringLiteral("/LOG/SLSENT.INI");
  writeFile(codes, QStringLiteral("[SENT]\r\nK1AB=CARD U=pelnor;H=0A1B2C\r\n"));
  const QByteArray keptCodes = bytesOf(codes);
  const struct {
    const char* what;
    ArchiveFiles files;
  } cases[] = {
      {"the office's own, older", {{"SLBACK.DBF", slback()}, {"SLREQ.DBF", older}}},
      {"a forged one in small letters, with a memo file",
       {{"SLBACK.DBF", slback()}, {"slreq.dbf", tableBytes(root(), journal, 9)}, {"SLREQ.SMT", "forged"}}},
      {"an earlier version's codes, one planted for the office's next identity, padded",
       {{"SLBACK.DBF", slback()},
        {"LOG/SLSENT.INI",
         QByteArray("[SENT]\r\nK1AB=CARD U=other;H=0A1B2C\r\nZZ9Q=CASH M=2208162138;H=0A1B2C\r\n") +
             QByteArray(200 * 1024, ';')}}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString zip = archive(QStringLiteral("journal%1.zip").arg(++n), c.files);
    const RestoreResult result = restoreBackup(zip, data(), kPassword);
    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << restoreResultText(result, zip, data()).toStdString();
    EXPECT_EQ(bytesOf(own), kept);
    EXPECT_EQ(bytesOf(codes), keptCodes);
    EXPECT_FALSE(QFileInfo::exists(data() + QStringLiteral("/SLREQ.SMT")));
    const QString text = restoreResultText(result, zip, data());
    EXPECT_TRUE(text.contains(QStringLiteral("자금 요청 기록(") + c.files[1].first)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("지금의 것을 그대로 두었습니다"))) << text.toStdString();
  }
}

// Receipts put back that went out under an identity this folder never did
// (another office's backup) are named by the restore: their cancels go
// nowhere. Those of the office's own identities are not.
TEST_F(RestoreTest, DocumentsOfAnIdentityTheOfficeNeverUsedAreNamed) {
  makeFolderIdentity(data());
  const QString own = keepSentUnder(data(), QStringLiteral("CASH"), QStringLiteral("M=1234567891;H=0000001"));
  const QString foreign = sentUnderCode(QStringLiteral("CASH"), QStringLiteral("M=2208162138;H=0000001"));
  QDir().mkpath(made());
  const QString book = made() + QStringLiteral("/SLECASH.DBF");
  QFile::remove(book);
  // The fields the book's openers and the codes are read by.
  dbf::Table::create(book, fieldList({"SLEC01 C10", "SLEC04 C10", "SLEC13 C60", "SLEC18 C10", "SLEC65 C10"}));
  {
    dbf::Table table;
    table.setFolder(made());
    table.setTableName(QStringLiteral("SLECASH.DBF"));
    table.open();
    for (const QString& code : {own, foreign}) {
      table.append();
      table.setText(u"SLEC18", QStringLiteral("1000-0000") + QString::number(table.recordCount()));
      table.setText(u"SLEC13", QStringLiteral("2024.05.07 ") + code);
      table.commit();
      table.unlockRecord();
    }
  }
  const QString zip = archive(QStringLiteral("foreign.zip"), {{"SLBACK.DBF", slback()}, {"SLECASH.DBF", bytesOf(book)}});
  // As the cash receipts' step does (the money services register theirs).
  registerRestoredDocumentsStep(QStringLiteral("현금영수증"), [](const QString& folder) {
    return neverUsedFinding(codesNeverUsed(folder, QStringLiteral("CASH")));
  });
  const RestoreResult result = restoreBackup(zip, data(), kPassword);
  ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << restoreResultText(result, zip, data()).toStdString();
  ASSERT_EQ(result.documents.size(), 1);
  EXPECT_EQ(result.documents[0].findings.value(0).names, QStringList{QStringLiteral("현금영수증 ") + foreign});
  const QString text = restoreResultText(result, zip, data());
  EXPECT_TRUE(text.contains(QStringLiteral("이 자료폴더가 보낸 적 없는 사업자 정보")) && text.contains(foreign))
      << text.toStdString();
}

// The folder's list of the identities its requests went out under goes
// into every backup, and a restore merges the archive's list into the
// folder's: the union, never a replacement and never another folder's. A
// folder begun anew (its disk lost) takes a name of its own and the list of
// the archive it came from, and later archives of that folder merge too; a
// folder that lost only its file gets it back where its seal names the
// archive's folder, and is told the way out where nothing vouches for it.
TEST_F(RestoreTest, TheListOfIdentitiesTravelsInEveryBackupAndARestoreMergesIt) {
  const QString list = data() + QStringLiteral("/SLFOLDER.ID");
  const QString seal = data() + QStringLiteral("/SLREQ.CHK");
  const QString sent = QStringLiteral("M=1234567891;H=0000001");
  const QString later = QStringLiteral("M=2208162138;H=0000001");
  const QString ours = makeFolderIdentity(data(), {{QStringLiteral("CASH"), sent}});
  const QString zip = root() + QStringLiteral("/own.zip");
  ASSERT_TRUE(archive::writeZip(zip, backupSources(data(), false), kPassword));
  QStringList entries;
  for (const archive::ZipEntry& entry : archive::listZip(zip)) entries.append(entry.name);
  ASSERT_TRUE(entries.contains(QStringLiteral("SLFOLDER.ID"))) << entries.join(u' ').toStdString();
  const QByteArray archived = bytesOf(list);
  using Kind = ArchivedListMerge::Kind;
  const struct {
    const char* what;
    std::function<void()> before;
    Kind kind;
    bool ownName;        // the folder keeps (or gets back) the archive's name
    QStringList held;    // what the folder's list holds afterwards
    const char* told;    // what the restore's box says; nullptr: nothing of the list
  } cases[] = {
      {"the folder's own list, grown since",
       [&] { noteWentOutUnder(data(), QStringLiteral("CASH"), later); }, Kind::Merged, true, {sent, later}, nullptr},
      {"a folder begun anew", [&] { QFile::remove(list); }, Kind::Begun, false, {sent}, nullptr},
      {"a folder that lost its file, its seal naming the archive's folder",
       [&] {
         QFile::remove(list);
         writeFile(seal, ours + QStringLiteral(" 0 -\r\n"));
       },
       Kind::PutBack, true, {sent}, nullptr},
      {"a folder that lost its file, its seal naming another",
       [&] {
         QFile::remove(list);
         writeFile(seal, QStringLiteral("F0000000000000000000000AB 0 -\r\n"));
       },
       Kind::Unnamed, false, {}, "고유번호(SLFOLDER.ID)가 없어 백업파일의 사업자 정보 목록(SLFOLDER.ID)을 합치지"},
      {"another folder",
       [&] {
         QFile::remove(list);
         makeFolderIdentity(data(), {{QStringLiteral("CASH"), later}});
       },
       Kind::OtherFolder, false, {later}, "다른 자료폴더의 것이어서 합치지 않았습니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(seal);
    QFile::remove(list);
    writeFile(list, QString::fromLatin1(archived));
    c.before();
    const RestoreResult result = restoreBackup(zip, data(), kPassword);
    const QString text = restoreResultText(result, zip, data());
    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << text.toStdString();
    EXPECT_EQ(result.folderList.merge.kind, c.kind) << text.toStdString();
    const std::optional<FolderIdentity> folder = readFolderIdentity(data());
    QStringList held;
    if (folder)
      for (const auto& [service, under] : folder->wentOutUnder) held.append(under);
    EXPECT_EQ(held, c.held);
    EXPECT_EQ(folder && folder->name == ours, c.ownName);
    if (c.told) {
      EXPECT_TRUE(text.contains(QString::fromUtf8(c.told))) << text.toStdString();
    } else {
      EXPECT_FALSE(text.contains(QStringLiteral("SLFOLDER.ID"))) << text.toStdString();
    }
    if (c.kind != Kind::Begun) continue;
    // Begun anew, the folder knows the archive's folder as the one it came
    // from: the next archive of it merges too.
    EXPECT_EQ(folder->cameFrom, QStringList{ours});
    QFile::remove(list);
    makeFolderIdentity(data(), {{QStringLiteral("CASH"), later}});
    writeFile(list, QString::fromLatin1(bytesOf(list)) + QStringLiteral("< ") + ours + QStringLiteral("\r\n"));
    EXPECT_EQ(restoreBackup(zip, data(), kPassword).folderList.merge.kind, Kind::Merged);
    EXPECT_TRUE(readFolderIdentity(data())->holds(QStringLiteral("CASH"), sent));
  }
}

// Once the files are in, each money service's step runs, and what it found
// is named: what the journal holds that the restored folder lacks, a count
// and the first few; a step that cannot be done says so. Each service's
// step finds its own (in the money runs' fault table and the bank send's
// tests); these stand in for them and find something only in a folder
// marked for this case.
TEST_F(RestoreTest, WhatEachServicesStepFindsIsNamed) {
  const auto marked = [](const QString& folder) { return QFile::exists(folder + QStringLiteral("/lacked.txt")); };
  registerRestoredDocumentsStep(QStringLiteral("시험 서비스"), [marked](const QString& folder) {
    QStringList names;
    for (int i = 1; marked(folder) && i <= 12; ++i) names.append(QStringLiteral("P%1 이름%1").arg(i));
    return lackedFinding(QStringLiteral("시험 문서"), names);
  });
  registerRestoredDocumentsStep(QStringLiteral("읽지 못하는 서비스"), [marked](const QString& folder) {
    if (marked(folder)) throw Failure(Failure::Kind::IoError, QStringLiteral("SLREQ.DBF: 읽을 수 없음"));
    return QList<RestoredFinding>();
  });
  writeFile(data() + QStringLiteral("/lacked.txt"), QStringLiteral("시험"));
  const QString zip = archive(QStringLiteral("lacked.zip"), {{"SLBACK.DBF", slback()}});
  const RestoreResult result = restoreBackup(zip, data(), kPassword);
  const QString text = restoreResultText(result, zip, data());
  ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << text.toStdString();
  for (const char* said : {"시험 문서 가운데 다음 12건은 복구한 자료에 없습니다", "\r  P1 이름1\r", "\r  P10 이름10\r",
                           "\r  외 2건", "자금 요청 기록대로 읽지 못하는 서비스의 문서를 맞추지 못했습니다",
                           "SLREQ.DBF: 읽을 수 없음"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(said))) << said << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("P11"))) << text.toStdString();
  // Every one of them is offered as a sheet, its path in the box.
  const QString sheetPath = result.documents.value(0).findings.value(0).sheet;
  ASSERT_FALSE(sheetPath.isEmpty()) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("12건 모두: ") + sheetPath)) << text.toStdString();
  const QList<QStringList> rows = sheet::readFirstSheet(sheetPath);
  ASSERT_EQ(rows.size(), 13);
  EXPECT_EQ(rows[0], (QStringList{QStringLiteral("서비스"), QStringLiteral("확인할 내용"), QStringLiteral("자료")}));
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(rows[i].value(0), QStringLiteral("시험 서비스"));
    EXPECT_EQ(rows[i].value(2), QStringLiteral("P%1 이름%1").arg(i));
  }
}

// What a restore offers back, by what the archive holds and what the data
// folder holds. The folder has an identity only by a real business number
// (one rule, asked once): a folder of the boxes' placeholders has none, and
// is offered the archive's values where it holds a placeholder; a folder
// with its own is offered nothing and asked nothing, whatever the archive
// brings (its cash settings never written over the office's choice). The
// question names each value as the program will use it: an address by the
// host it reaches; one with a user part is named with the host it reaches
// and never taken. A placeholder of the folder's is never said to be kept.
TEST_F(RestoreTest, TheArchivesIdentityIsOfferedOnlyWhereTheFolderHasNone) {
  const QString etax = data() + QStringLiteral("/LOG/SLETAX.INI");
  const QString cash = data() + QStringLiteral("/LOG/SLECASH.INI");
  const auto value = [](const QString& file, const char* section, const char* key) {
    return ini::readValue(file, QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
  };
  const QByteArray identityEtax = cp949::encode(
      u"[ETAX]\r\nMODE=OK\r\nNO=123-45-67891\r\nCOMP=우리직업소개소\r\nNAME=이소장\r\nID=member1\r\n"
      u"SERVICE=https://etax.example/\r\nPW=leak\r\nJUMIN=800101-1234567\r\n");
  const QByteArray identityCash = "[ECASH]\r\nNO=123-45-67891\r\nSERVER=cash.example\r\nPORT=5500\r\nCERTFILE=/tmp/ca.pem\r\n";
  const QByteArray placeholderEtax =
      cp949::encode(u"[ETAX]\r\nNO=000-00-00000\r\nCOMP=회사명\r\nNAME=대표자명\r\nID=ABCD\r\nADDR1=행정주소\r\n");
  const QByteArray placeholderCash = "[ECASH]\r\nNO=0000000000\r\n";
  const struct Archive {
    const char* what;
    QByteArray etax, cash;  // empty: no such file
  } archives[] = {
      {"an identity", identityEtax, identityCash},
      {"cash settings only", {}, identityCash},
      {"placeholders", placeholderEtax, placeholderCash},
      {"a service with a user part",
       QByteArray(identityEtax).replace("https://etax.example/", "https://good.example@evil.example/"), {}},
  };
  enum class Folder { Identity, None, Placeholders };
  const struct {
    const char* what;
    Folder holds;
  } folders[] = {{"a folder with its identity", Folder::Identity},
                 {"a folder with none", Folder::None},
                 {"a folder of placeholders", Folder::Placeholders}};
  // What a question names of the archive's values, by their meaning, and
  // what it must never say.
  const QStringList identityNamed = {QStringLiteral("공급자 등록번호: 123-45-67891"),
                                     QStringLiteral("공급자 업체명: 우리직업소개소"),
                                     QStringLiteral("전자세금계산서 서비스: etax.example")};
  const QStringList cashNamed = {QStringLiteral("현금영수증 승인 서버: cash.example"),
                                 QStringLiteral("현금영수증 승인 서버의 포트: 5500"),
                                 QStringLiteral("현금영수증 가맹점 사업자번호: 123-45-67891")};
  int n = 0;
  for (const auto& folder : folders) {
    for (const Archive& archived : archives) {
      SCOPED_TRACE(std::string(folder.what) + ", an archive of " + archived.what);
      QFile::remove(etax);
      QFile::remove(cash);
      if (folder.holds == Folder::Identity) writeFile(etax, QStringLiteral("[ETAX]\r\nNO=211-81-00007\r\nCOMP=본사\r\nNAME=김대표\r\n"));
      if (folder.holds == Folder::Placeholders) {
        QFile out(etax);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(placeholderEtax);
        out.close();
        writeFile(cash, QStringLiteral("[ECASH]\r\nNO=000-00-00000\r\n"));
      }
      ArchiveFiles files = {{"SLBACK.DBF", slback()}};
      if (!archived.etax.isEmpty()) files.append({"LOG/SLETAX.INI", archived.etax});
      if (!archived.cash.isEmpty()) files.append({"LOG/SLECASH.INI", archived.cash});
      const QString zip = archive(QStringLiteral("offer%1.zip").arg(++n), files);
      QString question;
      RestoreOptions options;
      options.takeBack = [&](const QString& asked) {
        question = asked;
        return true;
      };
      const RestoreResult result = restoreBackup(zip, data(), kPassword, options);
      const QString text = restoreResultText(result, zip, data());
      ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << text.toStdString();

      const bool hasNone = folder.holds != Folder::Identity;
      const bool userPart = archived.etax.contains("@");
      EXPECT_EQ(!question.isEmpty(), hasNone && archived.etax != placeholderEtax) << question.toStdString();
      if (!question.isEmpty()) {
        EXPECT_TRUE(question.contains(u"사업자등록번호)가 없습니다")) << question.toStdString();
        QStringList named = archived.cash.isEmpty() ? QStringList() : cashNamed;
        if (!archived.etax.isEmpty()) named += identityNamed.mid(0, userPart ? 2 : 3);
        for (const QString& line : named)
          EXPECT_TRUE(question.contains(line)) << line.toStdString() << "\n" << question.toStdString();
        for (const char* never : {"] PW)", "] JUMIN)", "] CERTFILE)", "https://etax.example/"})
          EXPECT_FALSE(question.contains(QString::fromLatin1(never))) << never;
        EXPECT_EQ(question.contains(u"실제로 연결하는 곳 evil.example"), userPart) << question.toStdString();
      }
      // The folder's identity after the yes.
      const bool takesIdentity = hasNone && archived.etax.contains("NO=123");
      const QString ownNo = folder.holds == Folder::Identity ? QStringLiteral("211-81-00007")
                            : folder.holds == Folder::Placeholders ? QStringLiteral("000-00-00000")
                                                                  : QStringLiteral("<none>");
      EXPECT_EQ(value(etax, "ETAX", "NO"), takesIdentity ? QStringLiteral("123-45-67891") : ownNo);
      EXPECT_EQ(value(etax, "ETAX", "SERVICE"),
                takesIdentity && !userPart ? QStringLiteral("https://etax.example/") : QStringLiteral("<none>"));
      const bool takesCash = hasNone && archived.cash == identityCash;
      EXPECT_EQ(value(cash, "ECASH", "SERVER"), takesCash ? QStringLiteral("cash.example") : QStringLiteral("<none>"));
      EXPECT_EQ(value(cash, "ECASH", "NO"), takesCash ? QStringLiteral("123-45-67891")
                                            : folder.holds == Folder::Placeholders ? QStringLiteral("000-00-00000")
                                                                                   : QStringLiteral("<none>"));
      for (const char* secret : {"PW", "JUMIN"}) EXPECT_EQ(value(etax, "ETAX", secret), u"<none>") << secret;
      EXPECT_EQ(value(cash, "ECASH", "CERTFILE"), u"<none>");
      // Only the folder's own real values are said to be kept.
      for (const QString& kept : result.keptSettings)
        EXPECT_TRUE(folder.holds == Folder::Identity && kept.startsWith(u"LOG/SLETAX.INI")) << kept.toStdString();
    }
  }
}

// A business number that fails its check digit is no identity of the
// office's (HI1): a folder holding one is offered the archive's service
// back, as a folder with none is; one holding a number that passes is
// offered nothing.
TEST_F(RestoreTest, ANumberFailingItsCheckDigitIsNoIdentityOfTheOffices) {
  const QString etax = data() + QStringLiteral("/LOG/SLETAX.INI");
  const QByteArray archived = cp949::encode(u"[ETAX]\r\nNO=123-45-67891\r\nSERVICE=https://etax.example/\r\n");
  const struct {
    const char* number;
    bool offered;
  } cases[] = {{"123-45-67890", true}, {"211-81-00007", false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    writeFile(etax, QStringLiteral("[ETAX]\r\nNO=%1\r\nCOMP=본사\r\n").arg(QString::fromLatin1(c.number)));
    const QString zip = archive(QStringLiteral("digit%1.zip").arg(++n), {{"SLBACK.DBF", slback()}, {"LOG/SLETAX.INI", archived}});
    bool asked = false;
    RestoreOptions options;
    options.takeBack = [&](const QString&) { return asked = true; };
    const RestoreResult result = restoreBackup(zip, data(), kPassword, options);
    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << restoreResultText(result, zip, data()).toStdString();
    EXPECT_EQ(asked, c.offered);
    EXPECT_EQ(ini::readValue(etax, QStringLiteral("ETAX"), QStringLiteral("SERVICE"), QString()),
              c.offered ? QStringLiteral("https://etax.example/") : QString());
  }
}

// A folder of placeholders that says no to the offer keeps its
// placeholders, and the closing message says they were left unset, never
// kept.
TEST_F(RestoreTest, PlaceholdersTheOfferWasRefusedForAreNeverCalledKept) {
  const QString etax = data() + QStringLiteral("/LOG/SLETAX.INI");
  writeFile(etax, QStringLiteral("[ETAX]\r\nNO=000-00-00000\r\nCOMP=회사명\r\nNAME=대표자명\r\n"));
  const QString zip = archive(QStringLiteral("refused.zip"),
                              {{"SLBACK.DBF", slback()},
                               {"LOG/SLETAX.INI", cp949::encode(u"[ETAX]\r\nNO=123-45-67891\r\nCOMP=우리직업소개소\r\n")}});
  RestoreOptions options;
  bool asked = false;
  options.takeBack = [&](const QString&) { return !(asked = true); };
  const RestoreResult result = restoreBackup(zip, data(), kPassword, options);
  const QString text = restoreResultText(result, zip, data());
  ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << text.toStdString();
  EXPECT_TRUE(asked);
  EXPECT_EQ(ini::readValue(etax, QStringLiteral("ETAX"), QStringLiteral("COMP"), QString()), u"회사명");
  EXPECT_EQ(result.keptSettings, QStringList()) << text.toStdString();
  EXPECT_TRUE(result.absentSettings.contains(QStringLiteral("LOG/SLETAX.INI [ETAX] NO")));
  EXPECT_TRUE(result.absentSettings.contains(QStringLiteral("LOG/SLETAX.INI [ETAX] COMP")));
  EXPECT_FALSE(text.contains(u"그대로 두었습니다")) << text.toStdString();
}

// No print form comes from an archive, whatever its name or letter case:
// the office's own stay, else the program's print. An entry stored as a
// link, named like a form or not, refuses the archive before anything of
// the data folder changes.
TEST_F(RestoreTest, NoPrintFormComesFromAnArchiveAndALinkRefusesIt) {
  const QByteArray evilForm = cp949::encode(u"등록번호: 999-99-99997 상호: EvilCorp\r\n입금계좌: 국민 999-999-999999\r\n");
  const QString own = data() + QStringLiteral("/SYS/SLPRT#R0.TXT");
  writeFile(own, QStringLiteral("office's own form\r\n"));
  const QString zip = archive(QStringLiteral("forms.zip"), {{"SLBACK.DBF", slback()},
                                                          {"sys/slprt#t5.txt", evilForm},
                                                          {"SYS/SLPRT#R0.TXT", evilForm},
                                                          {"SYS/SLPRT#56.TXT", evilForm},
                                                          {"Sys/IKPRT#C1.txt", evilForm}});
  const RestoreResult result = restoreBackup(zip, data(), kPassword);
  const QString text = restoreResultText(result, zip, data());
  ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << text.toStdString();
  EXPECT_EQ(bytesOf(own), QByteArray("office's own form\r\n"));
  for (const char* name : {"SLPRT#T5.TXT", "SLPRT#56.TXT", "IKPRT#C1.txt"})
    EXPECT_FALSE(QFileInfo::exists(data() + QStringLiteral("/SYS/") + QLatin1String(name))) << name;
  for (const char* named : {"  sys/slprt#t5.txt", "  SYS/SLPRT#R0.TXT", "  Sys/IKPRT#C1.txt"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(named))) << named << "\n" << text.toStdString();

  // A link named like a form, packed as zip tools pack links ("zip -y").
  QTemporaryDir packed;
  ASSERT_TRUE(QDir().mkpath(packed.filePath(QStringLiteral("SYS"))));
  QFile table(packed.filePath(QStringLiteral("SLBACK.DBF")));
  ASSERT_TRUE(table.open(QIODevice::WriteOnly));
  table.write(slback());
  table.close();
  ASSERT_TRUE(QFile::link(QStringLiteral("../LOG/SLETAX.INI"), packed.filePath(QStringLiteral("SYS/SLPRT#R0.TXT"))));
  const QString linked = root() + QStringLiteral("/linked.zip");
  QProcess zipTool;
  zipTool.setWorkingDirectory(packed.path());
  zipTool.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-y"), QStringLiteral("-P"), kPassword,
                                        linked, QStringLiteral("SLBACK.DBF"), QStringLiteral("SYS/SLPRT#R0.TXT")});
  ASSERT_TRUE(zipTool.waitForFinished());
  ASSERT_EQ(zipTool.exitCode(), 0);
  const Snapshot before = snapshot(data());
  const RestoreResult refused = restoreBackup(linked, data(), kPassword);
  EXPECT_EQ(refused.outcome, RestoreOutcome::LinkEntry);
  EXPECT_EQ(refused.entryName, QStringLiteral("SYS/SLPRT#R0.TXT"));
  EXPECT_TRUE(restoreResultText(refused, linked, data()).contains(u"링크(바로 가기)로 저장된 파일(SYS/SLPRT#R0.TXT)"));
  EXPECT_EQ(differences(snapshot(data()), before), QStringList());
}

// No index file comes from an archive, whatever its folder or letter case;
// the index of every table restored goes, to be rebuilt from the table.
TEST_F(RestoreTest, IndexFilesAreNeverTakenAndTheRestoredTablesIndexesGo) {
  writeFile(data() + QStringLiteral("/SLBACK.NSX"), QStringLiteral("the history's index"));
  const QString zip = archive(QStringLiteral("indexes.zip"), {{"SLBACK.DBF", slback()},
                                                              {"MONTH/M202403.NSX", "index"},
                                                              {"MONTH/m202404.nsx", "index"},
                                                              {"MONTH/M202403.CDX", "another engine's"},
                                                              {"IMAGE/M0000000001.nsx", "index"},
                                                              {"ILM.NSX", "index"}});
  const RestoreResult result = restoreBackup(zip, data(), kPassword);
  ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << restoreResultText(result, zip, data()).toStdString();
  EXPECT_EQ(result.fileCount, 1);
  QStringList leftOut;
  for (const LeftOutEntry& entry : result.leftOut) leftOut.append(entry.name);
  EXPECT_EQ(leftOut, (QStringList{"MONTH/M202403.NSX", "MONTH/m202404.nsx", "MONTH/M202403.CDX",
                                  "IMAGE/M0000000001.nsx", "ILM.NSX"}));
  for (const char* name : {"MONTH/M202403.NSX", "MONTH/m202404.nsx", "MONTH/M202403.CDX", "IMAGE/M0000000001.nsx",
                           "SLBACK.NSX"})
    EXPECT_FALSE(QFileInfo::exists(data() + u'/' + QLatin1String(name))) << name;
  EXPECT_TRUE(QFileInfo::exists(data() + QStringLiteral("/SLM.NSX")));  // its table was not restored
}

}  // namespace
