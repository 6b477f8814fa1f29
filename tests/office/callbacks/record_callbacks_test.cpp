// The callbacks the main window lends: jumps by kind, the business search,
// the job-seeker address, and the restorers, whose tables are read back
// through python3-dbf.
#include "office/callbacks/record_callbacks.h"

#include "tests/support/catalogue_fixture.h"
#include "platform/dbf/environment.h"
#include "placement/ledger/placement_table_layouts.h"
#include "tests/support/table_peer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The tests build a RecordCallbacks over a fake set of screens, a function giving the fixture's
// data folder and a message sink that appends to a list. Each restorer test writes rows through
// the engine, marks some deleted, runs a callback and then compares the deleted flags with an
// expected list. The flags come from a separate reader, so the engine's own hiding of deleted rows
// cannot colour the result. Expected lists follow the order in which the rows were added.
const QString kPeer = QStringLiteral(DBF_PEERS_DIR "/dbf_peer.py");

struct Jump {
  QString screen, phone, code, note;
};

// Each override stores its own fixed letter, not the kind the caller passed, so a test can tell
// which screen a jump really reached.
class FakeScreens : public RecordScreens {
 public:
  void jumpToCompany(QObject*, const QString& p, const QString& c, const QString& n) override {
    jumps.append({QStringLiteral("C"), p, c, n});
  }
  void jumpToSeeker(QObject*, const QString& p, const QString& c, const QString& n) override {
    jumps.append({QStringLiteral("M"), p, c, n});
  }
  void jumpToOffer(QObject*, const QString& p, const QString& c, const QString& n) override {
    jumps.append({QStringLiteral("Y"), p, c, n});
  }
  // An empty picked stands for a search the user cancelled; a test sets it to play a choice.
  std::optional<BusinessRegistration> searchBusiness() override { return picked; }

  QList<Jump> jumps;
  std::optional<BusinessRegistration> picked;
};

// Codes are stored right-aligned in ten characters: seven blanks and then 101. Some tests pass the
// bare "101" instead, to show that the callbacks find the padded row from it.
const QString kCode = QStringLiteral("       101");
const QString kOther = QStringLiteral("       102");

class RecordCallbacksTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // Comes before the loop below, which takes each table's fields from the layout found by name.
    registerPlacementTables();
    for (const char* file : {"ILM.DBF", "ILY.DBF", "ILH.DBF"})
      dbf::Table::create(dataPath(QString::fromLatin1(file)), findTableLayout(QString::fromLatin1(file))->fields);
    // The dependants of later modules: a field for every field their tags name.
    for (const char* file : {"SLFAM.DBF", "SLMS.DBF", "SLCMS.DBF", "ASDOC.DBF"}) {
      QList<dbf::FieldDef> fields;
      const std::optional<CatalogueRow> row = findCatalogueRow(QString::fromLatin1(file));
      // A key of the form A+B yields the two fields A and B. A field named by several tags is
      // added once, as a table cannot hold two columns of one name. The width of 11 fits a kind
      // letter followed by a ten-character code.
      for (const dbf::TagDef& tag : row->tags)
        for (const QString& name : tag.key.split(u'+'))
          if (!fields.contains(dbf::FieldDef{name, 'C', 11, 0})) fields.append({name, 'C', 11, 0});
      dbf::Table::create(dataPath(QString::fromLatin1(file)), fields);
    }
  }

  // Appends a row to file holding values, deleted when asked.
  void addRow(const char* file, const QList<std::pair<const char*, QString>>& values, bool deleted = false) {
    dbf::Table table;
    table.setTableName(dataPath(QString::fromLatin1(file)));
    table.open();
    table.append();
    for (const auto& [field, value] : values) table.setText(QString::fromLatin1(field), value);
    table.commit();
    // Deleting only marks the current record, here the one just appended, and leaves its contents
    // in the file. That is what makes a later restore possible.
    if (deleted) table.deleteRecord();
  }

  // A job seeker 101 with history, family, anniversary and CMS rows, all
  // deleted as the ledger's delete cascades; beside it seeker 102, live,
  // with a history row deleted on its own.
  void deletedSeekerWithCascade() {
    // Added first, so 102 is record 1 and 101 record 2; the flag lists of the tests rely on this
    // order.
    addRow("ILM.DBF", {{"ILM01", kOther}, {"ILM02", QStringLiteral("김철수")}});
    addRow("ILM.DBF", {{"ILM01", kCode}, {"ILM02", QStringLiteral("홍길동")}, {"ILM09", QStringLiteral("12345")},
                       {"ILM10", QStringLiteral("서울시")}, {"ILM11", QStringLiteral("1층")},
                       {"ILM12", QStringLiteral("02-123-4567")}, {"ILM14", QStringLiteral("010-1234-5678")}},
           true);
    // History, family and anniversary rows are keyed by a kind letter and the code, "M" for a
    // seeker, while the CMS row further down carries the bare code.
    for (const char* seq : {"1", "2", "3"})
      addRow("ILH.DBF", {{"ILH02", QStringLiteral("M") + kCode}, {"ILH03", QString::fromLatin1(seq)}}, true);
    addRow("ILH.DBF", {{"ILH02", QStringLiteral("M") + kOther}, {"ILH03", QStringLiteral("9")}}, true);
    for (const char* seq : {"1", "2"}) {
      addRow("SLFAM.DBF", {{"SLFAM01", QStringLiteral("M") + kCode}, {"SLFAM02", QString::fromLatin1(seq)}}, true);
      addRow("SLMS.DBF", {{"SLMS01", QStringLiteral("M") + kCode}, {"SLMS04", QString::fromLatin1(seq)}}, true);
    }
    addRow("SLCMS.DBF", {{"SLCMS01", kCode}}, true);
  }

  // The deleted flags of file's rows, as python3-dbf reads them.
  QList<bool> deletedFlags(const char* file) {
    QList<bool> flags;
    for (const QJsonValue& row : tableAsPeerDumps(kPeer, dataPath(QString::fromLatin1(file)))["rows"].toArray())
      flags.append(row[u"deleted"].toBool());
    return flags;
  }

  RecordCallbacks callbacks() {
    // Both lambdas capture this, so the returned object must not be used after the fixture is
    // gone.
    return RecordCallbacks(m_screens, [this] { return dataFolder(); },
                           [this](const QString& message) { m_messages.append(message); });
  }

  FakeScreens m_screens;
  QStringList m_messages;
};

TEST_F(RecordCallbacksTest, JumpGoesToTheScreenOfItsKindOnlyAndIsAlwaysTrue) {
  RecordCallbacks lent = callbacks();
  const JumpToRecordCallback jump = lent.jumpToRecordCallback();
  // Six kinds go in and three jumps come out: the empty, lower-case and unknown kinds reach no
  // screen, yet the callback still returns true.
  for (const char* kind : {"C", "M", "Y", "", "m", "X"})
    EXPECT_TRUE(jump(nullptr, QStringLiteral("010"), QStringLiteral("7"), QString::fromLatin1(kind),
                     QStringLiteral("unused"), QStringLiteral("note")));
  // Asserted rather than expected, because the lines below index into the list.
  ASSERT_EQ(m_screens.jumps.size(), 3);
  EXPECT_EQ(m_screens.jumps[0].screen, u"C");
  EXPECT_EQ(m_screens.jumps[1].screen, u"M");
  EXPECT_EQ(m_screens.jumps[2].screen, u"Y");
  EXPECT_EQ(m_screens.jumps[2].phone, u"010");
  EXPECT_EQ(m_screens.jumps[2].code, u"7");
  EXPECT_EQ(m_screens.jumps[2].note, u"note");
}

TEST_F(RecordCallbacksTest, BusinessSearchCopiesAPickAndLeavesTheFieldsOnCancel) {
  RecordCallbacks lent = callbacks();
  BusinessRegistration fields;
  fields.fill(QStringLiteral("before"));
  // Nothing has been picked yet, so this is the cancelled case; index 13 is the last of the
  // fourteen entries.
  EXPECT_FALSE(lent.QuickBusinessSearch(fields));
  EXPECT_EQ(fields[13], u"before");

  BusinessRegistration picked;
  // Every entry gets a different value, so a skipped or swapped one would show in the comparison.
  for (int i = 0; i < 14; ++i) picked[i] = QString::number(i);
  m_screens.picked = picked;
  EXPECT_TRUE(lent.quickBusinessSearchCallback()(fields));
  EXPECT_EQ(fields, picked);
}

