// The placement record over real tables read back through python3-dbf: its
// derived keys, the write of an editor, the write-back to its offer, the
// delete and the filters of the two lists.
#include "placement/placements/placement_keys.h"
#include "placement/placements/placement_records.h"

#include "office/agency/job_agency_openers.h"
#include "platform/failure.h"
#include "tests/placement/ledger/ledger_fixture.h"
#include "placement/records/row_numbers.h"

namespace {

// What an empty block puts into SLM67: a code field of ten blanks.
const QString kBlank10(10, u' ');

// The keys of a placement whose candidate blocks hold names and codes.
PlacementKeys keysOf(const QStringList& names, const QStringList& codes) {
  RecordFields values;
  // Blocks 0 to 4 are A to E, with the name in field 1 and the code in field 2. A list shorter
  // than five gives empty strings for the rest, so {} stands for no candidate at all.
  for (int block = 0; block < 5; ++block) {
    values.insert(candidateField(block, 1), names.value(block));
    values.insert(candidateField(block, 2), codes.value(block));
  }
  return placementKeys(values);
}

// SLM67 always holds five groups of ten characters; SLM68 the trimmed names
// with a leading "," for an empty block A, cut at 50 bytes.
TEST(PlacementKeys, CandidateCodesAndNames) {
  struct Case {
    const char* what;
    QStringList names;
    QStringList codes;
    QString slm67;
    QString slm68;
  };
  // Codes are set to the right in ten places, which keeps each group of SLM67 at a fixed position.
  const QString seven = QStringLiteral("         7");
  const QString twelve = QStringLiteral("        12");
  const QString gap = kBlank10 + u',';
  // An empty block A leaves its comma in SLM68, but an empty block between two names leaves none:
  // A and C give "홍길동,김철수". In the last case four names of 10 bytes with their commas take 44
  // bytes, so 6 of the 50 are left for the fifth, three letters of two bytes.
  const Case cases[] = {
      {"no candidate", {}, {}, gap + gap + gap + gap + kBlank10, ""},
      {"block C only", {"", "", "김철수", "", ""}, {"", "", seven, "", ""}, gap + gap + seven + u',' + gap + kBlank10,
       ",김철수"},
      {"A and C, the names trimmed", {" 홍길동 ", "", "김철수"}, {twelve, "", seven},
       twelve + u',' + gap + seven + u',' + gap + kBlank10, "홍길동,김철수"},
      {"a name typed by hand has no code", {"", "손님"}, {}, gap + gap + gap + gap + kBlank10, ",손님"},
      {"a name longer than its field is stored cut", {"가나다라마바사"}, {}, gap + gap + gap + gap + kBlank10,
       "가나다라마"},
      {"five full names cut at 50 bytes, not in a letter",
       {"가나다라마", "가나다라마", "가나다라마", "가나다라마", "가나다라마"},
       {twelve, twelve, twelve, twelve, seven},
       twelve + u',' + twelve + u',' + twelve + u',' + twelve + u',' + seven,
       "가나다라마,가나다라마,가나다라마,가나다라마,가나다"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlacementKeys keys = keysOf(c.names, c.codes);
    EXPECT_EQ(keys.slm67, c.slm67);
    // Five codes of ten and four commas: 50 + 4 = 54, whichever blocks are filled.
    EXPECT_EQ(keys.slm67.size(), 54);
    EXPECT_EQ(keys.slm68, c.slm68);
  }
}

// SLM55 drops blanks and dashes and upper-cases ASCII letters; SLM66 keeps
// the blanks the two 40-byte address fields are padded with.
TEST(PlacementKeys, NameTelephonesAndAddress) {
  const PlacementKeys keys = placementKeys({{"ILS12", "(주)한국 abc"},
                                            {"ILS34", "02  -123-4567"},
                                            {"ILS35", "010-9876-5432"},
                                            {"ILS32", "서울 강남구 역삼동"},
                                            {"ILS33", "b-1 동"}});
  // The name and both telephones are joined with commas, and the two blanks in "02  -123-4567" go
  // along with its dashes.
  EXPECT_EQ(keys.slm55, QStringLiteral("(주)한국ABC,021234567,01098765432"));
  // The padding counts CP949 bytes, two to a Korean letter. The first address takes 18 bytes and
  // gets 22 blanks, the second takes 6 and gets 34. The dash in "B-1" stays, unlike in SLM55.
  EXPECT_EQ(keys.slm66, QStringLiteral("서울 강남구 역삼동") + QString(22, u' ') + QStringLiteral("B-1 동") + QString(34, u' '));
}

class PlacementRecordsTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    // SLM55 starts as "OLD", so a write-back that forgot the key would show.
    addRow("ILY.DBF", {{"ILY01", QStringLiteral("         5")},
                       {"ILY03", QStringLiteral("한국상사")},
                       {"ILY10", QStringLiteral("02  -555-0000")},
                       {"ILY32", QStringLiteral("부산 중구")},
                       {"SLM55", QStringLiteral("OLD")}});
    // Candidates stand in blocks A and D with the blocks between them empty, and SLM67 is written
    // by hand to match; the filter for a seeker's list looks there.
    addRow("ILS.DBF", {{"ILS01", QStringLiteral("         1")},
                       {"ILS11", QStringLiteral("         5")},
                       {"ILS12", QStringLiteral("한국상사")},
                       {"ILSA1", QStringLiteral("홍길동")},
                       {"ILSA2", QStringLiteral("        12")},
                       {"ILSA3", QStringLiteral("면접")},
                       {"ILSD1", QStringLiteral("김철수")},
                       {"ILSD2", QStringLiteral("         7")},
                       {"SLM67", QStringLiteral("        12,          ,          ,         7,          ")}});
    // The counterpart: its offer 15 is not in the offer table, its candidate has a name without a
    // code, and SLM67 is left empty.
    addRow("ILS.DBF", {{"ILS01", QStringLiteral("         2")},
                       {"ILS11", QStringLiteral("        15")},
                       {"ILSB1", QStringLiteral("손님")}});
    xOpenILS(dataFolder(), placements, false, false);
  }

