// The anniversaries and family members of a customer without windows:
// their rows in SLMS.DBF and SLFAM.DBF and their lines in the planner's
// year files, all read back through python3-dbf, and the purge the ledgers'
// cascade runs when a customer is deleted.
#include "organiser/family/anniversary_entries.h"
#include "organiser/family/family_members.h"
#include "organiser/family/owner_purge.h"
#include "office/callbacks/record_callbacks.h"
#include "office/agency/record_keys.h"
#include "placement/ledger/agency_labels.h"

#include "tests/organiser/planner/planner_fixture.h"

namespace {

// The owner key is the letter M and the code right-aligned in ten places, so code 7 becomes "M",
// nine blanks and "7". The padding matters, because seek compares the key as stored.
const QString kKey = QStringLiteral("M") + QStringLiteral("%1").arg(7, 10);
const AnniversaryOwner kOwner{kKey, QStringLiteral("홍길동")};

// Gives each case a seeker with code 7 and an open anniversary table. The tests change
// anniversaries and family members through the organiser's functions and compare the stored rows
// and the planner's days with what the peer reads.
class FamilyTest : public PlannerFolderTest {
 protected:
  void SetUp() override {
    // The base class goes first, since adding the seeker and opening SLMS both need the data
    // folder. The SLMS01 tag is selected because goTo seeks by owner key.
    PlannerFolderTest::SetUp();
    addSeeker(7, QStringLiteral("홍길동"));
    xOpenSLMS(dataFolder(), m_anniversaries, true, false);
    selectTag(m_anniversaries, QStringLiteral("SLMS01"));
  }

  // With isNew false the row the table stands on is rewritten, so goTo has to come first.
  void save(bool isNew, const AnniversaryEntry& entry) {
    saveAnniversary(dataFolder(), m_anniversaries, isNew, kOwner, blankLabel(), entry, thisYear());
  }

  // The owner's row whose SLMS04 is text.
  void goTo(const QString& text) {
    // Leaves the table on the row it finds, which is the one that a following modify or delete
    // acts on.
    for (m_anniversaries.seek(kKey); !m_anniversaries.eof(); m_anniversaries.skip())
      if (m_anniversaries.text(u"SLMS04").trimmed() == text) return;
    FAIL() << text.toStdString();
  }

  // Dates are built from the running year, so the expectations hold whenever the tests are run.
  QString y(const char* monthDay) const { return QStringLiteral("%1.").arg(thisYear()) + QString::fromUtf8(monthDay); }

