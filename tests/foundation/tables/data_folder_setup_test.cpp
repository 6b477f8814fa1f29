#include "foundation/tables/data_folder_setup.h"

#include "foundation/audit/audit_log.h"
#include "foundation/tables/initial_rows.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/catalogue_worker_process.h"

#include <QScopeGuard>

namespace {

class DataFolderSetupTest : public CatalogueTest {
 protected:
  QStringList filesOf(const QString& folder) const {
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }
};

TEST_F(DataFolderSetupTest, AnEmptyFolderBecomesADataFolderOnlyWhenTheUserSaysYes) {
  EXPECT_EQ(dataFolderState(dataFolder()), DataFolderState::Empty);
  QStringList asked;
  const auto answer = [&](bool yes) {
    return [&asked, yes](const QString& question) {
      asked.append(question);
      return yes;
    };
  };
  EXPECT_FALSE(prepareDataFolder(dataFolder(), answer(false)));
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains(dataFolder()));
  EXPECT_TRUE(asked[0].endsWith(u"만들겠습니까 ?"));
  EXPECT_TRUE(filesOf(dataFolder()).isEmpty());

  EXPECT_TRUE(prepareDataFolder(dataFolder(), answer(true)));
  // The foundation's own tables: the audit log with its index, the lookup
  // lists without one, and the two call logs with theirs (the recent one
  // with its memo file). Period tables wait for their period.
  EXPECT_EQ(filesOf(dataFolder()),
            (QStringList{QStringLiteral("SLCID.DBF"), QStringLiteral("SLCID.NSX"), QStringLiteral("SLCIDT.DBF"),
                         QStringLiteral("SLCIDT.NSX"), QStringLiteral("SLCIDT.SMT"), QStringLiteral("SLEVENT.DBF"),
                         QStringLiteral("SLEVENT.NSX"), QStringLiteral("SLWITH.DBF")}));
  EXPECT_EQ(dataFolderState(dataFolder()), DataFolderState::InUse);
  dbf::Table audit;
  xOpenSLEVENT(dataFolder(), audit, false, false);
  EXPECT_EQ(audit.tags().size(), 2);

  EXPECT_FALSE(prepareDataFolder(dataFolder(), answer(true)));  // in use: no question
  EXPECT_EQ(asked.size(), 2);
}

// A folder holding any of the system's tables, in any letter case, is a
// data folder: the tables it lacks (those of books added since its version,
// or lost ones) are named in a question, and made empty only on a yes;
// declined, opening one names the file.
TEST_F(DataFolderSetupTest, AFolderInUseGetsTheTablesItLacksOnlyWhenTheUserSaysYes) {
  dbf::Table::create(dataPath(QStringLiteral("slcmsbk.dbf")), {{QStringLiteral("CMSBK01"), 'C', 4, 0}});
  dbf::Table::create(dataPath(QStringLiteral("SLWITH.DBF")), {{QStringLiteral("WITH01"), 'C', 4, 0}});
  EXPECT_EQ(dataFolderState(dataFolder()), DataFolderState::InUse);
  QStringList asked;
  EXPECT_FALSE(prepareDataFolder(dataFolder(), [&](const QString& question) {
    asked.append(question);
    return false;
  }));
  QStringList missing = missingDataFolderTables(dataFolder());
  ASSERT_EQ(asked, QStringList{missingTablesQuestion(missing)});
  EXPECT_TRUE(asked[0].contains(missing.join(QStringLiteral(", "))));
  missing.sort();
  EXPECT_EQ(missing, (QStringList{QStringLiteral("SLCID.DBF"), QStringLiteral("SLCIDT.DBF"), QStringLiteral("SLEVENT.DBF")}));
  EXPECT_EQ(filesOf(dataFolder()), (QStringList{QStringLiteral("SLWITH.DBF"), QStringLiteral("slcmsbk.dbf")}));
  dbf::Table audit;
  try {
    xOpenSLEVENT(dataFolder(), audit, false, false);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::NotFound);
    EXPECT_TRUE(failure.text().contains(u"SLEVENT.DBF")) << failure.text().toStdString();
  }

  EXPECT_TRUE(prepareDataFolder(dataFolder(), [](const QString&) { return true; }));
  EXPECT_TRUE(missingDataFolderTables(dataFolder()).isEmpty());
  xOpenSLEVENT(dataFolder(), audit, false, false);
  EXPECT_EQ(audit.tags().size(), 2);
  EXPECT_FALSE(prepareDataFolder(dataFolder(), [](const QString&) -> bool {
    ADD_FAILURE() << "asked with nothing missing";
    return true;
  }));
}

