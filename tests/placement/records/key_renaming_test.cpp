// A job seeker and a job offer of the same number renumbered, with every
// row and file that hangs on them, read back through python3-dbf and the
// folder listings: what moves, what stays with the other ledger or another
// owner, and a file whose new name is taken.
#include "placement/records/key_renaming.h"

#include "tests/support/failure_kind.h"
#include "platform/ini/ini_file.h"
#include "placement/records/search_keys.h"
#include "tests/placement/records/records_fixture.h"

namespace {

// Gives a seeker and an offer the same code, renumbers both and checks which dependants followed
// which owner. The fixture adds the call tables and the memo folder to the ledger. The tests write
// rows and files, change the code in the owner's own record where there is one, and let the
// renaming object do the rest. Results come mostly from rowsAsPeerReads, which puts a plus sign
// before the value of a live row, and from sorted folder listings.
const dbf::FieldDef kCallKind{QStringLiteral("CIDMODE"), 'C', 1, 0};

class KeyRenamingTest : public RecordsFolderTest {
 protected:
  void SetUp() override {
    RecordsFolderTest::SetUp();
    // The extra kind column tells whose call a row is, since CIDSERI holds a bare code that a
    // seeker and an offer can share.
    createDependantTable("SLCIDT.DBF", 11, {kCallKind});
    createDependantTable("SLCID.DBF", 11, {kCallKind});
    ASSERT_TRUE(QDir(dataFolder()).mkdir(QStringLiteral("MEMO")));
  }

  // Joins an owner letter to a code: M for a seeker, Y for an offer. SLMS also has T keys, which
  // follow the offer in the test below.
  static QString key(const char* letter, int number) { return QString::fromLatin1(letter) + code(number); }

  // blocks must have five entries, one for each field below. SLM67 is computed from the same
  // blocks, so each row starts out consistent and a renaming that changes a block but not SLM67 is
  // noticed.
  static void addPlacement(const char* number, int offer, const QStringList& blocks) {
    QList<std::pair<const char*, QString>> values{{"ILS01", QString::fromLatin1(number)}, {"ILS11", code(offer)}};
    const char* fields[] = {"ILSA2", "ILSB2", "ILSC2", "ILSD2", "ILSE2"};
    for (int i = 0; i < 5; ++i) values.append({fields[i], blocks[i]});
    values.append({"SLM67", placementSeekerCodes(blocks)});
    addRow("ILS.DBF", values);
  }

  static void addCall(const char* table, int number, const char* kind) {
    addRow(table, {{"CIDSERI", code(number)}, {"CIDMODE", QString::fromLatin1(kind)}});
  }

  static QString fitKeys() { return dataFolder() + QStringLiteral("/Image/SLIMAGE.INI"); }
  // The default "none" tells a missing key from a stored value.
  static QString fitOf(const char* key) {
    return ini::readValue(fitKeys(), QStringLiteral("STAT"), QString::fromLatin1(key), QStringLiteral("none"));
  }

  static QStringList filesIn(const char* folder) {
    return QDir(dataFolder() + u'/' + QLatin1String(folder)).entryList(QDir::Files, QDir::Name);
  }