  dbf::Table m_anniversaries;
};

// Follows one yearly and one single anniversary through entry, change and deletion. The whole list
// of planner days is compared each time, so a line left behind at an old date would fail the test
// as surely as a missing one.
TEST_F(FamilyTest, AnniversariesKeepTheirPlannerLinesInStep) {
  const QString line = QStringLiteral("(결혼기념)홍길동");
  // A yearly one of 2010 entered now: its day in 2010 and this year's.
  save(true, {QStringLiteral("2010.05.05"), QStringLiteral("양"), QStringLiteral("결혼기념"), QString(), true});
  EXPECT_EQ(daysOf(2010), QStringList{"2010.05.05|" + line});
  EXPECT_EQ(daysOf(thisYear()), QStringList{y("05.05|") + line});
  const auto rows = anniversariesAsPeerReads();
  ASSERT_EQ(rows.size(), 1);
  // The row keeps the owner's code without its letter or padding, and the letter goes to SLDM13.
  // SLMS02M holds month and day without the year, and SLDM05 the date in the current year.
  EXPECT_EQ(rows[0]["SLMS00"], kKey.mid(1).trimmed());
  EXPECT_EQ(rows[0]["SLMS02M"], u"05.05");
  EXPECT_EQ(rows[0]["SLMS05"], u"Y");
  EXPECT_EQ(rows[0]["SLMS06"], u"홍길동");
  EXPECT_EQ(rows[0]["SLDM05"], y("05.05"));
  EXPECT_EQ(rows[0]["SLDM13"], u"M");

  // A modify moves both lines.
  goTo(QStringLiteral("결혼기념"));
  save(false, {QStringLiteral("2010.06.01"), QStringLiteral("양"), QStringLiteral("결혼기념"), QString(), true});
  EXPECT_EQ(daysOf(2010), QStringList{"2010.06.01|" + line});
  EXPECT_EQ(daysOf(thisYear()), QStringList{y("06.01|") + line});

  // A one-time one writes its own day only; beside the other line of the
  // day, deleting it leaves that line and the summary of it.
  save(true, {QStringLiteral("2010.06.01"), QStringLiteral("양"), QStringLiteral("개업"), QStringLiteral("본점"), false});
  // Lines of one day share a planner row, separated by commas, with the remark after a slash.
  // Deleting the first line must therefore take the comma along and leave the second intact.
  EXPECT_EQ(daysOf(2010), QStringList{"2010.06.01|" + line + QStringLiteral(",(개업/본점)홍길동")});
  EXPECT_EQ(daysOf(thisYear()), QStringList{y("06.01|") + line});
  goTo(QStringLiteral("결혼기념"));
  deleteAnniversary(dataFolder(), m_anniversaries, thisYear());
  EXPECT_EQ(daysOf(2010), QStringList{"2010.06.01|(개업/본점)홍길동"});
  // The last line of a day takes its row along.
  EXPECT_EQ(daysOf(thisYear()), QStringList{});
  goTo(QStringLiteral("개업"));
  deleteAnniversary(dataFolder(), m_anniversaries, thisYear());
  EXPECT_EQ(daysOf(2010), QStringList{});
  // A minus marks a row as deleted and a plus marks a live one. Deleted rows stay in the file, so
  // they still appear here.
  EXPECT_EQ(rowsAsPeerReads("SLMS.DBF", "SLMS04"), (QStringList{"-결혼기념", "-개업"}));
}

// The planner files go by solar year, so the converted date decides which file gets the line.
// Taking the year from the lunar date would put it into 2024.
TEST_F(FamilyTest, LunarAnniversaryOfTheTwelfthMonthGoesToTheYearItFallsIn) {
  // Lunar 2024.12.29 is solar 2025.01.28.
  save(true, {QStringLiteral("2024.12.29"), QStringLiteral("음"), QStringLiteral("제사"), QString(), false});
  EXPECT_EQ(daysOf(2024), QStringList{});
  EXPECT_EQ(daysOf(2025), QStringList{"2025.01.28|(제사)홍길동"});
}

TEST_F(FamilyTest, FamilyRowsMirrorTheirBirthdaysAndAnUnchangedSaveWritesNothing) {
  dbf::Table family;
  xOpenSLFAM(dataFolder(), family, true, false);
  selectTag(family, QStringLiteral("SLFAM01"));
  QList<FamilyMember> loaded = loadFamily(family, kKey);
  // Loading gives a fixed number of rows even for an owner without family, which is why the edits
  // below can assign by index.
  ASSERT_EQ(loaded.size(), kFamilyRows);
  QList<FamilyMember> edited = loaded;
  // The three rows cover a full birthday, a birthday left as an empty date mask and the drop
  // value. The first gets an anniversary and a planner line, the second only its family row, and
  // the third is not stored at all although it has a name.
  edited[0] = {QStringLiteral("홍아들"), QStringLiteral("장남"), QStringLiteral("2001.03.04"), QStringLiteral("양"), QString()};
  edited[1] = {QStringLiteral("홍딸"), QStringLiteral("장녀"), QStringLiteral("    .  .  "), QStringLiteral("  "), QStringLiteral("학생")};
  edited[2] = {QStringLiteral("없음"), QStringLiteral("차남"), QString::fromUtf16(kDropBirthday), QStringLiteral("양"), QString()};
  saveFamily(dataFolder(), m_anniversaries, family, kKey, kOwner.name, loaded, edited, thisYear());

  EXPECT_EQ(rowsAsPeerReads("SLFAM.DBF", {"SLFAM02", "SLFAM07", "SLFAM04"}),
            (QStringList{"+1|홍아들|2001.03.04", "+2|홍딸|.  ."}));
  // The birthday row carries the family row's number in SLMS07 and the relation in SLMS08, and the
  // planner shows that relation as the remark.
  EXPECT_EQ(rowsAsPeerReads("SLMS.DBF", {"SLMS04", "SLMS07", "SLMS08", "SLMS02"}),
            QStringList{"+생일기념|1|장남|2001.03.04"});
  EXPECT_EQ(daysOf(thisYear()), QStringList{y("03.04|(생일기념/장남)홍길동")});

  // Loaded again and saved unchanged: not a byte moves.
  loaded = loadFamily(family, kKey);
  EXPECT_EQ(loaded[0], edited[0]);
  // The whole file is compared, so a rewritten header or a row marked deleted and added again
  // would show, even if the visible rows looked the same. Should this read fail, the empty result
  // cannot equal the file read later.
  const QByteArray bytes = [] {
    QFile file(dataPath("SLFAM.DBF"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  saveFamily(dataFolder(), m_anniversaries, family, kKey, kOwner.name, loaded, loaded, thisYear());
  QFile after(dataPath("SLFAM.DBF"));
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), bytes);
  EXPECT_EQ(rowsAsPeerReads("SLMS.DBF", "SLMS04"), QStringList{"+생일기념"});

  // The birthday changed to "0000.00.00": every trace goes.
  edited = loaded;
  // The name is still filled in, yet the drop value alone removes the member, the birthday row and
  // the planner line. The other member keeps its row.
  edited[0].birthday = QString::fromUtf16(kDropBirthday);
  saveFamily(dataFolder(), m_anniversaries, family, kKey, kOwner.name, loaded, edited, thisYear());
  EXPECT_EQ(rowsAsPeerReads("SLFAM.DBF", "SLFAM07"), (QStringList{"-홍아들", "+홍딸"}));
  EXPECT_EQ(rowsAsPeerReads("SLMS.DBF", "SLMS04"), QStringList{"-생일기념"});
  EXPECT_EQ(daysOf(thisYear()), QStringList{});
}

// RecordCallbacks needs an object for its screens. Restoring a seeker is tested here without any
// window, so the jumps do nothing and the business search reports no result.
class NoScreens : public RecordScreens {
 public:
  void jumpToCompany(QObject*, const QString&, const QString&, const QString&) override {}
  void jumpToSeeker(QObject*, const QString&, const QString&, const QString&) override {}
  void jumpToOffer(QObject*, const QString&, const QString&, const QString&) override {}
  std::optional<BusinessRegistration> searchBusiness() override { return std::nullopt; }
};

TEST_F(FamilyTest, DeletedSeekerTakesItsAnniversariesFamilyAndPlannerLinesAndComesBackWithTheRows) {
  for (const char* file : {"SLDOC.DBF", "SLCMS.DBF"}) createDependantTable(file, 11);
  addSeeker(8, QStringLiteral("이웃"));
  // A neighbour with an entry on the same planner day shows that the purge goes by owner: both
  // share one planner row, and only the other seeker's part of it may go.
  const QString other = QStringLiteral("M") + code(8);
  // The dates lie in the current year, so the yearly entries have one planner day each and not
  // two.
  for (const char* text : {"생일", "결혼", "입사"})
    save(true, {y("04.01"), QStringLiteral("양"), QString::fromUtf8(text), QString(), true});
  saveAnniversary(dataFolder(), m_anniversaries, true, {other, QStringLiteral("이웃")}, blankLabel(),
                  {y("04.01"), QStringLiteral("양"), QStringLiteral("생일"), QString(), true}, thisYear());
  // These rows are written directly and not through saveFamily, so they bring no birthday
  // anniversaries that would add to the three above.
  for (const char* row : {"1", "2"})
    addRow("SLFAM.DBF", {{"SLFAM01", kKey}, {"SLFAM02", QString::fromLatin1(row)}, {"SLFAM07", QStringLiteral("가족")}});
  // The fixture's own handle is closed before the cascade and the restore work on the same file.
  m_anniversaries.close();

  // The ledger's cascade reaches the organiser's tables only through this hook. It is cleared
  // right after the deletion, because it would otherwise stay in force for later tests in the same
  // process.
  installOrganiserFamilyPurge();
  DeleteSeekerDependants(code(7));
  setFamilyPurgeHook({});
  EXPECT_EQ(daysOf(thisYear()), QStringList{y("04.01|(생일)이웃")});
  EXPECT_EQ(rowsAsPeerReads("SLMS.DBF", "SLMS06"), (QStringList{"-홍길동", "-홍길동", "-홍길동", "+이웃"}));
  EXPECT_EQ(rowsAsPeerReads("SLFAM.DBF", "SLFAM07"), (QStringList{"-가족", "-가족"}));

  // The ledger deletes the seeker itself; the restorer brings the rows back.
  {
    dbf::Table seekers;
    // Code 7 was added first, in SetUp, so the top row is the seeker to delete. The inner block
    // closes the table before the restore begins.
    seekers.setTableName(dataPath("ILM.DBF"));
    seekers.open();
    seekers.goTop();
    seekers.deleteRecord();
  }
  NoScreens screens;
  // Any message the callbacks want to show counts as a test failure, so the restore has to succeed
  // silently as well as return true.
  RecordCallbacks callbacks(screens, [] { return dataFolder(); }, [](const QString& message) { ADD_FAILURE() << message.toStdString(); });
  EXPECT_TRUE(callbacks.RestoreDeletedSeeker(code(7)));
  // The same rows change from minus to plus in their old places, so the restore lifts the deletion
  // marks and appends no copies.
  EXPECT_EQ(rowsAsPeerReads("SLMS.DBF", "SLMS06"), (QStringList{"+홍길동", "+홍길동", "+홍길동", "+이웃"}));
  EXPECT_EQ(rowsAsPeerReads("SLFAM.DBF", "SLFAM07"), (QStringList{"+가족", "+가족"}));
}

}  // namespace