TEST_F(RecordCallbacksTest, SeekerAddressFoundEmptiesTheUnusedOutputsAndMissingLeavesAll) {
  addRow("ILM.DBF", {{"ILM01", kCode}, {"ILM09", QStringLiteral("12345")}, {"ILM10", QStringLiteral("서울시")},
                     {"ILM11", QStringLiteral("1층")}, {"ILM12", QStringLiteral("02-123")},
                     {"ILM14", QStringLiteral("010-1")}});
  RecordCallbacks lent = callbacks();
  // All eight members start as "x", so an output that was emptied can be told from one never
  // touched.
  SeekerAddress address{QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"),
                        QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")};
  const SeekerAddress untouched = address;
  // A missing code is tried bare and padded, and an empty one must not match either.
  for (const char* code : {"999", "", "       999"}) {
    EXPECT_FALSE(lent.LookupSeekerAddress(QString::fromLatin1(code), address));
    EXPECT_EQ(address.zip, untouched.zip);
  }
  EXPECT_TRUE(lent.lookupSeekerAddressCallback()(QStringLiteral("101"), address));
  // Character fields come back padded with blanks to their width, hence the trimming.
  EXPECT_EQ(address.zip.trimmed(), u"12345");
  EXPECT_EQ(address.address1.trimmed(), u"서울시");
  EXPECT_EQ(address.address2.trimmed(), u"1층");
  EXPECT_EQ(address.phone.trimmed(), u"02-123");
  EXPECT_EQ(address.mobile.trimmed(), u"010-1");
  EXPECT_TRUE(address.out4.isEmpty() && address.out5.isEmpty() && address.out7.isEmpty());
}

TEST_F(RecordCallbacksTest, SeekerComesBackWithEveryRowItsDeleteCascaded) {
  deletedSeekerWithCascade();
  RecordCallbacks lent = callbacks();
  EXPECT_TRUE(lent.restoreDeletedRecordCallback()(kCode, QStringLiteral("ILM")));
  EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'|').toStdString();
  // The restorer has to see deleted rows to find them. The setting belongs to the environment and
  // not to one table, so leaving it changed would affect later reads elsewhere.
  EXPECT_TRUE(dbf::Environment::deletedHidden());

  EXPECT_EQ(deletedFlags("ILM.DBF"), (QList<bool>{false, false}));
  // Every history row of 101 is back; 102's row, deleted on its own, is not.
  EXPECT_EQ(deletedFlags("ILH.DBF"), (QList<bool>{false, false, false, true}));
  EXPECT_EQ(deletedFlags("SLFAM.DBF"), (QList<bool>{false, false}));
  EXPECT_EQ(deletedFlags("SLMS.DBF"), (QList<bool>{false, false}));
  EXPECT_EQ(deletedFlags("SLCMS.DBF"), (QList<bool>{false}));
}