  // The placement of number as it stands, for a change.
  PlacementEntry stored(const QString& number) {
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value. The
    // seek has to come first: the entry is read from the row the table stands on.
    EXPECT_TRUE(seekRowNumber(placements, QStringLiteral("ILS01"), number));
    return readPlacementEntry(placements);
  }

  static PlacementEntry fresh(const QString& number) {
    PlacementEntry entry;
    entry.number = number;
    entry.fields = {{"ILS11", QStringLiteral("         5")}, {"ILS12", QStringLiteral("한국상사")}};
    // Index 2 is block C, so these four values land in ILSC1 to ILSC4.
    entry.candidates[2] = {QStringLiteral("김철수"), QStringLiteral("         7"), QStringLiteral("첫 면접"),
                           QStringLiteral("진행중")};
    return entry;
  }

  // Read from the file by python3-dbf and not through the open table, so it shows what was really
  // written. "+" marks a live row, "-" a deleted one.
  QStringList numbers() { return rowsAsPeerReads("ILS.DBF", "ILS01"); }

  dbf::Table placements;
};

TEST_F(PlacementRecordsTest, NewPlacementIsAppendedWithItsKeys) {
  // An empty previous number means a new placement; otherwise it names the row to change.
  ASSERT_EQ(writePlacementEntry(placements, fresh(QStringLiteral("3")), {}), PlacementWrite::Saved);
  EXPECT_FALSE(placements.isRecordLocked());
  EXPECT_EQ(numbers(), (QStringList{"+1", "+2", "+3"}));
  // The number is given as "3" and stored padded to ten places. The table is left standing on the
  // row just written.
  EXPECT_EQ(placements.text(u"ILS01"), QStringLiteral("         3"));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILSC4").last(), QStringLiteral("+진행중"));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "SLM68").last(), QStringLiteral("+,김철수"));
  EXPECT_EQ(placements.text(u"SLM67"), kBlank10 + u',' + kBlank10 + QStringLiteral(",         7,") + kBlank10 +
                                           u',' + kBlank10);
}

