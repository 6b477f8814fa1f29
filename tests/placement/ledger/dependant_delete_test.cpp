// The cascade deletes of a job seeker and a job offer, read back through
// python3-dbf: two owners whose codes begin alike, so that only exact owner
// keys may go.
#include "placement/ledger/dependant_delete.h"

#include "tests/support/failure_kind.h"
#include "tests/placement/ledger/ledger_fixture.h"

namespace {

// Seeker A's code trimmed is the start of seeker B's code, and so are their
// picture names: a key or a file name built from the trimmed code would
// reach B.
const QString kOwnerA = QStringLiteral(" 123456789");
const QString kOwnerB = QStringLiteral("1234567890");
const dbf::FieldDef kNote{QStringLiteral("NOTE"), 'C', 10, 0};

class DependantDeleteTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    for (const char* file : {"SLDOC.DBF", "SLFAM.DBF", "SLMS.DBF", "ASDOC.DBF"})
      createDependantTable(file, 11, {kNote});
    ASSERT_TRUE(QDir(dataFolder()).mkdir(QStringLiteral("iMaGe")));  // found without regard to case
  }

  void TearDown() override {
    setFamilyPurgeHook({});
    LedgerFolderTest::TearDown();
  }

  // Rows of both owners, with prefix, in every table the cascade walks; a
  // placement of each. Notes name the owner and the row.
  void ownersWithDependants(const QString& prefix) {
    for (const auto& [code, owner] : {std::pair{kOwnerA, "A"}, std::pair{kOwnerB, "B"}}) {
      const QString key = prefix + code;
      for (const char* n : {"1", "2", "3"}) addRow("SLDOC.DBF", {{"SLDOC01", key}, {"NOTE", note(owner, "doc", n)}});
      addRow("SLFAM.DBF", {{"SLFAM01", key}, {"SLFAM02", QStringLiteral("1")}, {"NOTE", note(owner, "fam")}});
      addRow("SLMS.DBF", {{"SLMS01", key}, {"SLMS04", QStringLiteral("1")}, {"NOTE", note(owner, "day")}});
      // Anniversaries entered on the offer screen carry "T".
      addRow("SLMS.DBF", {{"SLMS01", u'T' + code}, {"SLMS04", QStringLiteral("2")}, {"NOTE", note(owner, "ann")}});
      addRow("ILH.DBF", {{"ILH02", key}, {"ILH03", QStringLiteral("20240101")}, {"ILH01", note(owner, "his")}});
      // An offer's registration has a blank kind; a company's ("C") of the
      // same number is not the offer's.
      addRow("ASDOC.DBF", {{"ASDOC01", code}, {"NOTE", note(owner, "reg")}});
      addRow("ASDOC.DBF", {{"ASDOC01", code}, {"ASDOC35", QStringLiteral("C")}, {"NOTE", note(owner, "comp")}});
      addRow("ILS.DBF", {{"ILS01", note(owner, "ser")}, {"ILS11", code}});
    }
    // A row of A deleted before: it stays deleted and is not counted twice.
    addRow("SLDOC.DBF", {{"SLDOC01", prefix + kOwnerA}, {"NOTE", QStringLiteral("Aold")}}, true);
  }

  static QString note(const char* owner, const char* what, const char* n = "") {
    return QString::fromLatin1(owner) + QString::fromLatin1(what) + QString::fromLatin1(n);
  }

  void picture(const QString& name) { writeFile(dataFolder() + QStringLiteral("/iMaGe/") + name, QStringLiteral("x")); }
  bool pictureExists(const QString& name) { return QFile::exists(dataFolder() + QStringLiteral("/iMaGe/") + name); }
};

TEST_F(DependantDeleteTest, SeekerLosesOnlyItsOwnRowsAndPicture) {
  ownersWithDependants(QStringLiteral("M"));
  for (const QString& name : QStringList{QStringLiteral("M123456789.OLE"), QStringLiteral("M1234567890.OLE"),
                                         QStringLiteral("MY123456789.OLE")})
    picture(name);

  DeleteSeekerDependants(kOwnerA);

  EXPECT_EQ(rowsAsPeerReads("SLDOC.DBF", "NOTE"),
            QStringList({"-Adoc1", "-Adoc2", "-Adoc3", "+Bdoc1", "+Bdoc2", "+Bdoc3", "-Aold"}));
  EXPECT_EQ(rowsAsPeerReads("SLFAM.DBF", "NOTE"), QStringList({"-Afam", "+Bfam"}));
  EXPECT_EQ(rowsAsPeerReads("SLMS.DBF", "NOTE"), QStringList({"-Aday", "+Aann", "+Bday", "+Bann"}));
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH01"), QStringList({"-Ahis", "+Bhis"}));
  EXPECT_EQ(rowsAsPeerReads("ASDOC.DBF", "NOTE"), QStringList({"+Areg", "+Acomp", "+Breg", "+Bcomp"}));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS01"), QStringList({"+Aser", "+Bser"}));
  EXPECT_FALSE(pictureExists(QStringLiteral("M123456789.OLE")));
  EXPECT_TRUE(pictureExists(QStringLiteral("M1234567890.OLE")));
  EXPECT_TRUE(pictureExists(QStringLiteral("MY123456789.OLE")));
}