  // Opens the table anew, so it reads what the renaming left in the file, not what another open
  // table may hold.
  static QStringList slm67() {
    dbf::Table placements;
    placements.setTableName(dataPath("ILS.DBF"));
    placements.open();
    QStringList keys;
    for (placements.goTop(); !placements.eof(); placements.skip()) keys << placements.text(u"SLM67");
    return keys;
  }
};

TEST_F(KeyRenamingTest, SeekerAndOfferTakeTheirRowsAndFilesToTheNewCode) {
  addSeeker(7, QStringLiteral("홍길동"));
  addOffer(7, QStringLiteral("대한상사"));
  const QString seven = code(7), none;
  // This row holds both owners: the offer's 7 must become 12 and the seeker's 7 must become 9,
  // each by its own renaming.
  addPlacement("P1", 7, {seven, none, none, none, none});
  addPlacement("P2", 17, {none, none, seven, none, seven});  // the seeker in two blocks
  // Code 17 ends in the same digit and must stay, so a match on part of the code would be caught.
  addPlacement("P3", 17, {none, code(17), none, none, none});
  for (const char* letter : {"M", "Y"}) {
    addRow("ILH.DBF", {{"ILH02", key(letter, 7)}, {"ILH03", QStringLiteral("20240101")}});
    addRow("SLFAM.DBF", {{"SLFAM01", key(letter, 7)}});
    addRow("SLDOC.DBF", {{"SLDOC01", key(letter, 7)}});
  }
  for (const char* letter : {"M", "Y", "T", "T"})
    addRow("SLMS.DBF", {{"SLMS01", key(letter, 7)}, {"SLMS00", seven}, {"SLMS04", QString::fromLatin1(letter)}});
  addRow("SLMS.DBF", {{"SLMS01", key("T", 17)}, {"SLMS00", code(17)}});
  addRow("ASDOC.DBF", {{"ASDOC01", seven}});  // the offer's: blank kind
  // The kinds C and M keep code 7 through both renamings. Even the M row doesn't follow the seeker
  // here, unlike the M rows of the call tables.
  addRow("ASDOC.DBF", {{"ASDOC01", seven}, {"ASDOC35", QStringLiteral("C")}});
  addRow("ASDOC.DBF", {{"ASDOC01", seven}, {"ASDOC35", QStringLiteral("M")}});
  // Three rows with one code: M goes to 9, Y to 12, and C belongs to neither and stays at 7.
  for (const char* kind : {"M", "Y", "C"}) addCall("SLCIDT.DBF", 7, kind);
  addCall("SLCID.DBF", 7, "M");
  // Each file contains its own name, so its bytes show later whether it was overwritten. MY12.OLE
  // already holds the name that MY7.OLE is to get.
  for (const char* name : {"M7.OLE", "MY7.OLE", "MY12.OLE", "7.jpg", "7.bmp"})
    writeFile(imagePath(QString::fromLatin1(name)), QString::fromLatin1(name));
  writeFile(dataFolder() + QStringLiteral("/MEMO/ILM-7.TXT"), QStringLiteral("seeker"));
  writeFile(dataFolder() + QStringLiteral("/MEMO/ILY-7.TXT"), QStringLiteral("offer"));
  // The seeker's fit key is the bare number, the offer's has a Y before it.
  writeFile(fitKeys(), QStringLiteral("[STAT]\r\n7=C\r\nY7=C\r\n"));

  ASSERT_TRUE(seekers.seek(seven));
  // The owner's own record is changed by this call; RenameSeekerKeys then moves what refers to it.
  writeRecordCode(seekers, seekers.recNo(), QStringLiteral("ILM01"), code(9));
  SeekerKeyRenaming seekerKeys(dataFolder());
  // The seeker goes first, while the offer still has code 7, so anything of the offer's taken by
  // mistake would end up under 9 and be seen below.
  seekerKeys.RenameSeekerKeys(seven, code(9));
  ASSERT_TRUE(offers.seek(seven));
  writeRecordCode(offers, offers.recNo(), QStringLiteral("ILY01"), code(12));
  OfferKeyRenaming offerKeys(dataFolder());
  offerKeys.RenameOfferKeys(seven, code(12));

  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS11"), QStringList({"+12", "+17", "+17"}));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILSA2"), QStringList({"+9", "+", "+"}));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILSC2"), QStringList({"+", "+9", "+"}));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILSE2"), QStringList({"+", "+9", "+"}));
  // Must equal what the renamed blocks give when computed afresh, including the row with the
  // seeker in two blocks.
  EXPECT_EQ(slm67(), QStringList({placementSeekerCodes({code(9), none, none, none, none}),
                                  placementSeekerCodes({none, none, code(9), none, code(9)}),
                                  placementSeekerCodes({none, code(17), none, none, none})}));
  const QStringList moved{u'+' + key("M", 9), u'+' + key("Y", 12)};
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH02"), moved);
  EXPECT_EQ(rowsAsPeerReads("SLFAM.DBF", "SLFAM01"), moved);
  EXPECT_EQ(rowsAsPeerReads("SLDOC.DBF", "SLDOC01"), moved);
  EXPECT_EQ(rowsAsPeerReads("SLMS.DBF", "SLMS01"),
            QStringList({u'+' + key("M", 9), u'+' + key("Y", 12), u'+' + key("T", 12), u'+' + key("T", 12),
                         u'+' + key("T", 17)}));
  EXPECT_EQ(rowsAsPeerReads("SLMS.DBF", "SLMS00"), QStringList({"+9", "+12", "+12", "+12", "+17"}));
  EXPECT_EQ(rowsAsPeerReads("ASDOC.DBF", "ASDOC01"), QStringList({"+12", "+7", "+7"}));
  EXPECT_EQ(rowsAsPeerReads("SLCIDT.DBF", "CIDSERI"), QStringList({"+9", "+12", "+7"}));
  EXPECT_EQ(rowsAsPeerReads("SLCID.DBF", "CIDSERI"), QStringList{"+9"});

  // The offer's picture meets a file of the new name: both stay, and so does
  // its fit key; the clash is reported. Everything else moved.
  EXPECT_EQ(filesIn("Image"), QStringList({"9.bmp", "9.jpg", "M9.OLE", "MY12.OLE", "MY7.OLE", "SLIMAGE.INI"}));
  EXPECT_EQ(filesIn("MEMO"), QStringList({"ILM-9.TXT", "ILY-12.TXT"}));
  // The listing alone can't show an overwrite, but the content can.
  EXPECT_EQ(bytesOf(imagePath(QStringLiteral("MY12.OLE"))), "MY12.OLE");
  EXPECT_EQ(fitOf("9"), QStringLiteral("C"));
  EXPECT_EQ(fitOf("7"), QStringLiteral("none"));
  EXPECT_EQ(fitOf("Y7"), QStringLiteral("C"));
  EXPECT_EQ(fitOf("Y12"), QStringLiteral("none"));
  EXPECT_TRUE(seekerKeys.clashes().isEmpty());
  EXPECT_TRUE(seekerKeys.clashReport().isEmpty());
  // Guards the index into the list below.
  ASSERT_EQ(offerKeys.clashes().size(), 1);
  EXPECT_EQ(offerKeys.clashes()[0].from, imagePath(QStringLiteral("MY7.OLE")));
  EXPECT_EQ(offerKeys.clashes()[0].to, imagePath(QStringLiteral("MY12.OLE")));
  // The report names the files by their paths inside the data folder, after two carriage returns.
  EXPECT_TRUE(offerKeys.clashReport().endsWith(QStringLiteral("\r\rImage/MY7.OLE → Image/MY12.OLE")));
}

