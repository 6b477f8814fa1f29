/*
 * Opens tables kept one file per month, year or day in sub-folders of the data folder, and checks
 * what the openers leave on disk and in the dataset. The tests cover a first open that makes
 * folder, table and index, a later open that changes nothing, an older table already there, a
 * rebuild request, and periods or folders that must be refused. Files are compared by path, name
 * or raw bytes, so a stray or rewritten file shows up even when the dataset looks right.
 */
#include "foundation/tables/period_tables.h"

#include "tests/support/catalogue_fixture.h"

namespace {

class PeriodTablesTest : public CatalogueTest {};

using PeriodOpener = void (*)(const QString&, dbf::Table&, bool, bool, const QString&);

// Gives xOpenTimeSL, which takes its year as an int, the PeriodOpener signature so that it can sit
// in the same case table. toInt() yields 0 for text that is not a number, so cases must pass plain
// digits such as "2024".
void openTimeSL(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild, const QString& year) {
  xOpenTimeSL(dataFolder, dataset, commitFlag, rebuild, year.toInt());
}

// The first open of a period makes the sub-folder, the table (with its
// memo file where it has memo fields) and the index; the second only opens,
// shared, leaving every file as it was.
TEST_F(PeriodTablesTest, FirstOpenMakesFolderTableAndIndexSecondOnlyOpens) {
  struct Case {
    PeriodOpener open;
    QString period;
    QString file;  // in the data folder
    int fields;
    // Compared as an ordered list, so the tags must be listed in the order the index holds them.
    QStringList tags;
    bool memo;
  } cases[] = {
      {xOpenCoinDB, QStringLiteral("202403"), QStringLiteral("COIN/DB202403.DBF"), 10,
       {QStringLiteral("SLB01"), QStringLiteral("SLB02"), QStringLiteral("SLB03")}, true},
      {openTimeSL, QStringLiteral("2024"), QStringLiteral("TIME/SL2024.DBF"), 65, {QStringLiteral("DATE")}, true},
      {xOpenBillM, QStringLiteral("202403"), QStringLiteral("BILL/M202403.DBF"), 24,
       {QStringLiteral("BCMS01"), QStringLiteral("BCMS06"), QStringLiteral("BCMS02"), QStringLiteral("BCMS21"),
        QStringLiteral("BCMS51")},
       false},
      {xOpenDocPay, QStringLiteral("20240305"), QStringLiteral("DOCPAY/p20240305.DBF"), 11,
       {QStringLiteral("DPay01"), QStringLiteral("DPay02"), QStringLiteral("DPay04")}, false},
      {xOpenDocMem, QStringLiteral("20240305"), QStringLiteral("DOCMEM/m20240305.DBF"), 13,
       {QStringLiteral("DMem01"), QStringLiteral("DMem02")}, false},
      {xOpenDocAut, QStringLiteral("2403"), QStringLiteral("DOCAUT/a2403.DBF"), 12, {QStringLiteral("DAut02")}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    dbf::Table dataset;
    c.open(dataFolder(), dataset, false, false, c.period);
    // Fatal on a mismatch, because the checks below read the files at this path.
    ASSERT_EQ(dataset.path(), dataPath(c.file));
    EXPECT_EQ(dataset.fields().size(), c.fields);
    QStringList tags;
    for (const dbf::TagDef& tag : dataset.tags()) tags.append(tag.name);
    EXPECT_EQ(tags, c.tags);
    EXPECT_EQ(dataset.order(), 1);
    // chopped(4) drops ".DBF", so COIN/DB202403.DBF is looked up as COIN/DB202403.SMT; a memo file
    // is an error where the case has memo false.
    EXPECT_EQ(QFileInfo::exists(dataPath(c.file.chopped(4) + QStringLiteral(".SMT"))), c.memo);
    EXPECT_EQ(dataset.recordCount(), 0);

    const QString index = indexPathOf(dataPath(c.file));
    const QByteArray tableBytes = bytesOf(dataPath(c.file));
    const QByteArray indexBytes = bytesOf(index);
    // This second handle stays open while the opener runs again, so that open has to share the
    // table. The dataset itself is also still open from the first call.
    dbf::Table other;
    other.setTableName(dataPath(c.file));
    other.open();
    c.open(dataFolder(), dataset, true, false, c.period);
    EXPECT_TRUE(dataset.isOpen());
    EXPECT_EQ(bytesOf(dataPath(c.file)), tableBytes);
    EXPECT_EQ(bytesOf(index), indexBytes);
  }
  dbf::Table dataset;
  xOpenDocPay(dataFolder(), dataset, false, false, QStringLiteral("20240305"));
  EXPECT_EQ(dataset.orderOf(u"DPAY02"), 2);  // tags are selected without regard to case
}

TEST_F(PeriodTablesTest, AnExistingPeriodTableIsNeverAltered) {
  // Lower-case names, unlike the COIN/DB form a new table gets: the opener must find this file
  // rather than make another beside it.
  ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("coin"))));
  // Three fields where a newly made table has ten, so any upgrade of the layout would show.
  const QList<dbf::FieldDef> older = {{QStringLiteral("SLB01"), 'C', 2, 0},
                                      {QStringLiteral("SLB02"), 'C', 12, 0},
                                      {QStringLiteral("SLB03"), 'C', 20, 0}};
  dbf::Table::create(dataPath(QStringLiteral("coin/db202401.dbf")), older);
  dbf::Table dataset;
  xOpenCoinDB(dataFolder(), dataset, false, false, QStringLiteral("202401"));
  EXPECT_EQ(dataset.path(), dataPath(QStringLiteral("coin/db202401.dbf")));
  EXPECT_EQ(dataset.fields(), older);
  EXPECT_EQ(QDir(dataPath(QStringLiteral("coin"))).entryList(QDir::Files).size(), 2);  // the table and its index
}