TEST_F(DependantDeleteTest, OfferLosesItsRegistrationAndAnniversariesButKeepsItsPlacements) {
  ownersWithDependants(QStringLiteral("Y"));
  for (const QString& name : QStringList{QStringLiteral("MY123456789.OLE"), QStringLiteral("MY1234567890.OLE"),
                                         QStringLiteral("M123456789.OLE")})
    picture(name);

  DeleteOfferDependants(kOwnerA);

  EXPECT_EQ(rowsAsPeerReads("SLDOC.DBF", "NOTE"),
            QStringList({"-Adoc1", "-Adoc2", "-Adoc3", "+Bdoc1", "+Bdoc2", "+Bdoc3", "-Aold"}));
  EXPECT_EQ(rowsAsPeerReads("SLFAM.DBF", "NOTE"), QStringList({"-Afam", "+Bfam"}));
  EXPECT_EQ(rowsAsPeerReads("SLMS.DBF", "NOTE"), QStringList({"-Aday", "-Aann", "+Bday", "+Bann"}));
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH01"), QStringList({"-Ahis", "+Bhis"}));
  EXPECT_EQ(rowsAsPeerReads("ASDOC.DBF", "NOTE"), QStringList({"-Areg", "+Acomp", "+Breg", "+Bcomp"}));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS01"), QStringList({"+Aser", "+Bser"}));
  EXPECT_FALSE(pictureExists(QStringLiteral("MY123456789.OLE")));
  EXPECT_TRUE(pictureExists(QStringLiteral("MY1234567890.OLE")));
  EXPECT_TRUE(pictureExists(QStringLiteral("M123456789.OLE")));
}

TEST_F(DependantDeleteTest, TrimmedCodeIsAlignedAndAMissingPictureIsNoError) {
  const QString stored = QStringLiteral("         7");
  addRow("SLDOC.DBF", {{"SLDOC01", QStringLiteral("M") + stored}, {"NOTE", QStringLiteral("seven")}});
  addRow("SLDOC.DBF", {{"SLDOC01", QStringLiteral("M7")}, {"NOTE", QStringLiteral("left")}});
  picture(QStringLiteral("M7.OLE"));

  DeleteSeekerDependants(QStringLiteral("7"));
  EXPECT_EQ(rowsAsPeerReads("SLDOC.DBF", "NOTE"), QStringList({"-seven", "+left"}));
  EXPECT_FALSE(pictureExists(QStringLiteral("M7.OLE")));

  EXPECT_NO_THROW(DeleteSeekerDependants(stored));
}

// Every table is opened, and the family purge prepared, before the first
// delete: a missing table leaves every row of the owner as it was.
TEST_F(DependantDeleteTest, ATableThatCannotBeOpenedDeletesNothing) {
  ownersWithDependants(QStringLiteral("Y"));
  picture(QStringLiteral("MY123456789.OLE"));
  for (const char* missing : {"ASDOC", "SLFAM", "ILH"}) {
    SCOPED_TRACE(missing);
    const QString table = dataPath(missing) + QStringLiteral(".DBF");
    const QString aside = table + QStringLiteral(".aside");
    ASSERT_TRUE(QFile::rename(table, aside));
    EXPECT_EQ(failureOf([&] { DeleteOfferDependants(kOwnerA); }), Failure::Kind::NotFound);
    ASSERT_TRUE(QFile::rename(aside, table));
    EXPECT_EQ(rowsAsPeerReads("SLDOC.DBF", "NOTE"),
              QStringList({"+Adoc1", "+Adoc2", "+Adoc3", "+Bdoc1", "+Bdoc2", "+Bdoc3", "-Aold"}));
    EXPECT_TRUE(pictureExists(QStringLiteral("MY123456789.OLE")));
  }
}

// The organiser's purge replaces the default: prepared before the first
// delete with the owner key, run after the documents and the picture.
TEST_F(DependantDeleteTest, InstalledFamilyPurgeIsPreparedFirstAndRunInItsTurn) {
  addRow("SLDOC.DBF", {{"SLDOC01", QStringLiteral("M") + kOwnerA}, {"NOTE", QStringLiteral("doc")}});
  addRow("SLFAM.DBF", {{"SLFAM01", QStringLiteral("M") + kOwnerA}, {"NOTE", QStringLiteral("fam")}});
  QStringList steps;
  setFamilyPurgeHook([&](const QString& folder, const QString& ownerKey) -> FamilyPurge {
    steps.append(QStringLiteral("prepare ") + ownerKey +
                 (folder == dataFolder() ? QStringLiteral(" in data") : QStringLiteral(" elsewhere")) +
                 QStringLiteral(" docs ") + rowsAsPeerReads("SLDOC.DBF", "NOTE").join(u','));
    return [&] { steps.append(QStringLiteral("purge docs ") + rowsAsPeerReads("SLDOC.DBF", "NOTE").join(u',')); };
  });

  DeleteSeekerDependants(kOwnerA);

  EXPECT_EQ(steps,
            QStringList({QStringLiteral("prepare M 123456789 in data docs +doc"), QStringLiteral("purge docs -doc")}));
  EXPECT_EQ(rowsAsPeerReads("SLFAM.DBF", "NOTE"), QStringList({"+fam"}));  // the default did not run
}

}  // namespace