TEST_F(DataFolderSetupTest, UnreachableOrUnwritableFoldersFailClearlyAndLeaveNothing) {
  const QString missing = root() + QStringLiteral("/server/share");
  EXPECT_EQ(dataFolderState(missing), DataFolderState::Missing);
  try {
    prepareDataFolder(missing, [](const QString&) { return true; });
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::NotFound);
    EXPECT_TRUE(failure.text().contains(missing));
  }
  EXPECT_FALSE(QFileInfo::exists(missing));

  // No one may write into /proc, root included.
  EXPECT_EQ(dataFolderState(QStringLiteral("/proc")), DataFolderState::Empty);
  EXPECT_EQ(failureOf([] { prepareDataFolder(QStringLiteral("/proc"), [](const QString&) { return true; }); }),
            Failure::Kind::IoError);

  // A table that cannot be made half-way through (its name is taken by a
  // link to nowhere): the tables made before it go again.
  ASSERT_TRUE(QFile::link(root() + QStringLiteral("/nowhere"), dataPath(QStringLiteral("SLWITH.DBF"))));
  EXPECT_EQ(dataFolderState(dataFolder()), DataFolderState::Empty);
  EXPECT_EQ(failureOf([&] { createDataFolderTables(dataFolder()); }), Failure::Kind::IoError);
  EXPECT_EQ(filesOf(dataFolder()), QStringList{QStringLiteral("SLWITH.DBF")});
}

// Two PCs started together on a data folder that lacks tables, both users
// saying yes: each table is made once, by one PC, and neither PC fails or
// takes away what the other made.
TEST_F(DataFolderSetupTest, TwoPcsMakingTheMissingTablesAtOnceMakeEachOnce) {
  const QStringList all = missingDataFolderTables(dataFolder());
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    for (const QString& file : filesOf(dataFolder())) QFile::remove(dataPath(file));
    CatalogueWorker first({QStringLiteral("make"), dataFolder()});
    CatalogueWorker second({QStringLiteral("make"), dataFolder()});
    ASSERT_EQ(first.nextLine(), u"ready");
    ASSERT_EQ(second.nextLine(), u"ready");
    first.send("go");
    second.send("go");
    QStringList made;
    for (CatalogueWorker* pc : {&first, &second}) {
      const QString answer = pc->nextLine();
      ASSERT_TRUE(answer.startsWith(u"made")) << answer.toStdString();
      made += answer.mid(5).split(u',', Qt::SkipEmptyParts);
    }
    made.sort();
    QStringList expected = all;
    expected.sort();
    EXPECT_EQ(made, expected);
    EXPECT_TRUE(missingDataFolderTables(dataFolder()).isEmpty());
    dbf::Table audit;
    xOpenSLEVENT(dataFolder(), audit, false, false);
    EXPECT_EQ(audit.tags().size(), 2);
  }
}

}  // namespace

namespace {

// Rows a module ships as data reach a new table, indexed or not, and only a
// new one.
TEST_F(DataFolderSetupTest, ANewTableStartsWithTheRowsRegisteredForIt) {
  registerInitialRows(QStringLiteral("slevent.dbf"), {{{QStringLiteral("SLEVENT01"), QStringLiteral("2024.01.01")}},
                                                      {{QStringLiteral("SLEVENT01"), QStringLiteral("2023.12.31")}}});
  registerInitialRows(QStringLiteral("SLWITH.DBF"), {{{QStringLiteral("APTETC"), QStringLiteral("처음")}}});
  const auto unregister = qScopeGuard([] {
    registerInitialRows(QStringLiteral("SLEVENT.DBF"), {});
    registerInitialRows(QStringLiteral("SLWITH.DBF"), {});
  });
  ASSERT_TRUE(prepareDataFolder(dataFolder(), [](const QString&) { return true; }));

  dbf::Table audit;
  xOpenSLEVENT(dataFolder(), audit, false, false);  // in the order of its index
  QStringList dates;
  for (audit.goTop(); !audit.eof(); audit.skip()) dates.append(audit.text(u"SLEVENT01").trimmed());
  EXPECT_EQ(dates, (QStringList{QStringLiteral("2023.12.31"), QStringLiteral("2024.01.01")}));
  dbf::Table lists;
  lists.setFolder(dataFolder());
  lists.setTableName(QStringLiteral("SLWITH.DBF"));
  lists.open();
  ASSERT_EQ(lists.recordCount(), 1);
  lists.goTop();
  EXPECT_EQ(lists.text(u"APTETC").trimmed(), u"처음");
}

}  // namespace