// The tables are all opened before anything moves: one that is missing ends
// the command with every row and file as it was. The call logs may be
// missing: an office without Callmark has none.
TEST_F(KeyRenamingTest, MissingTableStopsBeforeAnythingMovesButCallLogsMayBeMissing) {
  addRow("ILH.DBF", {{"ILH02", key("Y", 7)}});
  ASSERT_TRUE(QFile::remove(dataPath("ASDOC.DBF")));
  // The constructor itself must fail, before any rename is asked for.
  EXPECT_EQ(failureOf([&] { OfferKeyRenaming renaming(dataFolder()); }), Failure::Kind::NotFound);
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH02"), QStringList{u'+' + key("Y", 7)});

  for (const char* log : {"SLCIDT.DBF", "SLCID.DBF"}) ASSERT_TRUE(QFile::remove(dataPath(log)));
  // ASDOC.DBF is still missing here, so this also shows that renaming a seeker does without that
  // table.
  SeekerKeyRenaming renaming(dataFolder());
  // Added after the tables were opened, yet the renaming has to find it. No seeker record with
  // code 7 exists either: the references move without one.
  addRow("ILH.DBF", {{"ILH02", key("M", 7)}});
  renaming.RenameSeekerKeys(code(7), code(8));
  // The offer's row with the same number keeps its key.
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH02"), QStringList({u'+' + key("Y", 7), u'+' + key("M", 8)}));
}

}  // namespace