// Clearing a candidate's name removes the whole block; a changed number
// moves the one row to it.
TEST_F(PlacementRecordsTest, ChangeClearsABlockAndRenumbersInPlace) {
  PlacementEntry entry = stored(QStringLiteral("         1"));
  // A name of blanks alone counts as cleared.
  entry.candidates[0].name = QStringLiteral("  ");
  entry.number = QStringLiteral("9");
  ASSERT_EQ(writePlacementEntry(placements, entry, QStringLiteral("         1")), PlacementWrite::Saved);
  // 9 comes before 2 because the row kept its place in the file; nothing was appended.
  EXPECT_EQ(numbers(), (QStringList{"+9", "+2"}));
  for (const char* field : {"ILSA1", "ILSA2", "ILSA3", "ILSA4"})
    EXPECT_EQ(rowsAsPeerReads("ILS.DBF", field).first(), QStringLiteral("+")) << field;
  // Clearing block A does not move or empty block D.
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILSD2").first(), QStringLiteral("+7"));
  // Ten blanks and a comma: the code 12 of the cleared block has gone from the key as well.
  EXPECT_EQ(placements.text(u"SLM67").left(11), kBlank10 + u',');
  EXPECT_EQ(placements.text(u"SLM68").trimmed(), QStringLiteral(",김철수"));
}

// What must not be written is not: a taken number, a placement another
// user deleted, text CP949 cannot hold.
TEST_F(PlacementRecordsTest, RefusedWritesLeaveTheTableAsItWas) {
  // A second opening of the same file plays the other user. It deletes placement 2 while the first
  // table is open.
  dbf::Table other;
  xOpenILS(dataFolder(), other, false, false);
  ASSERT_TRUE(other.seek(QStringLiteral("         2")));
  other.lockRecord();
  other.deleteRecord();
  other.unlockRecord();

  // Just the note can't be stored; the rest of the entry is valid and its number is free, so the
  // failure can come from nothing else.
  PlacementEntry emoji = fresh(QStringLiteral("4"));
  emoji.candidates[2].note = QStringLiteral("좋음 😀");
  struct Case {
    const char* what;
    PlacementEntry entry;
    QString previous;
    PlacementWrite outcome;
  };
  // The second case changes a placement 3 that is not in the table. It still expects NumberTaken,
  // so the check of the new number comes before the search for the old row. The third keeps its
  // number 2, whose row is deleted by now.
  const Case cases[] = {
      {"a new placement under a taken number", fresh(QStringLiteral("1")), {}, PlacementWrite::NumberTaken},
      {"a placement renumbered to a taken one", fresh(QStringLiteral("1")), QStringLiteral("3"),
       PlacementWrite::NumberTaken},
      {"a placement deleted elsewhere", fresh(QStringLiteral("2")), QStringLiteral("         2"),
       PlacementWrite::Vanished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(writePlacementEntry(placements, c.entry, c.previous), c.outcome);
    // A refused write must give back any lock it took, or the row would stay closed to others.
    EXPECT_FALSE(placements.isRecordLocked());
  }
  EXPECT_THROW(writePlacementEntry(placements, emoji, {}), Failure);
  // Neither the refusals nor the exception may leave a new row behind, not even an empty one.
  EXPECT_EQ(numbers(), (QStringList{"+1", "-2"}));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILSA1"), (QStringList{"+홍길동", "-"}));
}

// The offer takes the placement's address and telephones, and its search
// keys follow them; a missing offer is told and nothing is written.
TEST_F(PlacementRecordsTest, WriteBackRewritesTheOffersAddressPhonesAndKeys) {
  dbf::Table offers;
  xOpenILY(dataFolder(), offers, false, false);
  const RecordFields fields = {{"ILS31", QStringLiteral("612-020")},
                               {"ILS32", QStringLiteral("부산 해운대구")},
                               {"ILS33", QStringLiteral("우동 1")},
                               {"ILS34", QStringLiteral("051-700-1234")},
                               {"ILS35", QStringLiteral("010-1111-2222")}};
  EXPECT_FALSE(writeBackToOffer(offers, QStringLiteral("        15"), fields));
  // A blank code names no offer and is refused like a missing one.
  EXPECT_FALSE(writeBackToOffer(offers, QStringLiteral("   "), fields));
  // The code is given without its leading blanks and must still find the offer stored as "
  // 5".
  EXPECT_TRUE(writeBackToOffer(offers, QStringLiteral("5"), fields));
  EXPECT_FALSE(offers.isRecordLocked());
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY31"), QStringList{"+612-020"});
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY13"), QStringList{"+051-700-1234"});
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY15"), QStringList{"+010-1111-2222"});
  // ILY10 is not part of the write-back, so its 025550000 stays in the key beside the two new
  // numbers. A telephone that is empty keeps its comma, which gives the two commas in a row.
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "SLM55"), QStringList{"+한국상사,025550000,0517001234,,01011112222"});
  // The two address fields follow each other without padding here, unlike in the key of a
  // placement.
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "SLM66"), QStringList{"+부산 해운대구우동 1"});
}

