// The system check over a small data folder: deleted rows, damaged and
// missing indexes, period tables, tables missing or in use; the delete-all
// and the index deletion after a restore. Tables are read back in
// python3-dbf as well as in the engine.
#include "office/admin/system_check.h"
#include "foundation/audit/audit_log.h"
#include "tests/support/catalogue_fixture.h"
#include "foundation/tables/period_tables.h"
#include "tests/support/table_peer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class SystemCheckTest : public CatalogueTest {
 protected:
  // The rows of a table as python3-dbf reads it: the first field's value of
  // each row, with "*" before a row marked deleted. A memo file is read
  // from an empty copy (python3-dbf looks for a .dbt).
  QStringList peerRows(const QString& tablePath) {
    const QString copy = root() + QStringLiteral("/peer/") + QFileInfo(tablePath).fileName();
    QDir().mkpath(QFileInfo(copy).path());
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(tablePath, copy)) << tablePath.toStdString();
    for (const char* extension : {".dbt", ".DBT"}) {
      QFile memo(QFileInfo(copy).path() + u'/' + QFileInfo(copy).completeBaseName() + QLatin1String(extension));
      EXPECT_TRUE(memo.open(QIODevice::WriteOnly | QIODevice::Truncate));
      memo.write(QByteArray("\x01\x00\x00\x00", 4) + QByteArray(508, '\0'));
    }
    QStringList rows;
    for (const QJsonValue row : tableAsPeerDumps(QStringLiteral(DBF_PEERS_DIR "/dbf_peer.py"), copy)["rows"].toArray())
      rows.append((row["deleted"].toBool() ? QStringLiteral("*") : QString()) +
                  row["values"][0].toString().trimmed());
    return rows;
  }

  // Marks the rows with these numbers deleted.
  static void deleteRows(const QString& path, std::initializer_list<int> rows) {
    dbf::Table table;
    table.setTableName(path);
    table.open();
    for (int row : rows) {
      table.go(row);
      table.deleteRecord();
    }
  }

  // A period table made by its opener, with rows "P1", "P2", "P3" in its
  // first field, the second deleted; returns its path.
  static QString periodTable(const std::function<void(dbf::Table&)>& open) {
    dbf::Table table;
    open(table);
    const QString field = table.fields().first().name;
    for (const char* value : {"P1", "P2", "P3"}) {
      table.append();
      table.setText(field, QString::fromLatin1(value));
      table.commit();
    }
    const QString path = table.path();
    table.close();
    deleteRows(path, {2});
    return path;
  }

  static bool indexExists(const QString& tablePath) { return QFileInfo::exists(indexPathOf(tablePath)); }

  // SLC with its index damaged and row 2 deleted, SLEVENT without its
  // index and row 1 deleted; period tables of COIN, TIME and BILL, and a
  // TIME table whose name the check does not handle.
  void makeDataFolder() {
    const CatalogueRow slc = *findCatalogueRow(u"SLC.DBF");
    createTableFor(dataPath(QStringLiteral("SLC.DBF")), slc.tags);
    dbf::Table table;
    xOpenSLC(dataFolder(), table, false, false);
    table.close();
    deleteRows(dataPath(QStringLiteral("SLC.DBF")), {2});
    writeFile(indexPathOf(dataPath(QStringLiteral("SLC.DBF"))), QStringLiteral("not an index"));

    dbf::Table::create(dataPath(QStringLiteral("SLEVENT.DBF")), auditLogLayout().fields);
    xOpenSLEVENT(dataFolder(), table, false, false);
    for (const char* code : {"A", "B"}) xLogEvent(QStringLiteral("ONE"), QStringLiteral("삭제"), QLatin1String(code), {}, table);
    table.close();
    QFile::remove(indexPathOf(dataPath(QStringLiteral("SLEVENT.DBF"))));
    deleteRows(dataPath(QStringLiteral("SLEVENT.DBF")), {1});

    m_coin = periodTable([&](dbf::Table& t) { xOpenCoinDB(dataFolder(), t, false, false, QStringLiteral("202401")); });
    m_time = periodTable([&](dbf::Table& t) { xOpenTimeSL(dataFolder(), t, false, false, 2024); });
    m_bill = periodTable([&](dbf::Table& t) { xOpenBillM(dataFolder(), t, false, false, QStringLiteral("202401")); });
    m_timeLetters = QFileInfo(m_time).path() + QStringLiteral("/SLABCD.DBF");
    QFile::copy(m_time, m_timeLetters);
    QFile::copy(indexPathOf(m_time), indexPathOf(m_timeLetters));
    m_coinOther = QFileInfo(m_coin).path() + QStringLiteral("/XX202402.DBF");
    QFile::copy(m_coin, m_coinOther);
  }

  QList<SystemCheckEntry> registry(std::initializer_list<SystemCheckEntry> before = {}) const {
    QList<SystemCheckEntry> entries(before);
    entries.append({QStringLiteral("SLC.DBF/SMT"), xOpenSLC});
    entries.append({QStringLiteral("SLEVENT.DBF"), xOpenSLEVENT});
    return entries;
  }

  SystemCheckReport check(const QList<SystemCheckEntry>& entries, QStringList* lines = nullptr) {
    SystemCheck systemCheck(dataFolder(), entries);
    const int steps = systemCheck.checkStepCount();
    QStringList shown;
    const SystemCheckReport report = systemCheck.checkTables([&](const QString& line) { shown.append(line); });
    EXPECT_EQ(shown.size(), steps);
    if (lines) *lines = shown;
    return report;
  }

  QString m_coin, m_time, m_bill, m_timeLetters, m_coinOther;
};

