#include "foundation/tables/table_openers.h"

#include "foundation/audit/audit_log.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/catalogue_worker_process.h"

#include <QElapsedTimer>

namespace {

using dbf::CommitLevel;

class TableOpenersTest : public CatalogueTest {};

TEST_F(TableOpenersTest, EveryOpenerBuildsItsTagsInOrderThenOnlyOpens) {
  QList<NamedOpener> openers = sharedTableOpeners();
  openers.append({QStringLiteral("SLEVENT.DBF"), xOpenSLEVENT});
  checkOpeners(openers, sharedCatalogue());
}

TEST_F(TableOpenersTest, CompanyTableSelectsItsThirdTag) {
  createTableFor(dataPath(QStringLiteral("SLC.DBF")), findCatalogueRow(u"SLC.DBF")->tags);
  dbf::Table dataset;
  xOpenSLC(dataFolder(), dataset, false, false);
  EXPECT_EQ(dataset.order(), 3);
  EXPECT_EQ(dataset.orderTagName(), u"SLM05");
  EXPECT_EQ(dataset.orderOf(u"slm05"), 3);
}

// The commit level is Full only when the caller asks and real-time saving
// is on (AutoSaveMode missing means on); xAttachTableAuto follows the
// setting alone.
TEST_F(TableOpenersTest, CommitLevelFollowsTheFlagAndRealTimeSaving) {
  createTableFor(dataPath(QStringLiteral("SLG.DBF")), findCatalogueRow(u"SLG.DBF")->tags);
  struct Case {
    const char* autoSaveMode;  // nullptr: no key
    bool commitFlag;
    CommitLevel expected;
    CommitLevel expectedAuto;
  } cases[] = {
      {nullptr, false, CommitLevel::Normal, CommitLevel::Full}, {nullptr, true, CommitLevel::Full, CommitLevel::Full},
      {"1", false, CommitLevel::Normal, CommitLevel::Full},     {"1", true, CommitLevel::Full, CommitLevel::Full},
      {"0", false, CommitLevel::Normal, CommitLevel::Normal},   {"0", true, CommitLevel::Normal, CommitLevel::Normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.autoSaveMode ? c.autoSaveMode : "none") << " flag " << c.commitFlag);
    writeAutoSaveMode(home(), c.autoSaveMode);
    dbf::Table dataset;
    xOpenSLG(dataFolder(), dataset, c.commitFlag, false);
    EXPECT_EQ(dataset.commitLevel(), c.expected);
    for (const TableOpener attach : {xAttachTable, xAttachTableShared, xAttachTableAuto}) {
      dbf::Table attached;
      attached.setTableName(QStringLiteral("SLG.DBF"));
      attach(dataFolder(), attached, c.commitFlag, false);
      EXPECT_TRUE(attached.isOpen());
      EXPECT_EQ(attached.commitLevel(), attach == xAttachTableAuto ? c.expectedAuto : c.expected);
      EXPECT_TRUE(attached.tags().isEmpty() || attached.order() == 0);  // attaching selects no order
    }
  }
}

TEST_F(TableOpenersTest, AttachSharedClearsTheExclusiveFlag) {
  createTableFor(dataPath(QStringLiteral("SLCOMT.DBF")), tagList({"SLCOMT01"}));
  dbf::Table dataset;
  dataset.setTableName(QStringLiteral("slcomt.dbf"));
  dataset.setExclusive(true);
  xAttachTableShared(dataFolder(), dataset, false, false);
  EXPECT_FALSE(dataset.isExclusive());
  dbf::Table other;
  other.setTableName(dataPath(QStringLiteral("SLCOMT.DBF")));
  EXPECT_NO_THROW(other.open());
}