TEST_F(PeriodTablesTest, RebuildRenewsThePeriodIndexExceptThePlannersIndex) {
  dbf::Table dataset;
  xOpenCoinDB(dataFolder(), dataset, false, false, QStringLiteral("202402"));
  xOpenTimeSL(dataFolder(), dataset, false, false, 2023);
  dataset.close();
  // Leaves one tag of three, so that a count of 3 after the reopening proves the rebuild.
  replaceIndexWithOneTag(dataPath(QStringLiteral("COIN/DB202402.DBF")), tagList({"SLB01"}).first());
  // LUNAR is not the tag a new planner index gets, which is DATE; finding it still there after a
  // rebuild request proves that the index was left alone.
  replaceIndexWithOneTag(dataPath(QStringLiteral("TIME/SL2023.DBF")), tagList({"LUNAR"}).first());
  xOpenCoinDB(dataFolder(), dataset, false, true, QStringLiteral("202402"));
  EXPECT_EQ(dataset.tags().size(), 3);
  xOpenTimeSL(dataFolder(), dataset, false, true, 2023);
  EXPECT_EQ(dataset.tags(), tagList({"LUNAR"}));
}

TEST_F(PeriodTablesTest, BadPeriodsAndUnwritableFoldersFailClearly) {
  dbf::Table dataset;
  for (const QString& period : {QString(), QStringLiteral("../202401"), QStringLiteral("2024/01")})
    EXPECT_EQ(failureOf([&] { xOpenCoinDB(dataFolder(), dataset, false, false, period); }),
              Failure::Kind::InvalidArgument)
        << period.toStdString();
  // A refused period must not leave a table directly in the data folder either.
  EXPECT_FALSE(QFileInfo::exists(dataPath(QStringLiteral("202401.DBF"))));
  // A folder no one may write into, even root.
  EXPECT_EQ(failureOf([&] { xOpenCoinDB(QStringLiteral("/proc"), dataset, false, false, QStringLiteral("202401")); }),
            Failure::Kind::IoError);
  // Here the data folder itself is missing, along with its parent; the open must fail, not succeed
  // by making the whole path.
  EXPECT_EQ(failureOf([&] { xOpenCoinDB(dataPath(QStringLiteral("nowhere/data")), dataset, false, false,
                                        QStringLiteral("202401")); }),
            Failure::Kind::IoError);
  // The same dataset went through all five failed opens.
  EXPECT_FALSE(dataset.isOpen());
}

}  // namespace