TEST_F(RecordCallbacksTest, OfferComesBackWithHistoryRegistrationFamilyAndAnniversaries) {
  addRow("ILY.DBF", {{"ILY01", kCode}}, true);
  // The offer and the seeker share the number 101, so only the leading letter keeps their history
  // rows apart.
  addRow("ILH.DBF", {{"ILH02", QStringLiteral("Y") + kCode}, {"ILH03", QStringLiteral("1")}}, true);
  addRow("ILH.DBF", {{"ILH02", QStringLiteral("M") + kCode}, {"ILH03", QStringLiteral("1")}}, true);
  addRow("ASDOC.DBF", {{"ASDOC01", kCode}}, true);  // the offer's: blank kind
  addRow("ASDOC.DBF", {{"ASDOC01", kCode}, {"ASDOC35", QStringLiteral("C")}}, true);
  addRow("ASDOC.DBF", {{"ASDOC01", kCode}, {"ASDOC35", QStringLiteral("M")}}, true);
  addRow("SLFAM.DBF", {{"SLFAM01", QStringLiteral("Y") + kCode}}, true);
  // An offer's anniversaries may be filed under either "T" or "Y"; one row of each checks that
  // both are searched.
  addRow("SLMS.DBF", {{"SLMS01", QStringLiteral("T") + kCode}}, true);
  addRow("SLMS.DBF", {{"SLMS01", QStringLiteral("Y") + kCode}}, true);
  addRow("SLCMS.DBF", {{"SLCMS01", kCode}}, true);

  RecordCallbacks lent = callbacks();
  EXPECT_TRUE(lent.RestoreDeletedRecord(QStringLiteral("101"), QStringLiteral("ILY")));
  EXPECT_EQ(deletedFlags("ILY.DBF"), (QList<bool>{false}));
  EXPECT_EQ(deletedFlags("ILH.DBF"), (QList<bool>{false, true}));  // the seeker's row stays deleted
  // The company's and the CMS member's registration of the same number
  // were deleted with their own records and stay so.
  EXPECT_EQ(deletedFlags("ASDOC.DBF"), (QList<bool>{false, true, true}));
  EXPECT_EQ(deletedFlags("SLFAM.DBF"), (QList<bool>{false}));
  // The anniversaries of the offer screen ("T") come back with the others.
  EXPECT_EQ(deletedFlags("SLMS.DBF"), (QList<bool>{false, false}));
  EXPECT_EQ(deletedFlags("SLCMS.DBF"), (QList<bool>{true}));  // an offer has no CMS row
}

TEST_F(RecordCallbacksTest, RefusalsTellTheUserAndChangeNothing) {
  deletedSeekerWithCascade();
  // The code was given meanwhile to a new live seeker, after the deleted one.
  addRow("ILM.DBF", {{"ILM01", kCode}, {"ILM02", QStringLiteral("새 구직자")}});
  RecordCallbacks lent = callbacks();

  // In order: a live record already holds the code; no record has it; the offer table is empty;
  // the tag is not one that can be restored; the code is empty.
  const struct {
    const char* code;
    const char* tag;
    const char16_t* messageStart;
  } cases[] = {
      {"       101", "ILM", u"동일한 관리번호(구직원장)가 이미 존재하므로"},
      {"       555", "ILM", u"해당 관리번호(구직원장)의 삭제된 자료가"},
      {"       101", "ILY", u"해당 관리번호의 삭제된 자료가"},
      {"       101", "SLC", u"구직원장과 구인원장의 삭제자료만"},
      {"", "ILM", u"해당 관리번호(구직원장)의 삭제된 자료가"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // Cleared for each case, so that the count below proves exactly one message per refusal.
    m_messages.clear();
    EXPECT_FALSE(lent.RestoreDeletedRecord(QString::fromLatin1(c.code), QString::fromLatin1(c.tag)));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith(QStringView(c.messageStart))) << m_messages[0].toStdString();
    EXPECT_TRUE(dbf::Environment::deletedHidden());
  }
  // Record order is 102, the deleted 101, then the new 101; the middle one must stay deleted.
  EXPECT_EQ(deletedFlags("ILM.DBF"), (QList<bool>{false, true, false}));
  EXPECT_EQ(deletedFlags("ILH.DBF"), (QList<bool>{true, true, true, true}));
  EXPECT_EQ(deletedFlags("SLCMS.DBF"), (QList<bool>{true}));
}

TEST_F(RecordCallbacksTest, AFailingRestoreStillHidesDeletedRowsAgain) {
  deletedSeekerWithCascade();
  // Without this dependant table the restore fails with an error instead of returning false, which
  // tests that the hiding of deleted rows is put back on that path too.
  QFile::remove(dataPath(QStringLiteral("SLFAM.DBF")));
  RecordCallbacks lent = callbacks();
  EXPECT_EQ(failureOf([&] { lent.RestoreDeletedSeeker(kCode); }), Failure::Kind::NotFound);
  EXPECT_TRUE(dbf::Environment::deletedHidden());
}

}  // namespace