TEST_F(TableOpenersTest, PostcodeTablesComeFromTheProgramsZipcodeFolderWhenItHoldsZipcode) {
  const QList<dbf::TagDef> tags = tagList({"ZIPCODE", "ETC"});
  createTableFor(dataPath(QStringLiteral("POSTCODE.DBF")), tags);
  dbf::Table dataset;
  xOpenPOSTCODE(dataFolder(), dataset, false, false);
  EXPECT_EQ(dataset.path(), dataPath(QStringLiteral("POSTCODE.DBF")));
  EXPECT_EQ(dataset.tags(), tags);

  const QString program = home() + QStringLiteral("ZipCode");
  ASSERT_TRUE(QDir().mkpath(program));
  createTableFor(program + QStringLiteral("/POSTCODE.DBF"), tags);
  xOpenPOSTCODE(dataFolder(), dataset, false, false);
  EXPECT_EQ(dataset.path(), dataPath(QStringLiteral("POSTCODE.DBF")));  // the program's folder holds no ZIPCODE.DBF
  createTableFor(program + QStringLiteral("/zipcode.dbf"), tags);
  xOpenPOSTCODE(dataFolder(), dataset, false, false);
  EXPECT_EQ(dataset.path(), program + QStringLiteral("/POSTCODE.DBF"));
  EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("/POSTCODE.NSX")));
  xOpenZIPCODE(QStringLiteral("/nowhere"), dataset, false, false);
  EXPECT_EQ(dataset.path(), program + QStringLiteral("/zipcode.dbf"));
  EXPECT_EQ(dataset.tags(), tags);

  ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("zipcode"))));
  createTableFor(dataPath(QStringLiteral("zipcode/seoul.dbf")), tagList({"ETC"}));
  dbf::Table province;
  province.setTableName(QStringLiteral("SEOUL.DBF"));
  xOpenZipProvince(dataFolder(), province, false, false);
  EXPECT_EQ(province.path(), dataPath(QStringLiteral("zipcode/seoul.dbf")));
  EXPECT_EQ(province.tags(), tagList({"ETC"}));
  EXPECT_TRUE(QFileInfo::exists(dataPath(QStringLiteral("zipcode/seoul.NSX"))));
}

// A crash while another PC wrote may leave an index behind its table: the
// next open rebuilds it instead of failing every screen until the system
// check runs.
TEST_F(TableOpenersTest, AnIndexOutOfStepWithItsTableIsRebuilt) {
  const QString path = dataPath(QStringLiteral("SLD.DBF"));
  createTableFor(path, findCatalogueRow(u"SLD.DBF")->tags);
  dbf::Table dataset;
  xOpenSLD(dataFolder(), dataset, false, false);
  dataset.close();
  const QByteArray before = bytesOf(indexPathOf(path));
  xOpenSLD(dataFolder(), dataset, false, false);
  dataset.append();
  dataset.setText(u"SLD01", u"K0");
  dataset.commit();
  dataset.close();
  QFile index(indexPathOf(path));
  ASSERT_TRUE(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
  index.write(before);
  index.close();

  xOpenSLD(dataFolder(), dataset, false, false);
  EXPECT_FALSE(dataset.isExclusive());
  EXPECT_TRUE(dataset.seek(u"K0"));
  dataset.goTop();
  EXPECT_EQ(dataset.text(u"SLD01"), u"K0    ");
}

// An index that cannot be read at all (not ours, cut short) gives its
// tags back to no one: the opener builds the catalogue's tags anew.
TEST_F(TableOpenersTest, AnUnreadableIndexIsReplacedWithTheCataloguesTags) {
  const QString path = dataPath(QStringLiteral("SLG.DBF"));
  createTableFor(path, findCatalogueRow(u"SLG.DBF")->tags);
  QFile index(indexPathOf(path));
  ASSERT_TRUE(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
  index.write(QByteArray(8192, '\0'));
  index.close();

  dbf::Table dataset;
  xOpenSLG(dataFolder(), dataset, false, false);
  EXPECT_FALSE(dataset.isExclusive());
  EXPECT_EQ(dataset.tags(), findCatalogueRow(u"SLG.DBF")->tags);
  EXPECT_EQ(dataset.order(), 1);
}

// PCs started together open the same tables at once: while one holds a
// table alone for a moment (building its missing index, mending one), the
// others' opens wait for it instead of failing, and use the index it built.
TEST_F(TableOpenersTest, AnOpenWaitsOutAnotherPcsMomentaryHold) {
  struct Case {
    const char* what;
    bool indexThere;    // before the other PC takes the table
    bool holderBuilds;  // the other PC builds the index while it holds the table
    bool rebuild;       // this opener is asked to rebuild the index
  };
  const Case cases[]{
      {"the index missing, the other PC building it", false, true, false},
      {"the index missing, the other PC not building it", false, false, false},
      {"the index there", true, false, false},
      {"the index there, a rebuild asked for", true, false, true},
  };
  const QString path = dataPath(QStringLiteral("SLG.DBF"));
  const QList<dbf::TagDef> tags = findCatalogueRow(u"SLG.DBF")->tags;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path);
    QFile::remove(indexPathOf(path));
    createTableFor(path, tags);
    if (c.indexThere) {
      dbf::Table first;
      xOpenSLG(dataFolder(), first, false, false);
    }
    QStringList hold{QStringLiteral("hold"), path, QStringLiteral("700")};
    if (c.holderBuilds) hold << QStringLiteral("build");
    CatalogueWorker holder(hold);
    ASSERT_EQ(holder.nextLine(), u"held");

    dbf::Table dataset;
    QElapsedTimer clock;
    clock.start();
    xOpenSLG(dataFolder(), dataset, false, c.rebuild);
    EXPECT_GE(clock.elapsed(), 300);  // it did meet the hold
    EXPECT_FALSE(dataset.isExclusive());
    EXPECT_EQ(dataset.tags(), tags);
    EXPECT_TRUE(dataset.seek(u"K2"));
    EXPECT_EQ(dataset.visibleCount(), 3);
  }
}