TEST_F(SystemCheckTest, PacksAndReindexesEveryTableAndASecondRunFindsNothing) {
  makeDataFolder();
  QStringList lines;
  const SystemCheckReport first = check(registry(), &lines);
  EXPECT_EQ(first.problems, QStringList());
  EXPECT_EQ(first.removedRows, 6);      // SLC, SLEVENT, both of COIN, TIME/SL2024, BILL
  EXPECT_EQ(first.missingIndexes, 1);   // SLEVENT
  EXPECT_EQ(lines.first(), u"인덱스검사: SLC.DBF/SMT");
  EXPECT_TRUE(lines.contains(u"인덱스검사: /BILL/M202401.DBF"));

  EXPECT_EQ(peerRows(dataPath(QStringLiteral("SLC.DBF"))), (QStringList{QStringLiteral("K1"), QStringLiteral("K2")}));
  EXPECT_EQ(peerRows(dataPath(QStringLiteral("SLEVENT.DBF"))).size(), 1);
  for (const QString& path : {m_coin, m_time, m_bill}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(peerRows(path), (QStringList{QStringLiteral("P1"), QStringLiteral("P3")}));
    EXPECT_TRUE(indexExists(path));
  }
  // Not a period name: it keeps its deleted row and only loses its index.
  EXPECT_EQ(peerRows(m_timeLetters), (QStringList{QStringLiteral("P1"), QStringLiteral("*P2"), QStringLiteral("P3")}));
  EXPECT_FALSE(indexExists(m_timeLetters));
  // A COIN name of the right length that is not the opener's: packed only,
  // and no table of its period made beside it.
  EXPECT_EQ(peerRows(m_coinOther), (QStringList{QStringLiteral("P1"), QStringLiteral("P3")}));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(m_coin).path() + QStringLiteral("/DB202402.DBF")));

  // The rebuilt index serves its opener: every tag, in its order.
  dbf::Table slc;
  xOpenSLC(dataFolder(), slc, false, false);
  EXPECT_EQ(slc.tags(), findCatalogueRow(u"SLC.DBF")->tags);
  slc.close();

  const SystemCheckReport second = check(registry());
  EXPECT_TRUE(second.wasClean()) << second.problems.join(u'\n').toStdString() << second.removedRows << " "
                                 << second.missingIndexes;
}