TEST_F(PlacementRecordsTest, DeleteFlagsTheRowOnceOnly) {
  dbf::Table other;
  xOpenILS(dataFolder(), other, false, false);
  ASSERT_TRUE(seekRowNumber(other, QStringLiteral("ILS01"), QStringLiteral("         2")));
  // Both tables stand on the same row before either deletes it, so the second delete meets a row
  // that was live when it was found.
  ASSERT_TRUE(seekRowNumber(placements, QStringLiteral("ILS01"), QStringLiteral("         2")));
  EXPECT_TRUE(deletePlacementRow(other));
  EXPECT_FALSE(deletePlacementRow(placements));
  EXPECT_EQ(numbers(), (QStringList{"+1", "-2"}));
}

// The offer's list takes the code with its leading blanks; a seeker's list
// finds the seeker's code in any block, never a block without a code.
TEST_F(PlacementRecordsTest, ListFiltersFindTheirPlacements) {
  const auto shown = [this](const QString& filter) {
    placements.setFilter(filter);
    QStringList rows;
    // The walk starts from goTop after the filter is set, so it begins at the first row the filter
    // lets through.
    for (placements.goTop(); !placements.eof(); placements.skip()) rows << placements.text(u"ILS01").trimmed();
    return rows;
  };
  EXPECT_EQ(shown(offerPlacementsFilter(QStringLiteral("         5"))), QStringList{"1"});
  // The bare "5" finds nothing: this filter does not pad the code for its caller.
  EXPECT_EQ(shown(offerPlacementsFilter(QStringLiteral("5"))), QStringList{});
  EXPECT_EQ(shown(seekerPlacementsFilter(QStringLiteral("         7"))), QStringList{"1"});
  EXPECT_EQ(shown(seekerPlacementsFilter(QStringLiteral("        12"))), QStringList{"1"});
  // The padded code keeps 1 from being found in 12: nine blanks stand before the 1, but just eight
  // before the 12.
  EXPECT_EQ(shown(seekerPlacementsFilter(QStringLiteral("         1"))), QStringList{});
  // Ten blanks do occur in the SLM67 of placement 1, for its empty blocks, so a blank code has to
  // be ruled out by the filter itself.
  EXPECT_EQ(shown(seekerPlacementsFilter(QStringLiteral("          "))), QStringList{});
}

}  // namespace