// Bad input: the opener's message names the table, the dataset is never
// left open exclusively, and no half-built index stays behind.
TEST_F(TableOpenersTest, FailuresNameTheTableAndLeaveNothingHeld) {
  {
    SCOPED_TRACE("a table the data folder lacks");
    dbf::Table dataset;
    try {
      xOpenSLTAX(dataFolder(), dataset, true, false);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), Failure::Kind::NotFound);
      EXPECT_TRUE(failure.text().contains(u"SLTAX.DBF")) << failure.text().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dataPath(QStringLiteral("SLTAX.DBF"))));  // never made in its place
  }
  {
    SCOPED_TRACE("a key naming a field the table lacks");
    dbf::Table::create(dataPath(QStringLiteral("SLBANK.DBF")), {{QStringLiteral("SLB01"), 'C', 4, 0}});
    dbf::Table dataset;
    EXPECT_EQ(failureOf([&] { xOpenSLBANK(dataFolder(), dataset, false, false); }), Failure::Kind::InvalidArgument);
    EXPECT_FALSE(dataset.isOpen());
    EXPECT_FALSE(dataset.isExclusive());
    EXPECT_FALSE(QFileInfo::exists(dataPath(QStringLiteral("SLBANK.NSX"))));
  }
  {
    SCOPED_TRACE("a table another process holds while its index must be built");
    const QString path = dataPath(QStringLiteral("SLG.DBF"));
    createTableFor(path, findCatalogueRow(u"SLG.DBF")->tags);
    CatalogueWorker holder({QStringLiteral("hold"), path});
    ASSERT_EQ(holder.nextLine(), u"held");
    dbf::Table dataset;
    QElapsedTimer clock;
    clock.start();
    try {
      xOpenSLG(dataFolder(), dataset, false, false);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), Failure::Kind::Busy);
      EXPECT_TRUE(failure.text().contains(u"SLG.DBF")) << failure.text().toStdString();
      EXPECT_TRUE(failure.text().contains(u"사용 중")) << failure.text().toStdString();
    }
    EXPECT_LT(clock.elapsed(), 5'000);  // after a few seconds, not after the lock time-out
    EXPECT_FALSE(dataset.isOpen());
    EXPECT_FALSE(dataset.isExclusive());
    EXPECT_FALSE(QFileInfo::exists(indexPathOf(path)));
    holder.finish();
    xOpenSLG(dataFolder(), dataset, false, false);
    EXPECT_EQ(dataset.tags(), findCatalogueRow(u"SLG.DBF")->tags);
  }
}

}  // namespace