// After the first problem nothing more is packed: later tables keep their
// deleted rows and lose only their index files.
TEST_F(SystemCheckTest, TheFirstProblemStopsPacking) {
  const struct {
    const char* what;
    bool busy;  // SLC held open elsewhere; else a registered table is missing
    const char* problem;
  } cases[] = {
      {"missing table", false, "인덱스검사 : SLCOMT.DBF (not exists)"},
      {"table in use", true, "인덱스검사 : SLC.DBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(dataFolder()).removeRecursively();
    QDir().mkpath(dataFolder());
    makeDataFolder();
    dbf::Table other;
    if (c.busy) {
      QFile::remove(indexPathOf(dataPath(QStringLiteral("SLC.DBF"))));  // a damaged one cannot be opened shared
      other.setTableName(dataPath(QStringLiteral("SLC.DBF")));
      other.open();
    }
    const SystemCheckReport report =
        check(c.busy ? registry() : registry({{QStringLiteral("SLCOMT.DBF"), xAttachTableShared}}));
    other.close();
    EXPECT_EQ(report.problems, QStringList{QString::fromUtf8(c.problem)});
    EXPECT_EQ(report.removedRows, 0);
    EXPECT_EQ(peerRows(dataPath(QStringLiteral("SLEVENT.DBF"))).size(), 2);
    EXPECT_EQ(peerRows(m_coin), (QStringList{QStringLiteral("P1"), QStringLiteral("*P2"), QStringLiteral("P3")}));
    EXPECT_FALSE(indexExists(m_coin));
    EXPECT_FALSE(indexExists(dataPath(QStringLiteral("SLEVENT.DBF"))));
  }
}

TEST_F(SystemCheckTest, DeleteAllEmptiesTablesKeepsTheProtectedOnesAndDeletesPeriodTables) {
  makeDataFolder();
  for (const char* name : {"POSTCODE.DBF", "slwith.dbf", "SLPASS21.DBF", "ILM.DBF"})
    createTableFor(dataPath(QLatin1String(name)), tagList({"A"}));
  const QString dataLong = dataPath(QStringLiteral("DATA/LONGNAME01.DBF"));
  const QString dataShort = dataPath(QStringLiteral("DATA/SHORT.DBF"));
  QDir().mkpath(dataPath(QStringLiteral("DATA")));
  createTableFor(dataLong, tagList({"A"}));
  createTableFor(dataShort, tagList({"A"}));
  dbf::Table busy;
  busy.setTableName(dataPath(QStringLiteral("ILM.DBF")));
  busy.open();

  SystemCheck systemCheck(dataFolder(), registry());
  const int steps = systemCheck.deleteStepCount();
  int shown = 0;
  const QStringList problems = systemCheck.clearAllData([&](const QString&) { ++shown; });
  busy.close();
  EXPECT_EQ(shown, steps);
  EXPECT_EQ(problems, QStringList{QStringLiteral("ILM.DBF")});  // in use: recorded, the rest went on

  EXPECT_EQ(peerRows(dataPath(QStringLiteral("SLC.DBF"))), QStringList());
  EXPECT_FALSE(indexExists(dataPath(QStringLiteral("SLC.DBF"))));
  for (const char* kept : {"POSTCODE.DBF", "slwith.dbf", "SLPASS21.DBF", "ILM.DBF" /* in use */})
    EXPECT_EQ(peerRows(dataPath(QLatin1String(kept))).size(), 3) << kept;
  const QStringList audit = peerRows(dataPath(QStringLiteral("SLEVENT.DBF")));
  ASSERT_EQ(audit.size(), 3);  // its rows kept, and the delete-all's own row added

  dbf::Table log;
  xOpenSLEVENT(dataFolder(), log, false, false);
  log.goBottom();
  EXPECT_EQ(log.text(u"SLEVENT03").trimmed(), u"ALL");
  EXPECT_EQ(log.text(u"SLEVENT04").trimmed(), u"정리");
  EXPECT_EQ(log.text(u"SLEVENT05").trimmed(), u"ALLCLEAR");
  log.close();

  EXPECT_FALSE(QFileInfo::exists(m_coin));
  EXPECT_FALSE(QFileInfo::exists(indexPathOf(m_coin)));
  EXPECT_FALSE(QFileInfo::exists(m_time));
  EXPECT_TRUE(QFileInfo::exists(m_timeLetters));  // letters where the year goes
  EXPECT_TRUE(QFileInfo::exists(m_bill));         // BILL is not a folder the delete-all clears
  EXPECT_FALSE(QFileInfo::exists(dataLong));
  EXPECT_TRUE(QFileInfo::exists(dataShort));
}

TEST_F(SystemCheckTest, DeleteIndexFilesClearsTheDataFolderAndThreePeriodFolders) {
  makeDataFolder();
  EXPECT_TRUE(DeleteIndexFiles(dataFolder()));
  for (const QString& path : {dataPath(QStringLiteral("SLC.DBF")), m_coin, m_time, m_timeLetters})
    EXPECT_FALSE(indexExists(path)) << path.toStdString();
  EXPECT_TRUE(indexExists(m_bill));
}

TEST(SystemCheckRules, NetworkFoldersAndTheRegistry) {
  for (const char* folder : {"\\\\server\\data", "//server/data"}) EXPECT_TRUE(isNetworkDataFolder(QLatin1String(folder)));
  for (const char* folder : {"/home/office/data", "C:\\PELNOR", "\\data", ""})
    EXPECT_FALSE(isNetworkDataFolder(QLatin1String(folder)));

  const QList<SystemCheckEntry> entries = systemCheckRegistry();
  ASSERT_EQ(entries.size(), 43);
  EXPECT_EQ(entries.first().name, u"ASDOC.DBF/SMT");
  EXPECT_EQ(entries.last().name, u"SLSYNC.DBF");
  for (const SystemCheckEntry& entry : entries) EXPECT_NE(entry.open, nullptr) << entry.name.toStdString();
}

}  // namespace
