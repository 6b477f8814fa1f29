// Tags and orders: creating tags, choosing an order by number or by name,
// walking, positions, counts and seeks in natural and tag order, with
// deleted rows hidden or shown and under a filter.

#include "tests/support/failure_kind.h"
#include "tests/platform/dbf/index_test_table.h"

#include <algorithm>
#include <ostream>

namespace {

using dbf::Environment;
using dbf::Table;
using dbf::TagDef;
using indextest::IndexTest;

// Row 3 is deleted. In CP949 "갂" sorts before "가나", and both after ASCII.
const QList<indextest::Row> kIndexOrderRows = {
    {QStringLiteral("   105"), QStringLiteral("Kim"), QStringLiteral("A"), 30},
    {QStringLiteral("   101"), QStringLiteral("가나"), QStringLiteral("B"), 10},
    {QStringLiteral("   103"), QStringLiteral("Lee"), QStringLiteral("A"), 25, true},
    {QStringLiteral("   102"), QStringLiteral("갂"), QStringLiteral("A1"), 25},
    {QStringLiteral("   104"), QStringLiteral("Kim"), QStringLiteral("B"), 5},
    {QStringLiteral("   106"), QStringLiteral("Kima"), QStringLiteral("A"), 40},
};

// An order number is a place in this list counted from 1, so CODE is 1 and GrpName is 5; inserting
// or moving an entry shifts the numbers the tests expect. The two flags are descending and unique.
// The condition GRP = "A" compares by prefix, so row 4, whose group is A1, belongs to GrpName too,
// while rows 2 and 5 do not.
const QList<TagDef> kTags = {
    {QStringLiteral("CODE"), QStringLiteral("CODE"), {}, false, false},
    {QStringLiteral("NameDesc"), QStringLiteral("NAME"), {}, true, false},
    {QStringLiteral("UNAME"), QStringLiteral("NAME"), {}, false, true},
    {QStringLiteral("QTY"), QStringLiteral("QTY"), {}, false, false},
    {QStringLiteral("GrpName"), QStringLiteral("GRP+NAME"), QStringLiteral("GRP = \"A\""), false, false},
};

class IndexOrderTest : public IndexTest {
 protected:
  // The rows go in before the tags are created, so the tags are built over existing rows, the
  // deleted one included.
  void SetUp() override {
    IndexTest::SetUp();
    fill(kIndexOrderRows);
    createTags(kTags);
  }
};

TEST_F(IndexOrderTest, TagsAreNumberedInCreationOrderAndFoundByNameInAnyCase) {
  Table table;
  open(table);
  EXPECT_EQ(table.tags(), kTags);
  EXPECT_EQ(table.order(), 0);
  EXPECT_EQ(table.orderOf(u"namedesc"), 2);
  EXPECT_EQ(table.orderOf(u"GRPNAME"), 5);
  EXPECT_EQ(table.orderOf(u"code"), 1);
  // NAME is a field and the key of two tags, but no tag bears that name, so the lookup gives 0,
  // the number of natural order.
  EXPECT_EQ(table.orderOf(u"NAME"), 0);
  table.setOrder(table.orderOf(u"uname"));
  EXPECT_EQ(table.order(), 3);
  EXPECT_EQ(table.orderTagName(), QStringLiteral("UNAME"));
  table.setOrder(0);
  EXPECT_EQ(table.orderTagName(), QString());
  // There are five tags, so 6 is the first number past them.
  EXPECT_EQ(failureOf([&] { table.setOrder(6); }), Failure::Kind::NotFound);
  EXPECT_EQ(failureOf([&] { table.seek(u"1"); }), Failure::Kind::NotFound);  // natural order has no key
}

TEST_F(IndexOrderTest, CreateTagRefusesWhatItCannotBuild) {
  // Creating a tag is refused as Busy on a table opened without the second argument, even when the
  // definition itself is good. This cursor is closed before the table is opened again for the
  // definitions that are bad in themselves.
  Table shared;
  open(shared);
  EXPECT_EQ(failureOf([&] { shared.createTag({QStringLiteral("NEW"), QStringLiteral("CODE"), {}}); }), Failure::Kind::Busy);
  shared.close();

  Table table;
  open(table, true);
  // Each definition has one defect: an empty name, a name of eleven characters, a name outside
  // ASCII, a duplicate name, an unknown field, an unfinished expression, and a condition that
  // yields text instead of a logical value.
  const QList<TagDef> refused = {
      {QString(), QStringLiteral("CODE"), {}},
      {QStringLiteral("ELEVENCHARS"), QStringLiteral("CODE"), {}},
      {QStringLiteral("이름"), QStringLiteral("CODE"), {}},
      {QStringLiteral("code"), QStringLiteral("NAME"), {}},  // the name is taken, in another case
      {QStringLiteral("NOFIELD"), QStringLiteral("NOSUCH"), {}},
      {QStringLiteral("BADKEY"), QStringLiteral("CODE+"), {}},
      {QStringLiteral("NOTLOGIC"), QStringLiteral("CODE"), QStringLiteral("NAME")},
  };
  for (const TagDef& tag : refused)
    EXPECT_EQ(failureOf([&] { table.createTag(tag); }), Failure::Kind::InvalidArgument) << tag.name.toStdString();
  // A refused tag leaves nothing behind: the list still equals the one the fixture created.
  EXPECT_EQ(table.tags(), kTags);
}

TEST_F(IndexOrderTest, ATableWithoutAnIndexHasOnlyNaturalOrder) {
  // The fixture has already built the index, so its file is removed before the table is opened.
  QFile::remove(indexPath());
  Table table;
  open(table);
  EXPECT_TRUE(table.tags().isEmpty());
  EXPECT_EQ(failureOf([&] { table.setOrder(1); }), Failure::Kind::NotFound);
  EXPECT_EQ(walk(table), (QList<qint64>{1, 2, 4, 5, 6}));
  EXPECT_EQ(table.visibleCount(), 5);
  // Positions count visible rows: with row 3 hidden, row 4 stands third after rows 1 and 2.
  table.go(4);
  EXPECT_EQ(table.position(), 3);
}

// One case of the walk test: the settings and the record numbers they should yield, in order. The
// test reads rows[2], so a case needs at least three rows.
struct Walk {
  const char* tag;  // empty for natural order
  bool deletedShown;
  const char* filter;
  QList<qint64> rows;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case, so it
// has to stay in the namespace of Walk.
void PrintTo(const Walk& walk, std::ostream* out) {
  *out << (*walk.tag ? walk.tag : "natural order") << (walk.deletedShown ? ", deleted shown" : "") << ", filter \""
       << walk.filter << '"';
}

class IndexWalkTest : public IndexOrderTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(IndexWalkTest, WalksPositionsAndCountsAgree) {
  const Walk& expected = GetParam();
  Environment::setDeletedHidden(!expected.deletedShown);
  Table table;
  open(table);
  // An empty tag name matches no tag, so orderOf gives 0 and the table stays in natural order.
  table.setOrder(table.orderOf(QString::fromLatin1(expected.tag)));
  table.setFilter(QString::fromLatin1(expected.filter));
  const QList<qint64>& rows = expected.rows;
  const qint64 n = rows.size();

  EXPECT_EQ(walk(table), rows);
  EXPECT_EQ(table.position(), 0);  // at the end
  // walk() meets the rows skip() does, and stops where it is told.
  QList<qint64> walked;
  table.goTop();
  // The comma expression appends the record number and then yields true, which tells the walk to
  // go on.
  table.walk([&] { return walked.append(table.recNo()), true; });
  EXPECT_EQ(walked, rows);
  EXPECT_TRUE(table.eof());
  table.goTop();
  // Returning false at the second row ends the walk with the cursor still on it, so the skip that
  // follows must reach the third.
  table.walk([&] { return table.recNo() != rows[1]; });
  EXPECT_EQ(table.recNo(), rows[1]);
  table.skip();
  EXPECT_EQ(table.recNo(), rows[2]);
  QList<qint64> back = rows;
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(walkBack(table), back);
  EXPECT_TRUE(table.bof());
  EXPECT_EQ(table.recNo(), rows.first());  // before the first row stays on it
  EXPECT_EQ(table.visibleCount(), n);

  for (qint64 i = 0; i < n; ++i) {
    table.goPosition(i + 1);
    EXPECT_EQ(table.recNo(), rows[i]) << "goPosition(" << i + 1 << ")";
    EXPECT_EQ(table.position(), i + 1);
  }
  // One past the last position is the end, which counts as a place of its own: of the two steps
  // back, the first reaches the last row and the second the one before it. With five rows that is
  // rows[3].
  table.goPosition(n + 1);
  EXPECT_TRUE(table.eof());
  table.skip(-2);
  EXPECT_EQ(table.recNo(), rows[n - 2]);
  table.goTop();
  table.skip(2);
  EXPECT_EQ(table.recNo(), rows[2]);
  // From the third row, n steps overshoot the remaining rows; the cursor stops at the end.
  table.skip(n);
  EXPECT_TRUE(table.eof());
}

// Rows with equal keys follow record number even in a descending tag: both Kim rows come as 1, 5
// in namedesc. The unique tag keeps the first of them, so row 5 is absent from uname. In qty, rows
// 3 and 4 share 25, and row 3 shows up just when deleted rows do.
INSTANTIATE_TEST_SUITE_P(
    Orders, IndexWalkTest,
    ::testing::Values(Walk{"", false, "", {1, 2, 4, 5, 6}}, Walk{"", true, "", {1, 2, 3, 4, 5, 6}},
                      Walk{"", false, "GRP = \"A\"", {1, 4, 6}},
                      Walk{"code", false, "", {2, 4, 5, 1, 6}}, Walk{"code", true, "", {2, 4, 3, 5, 1, 6}},
                      Walk{"code", true, "NAME = \"Kim\"", {5, 1, 6}},
                      Walk{"namedesc", false, "", {2, 4, 6, 1, 5}}, Walk{"namedesc", true, "", {2, 4, 3, 6, 1, 5}},
                      Walk{"namedesc", false, "QTY > 20", {4, 6, 1}},
                      Walk{"uname", false, "", {1, 6, 4, 2}}, Walk{"uname", true, "", {1, 6, 3, 4, 2}},
                      Walk{"qty", false, "", {5, 2, 4, 1, 6}}, Walk{"qty", true, "", {5, 2, 3, 4, 1, 6}},
                      Walk{"grpname", false, "", {1, 6, 4}}, Walk{"grpname", true, "", {1, 6, 3, 4}}));

// A walk longer than the rows it reads at a time holds no lock while it
// visits: another cursor writes meanwhile, and the walk meets its rows as
// they stand when it comes to them.
TEST_F(IndexOrderTest, ALongWalkMeetsWhatIsWrittenAheadOfIt) {
  Table writer;
  open(writer);
  // Row 7 + i gets code 1000 + i. Padded to six characters these codes start with two spaces, not
  // three, so they sort after the fixture's 101 to 106.
  for (int i = 0; i < 200; ++i) append(writer, {QString::number(1000 + i).rightJustified(6), QStringLiteral("N"), QStringLiteral("A"), i});
  Table table;
  open(table);
  table.setOrder(table.orderOf(u"code"));
  QList<qint64> walked;
  table.goTop();
  table.walk([&] {
    walked.append(table.recNo());
    // Row 57 holds code 1050 and row 157 code 1150, so the change hits a row the walk has yet to
    // reach. Its new code 100 sorts before 101, where the walk has already passed.
    if (table.recNo() == 57) {
      writer.go(157);  // ahead of the walk, moved behind it
      writer.setText(u"CODE", QStringLiteral("   100"));
      writer.commit();
      writer.unlockRecord();
      append(writer, {QStringLiteral("  1999"), QStringLiteral("N"), QStringLiteral("A"), 0});
    }
    return true;
  });
  // The fixture's rows come in code order, then the 200 added ones without the moved row 157, and
  // last row 207, appended during the walk with the highest code.
  QList<qint64> expected = {2, 4, 5, 1, 6};
  for (qint64 n = 7; n <= 206; ++n)
    if (n != 157) expected.append(n);
  expected.append(207);
  EXPECT_EQ(walked, expected);
  EXPECT_TRUE(table.eof());
}

// Long stretches of rows a filter refuses, in a tag's order: moves, seeks
// and counts land as they do row by row.
TEST_F(IndexOrderTest, LongStretchesAFilterRefusesArePassed) {
  Table writer;
  open(writer);
  for (int i = 0; i < 600; ++i) {
    // The kept rows are the first, a middle and the last of those added: records 7, 307 and 606,
    // with codes 1000, 1300 and 1599. Hundreds of refused rows lie between them.
    const bool kept = i == 0 || i == 300 || i == 599;
    append(writer, {QString::number(1000 + i).rightJustified(6), QStringLiteral("N"), kept ? QStringLiteral("Z") : QStringLiteral("A"), i});
  }
  Table table;
  open(table);
  table.setOrder(table.orderOf(u"code"));
  table.setFilter(QStringLiteral("GRP = \"Z\""));
  EXPECT_EQ(walk(table), (QList<qint64>{7, 307, 606}));
  EXPECT_EQ(walkBack(table), (QList<qint64>{606, 307, 7}));
  EXPECT_TRUE(table.bof());
  EXPECT_TRUE(table.seek(u"  1300"));
  EXPECT_EQ(table.recNo(), 307);
  // Code 1299 exists in row 306, but the filter refuses that row, so the seek reports no match.
  EXPECT_FALSE(table.seek(u"  1299"));  // soft: the next row kept
  EXPECT_EQ(table.recNo(), 307);
  EXPECT_FALSE(table.seek(u"  1600"));
  EXPECT_TRUE(table.eof());
  EXPECT_EQ(table.visibleCount(), 3);
  // No row has this group, so going to the top passes them all and ends at the end.
  table.setFilter(QStringLiteral("GRP = \"Y\""));
  table.goTop();
  EXPECT_TRUE(table.eof());
}

// Two cursors of one table under one filter (a grid's and its screen's)
// count the same rows, and each sees what the other writes.
TEST_F(IndexOrderTest, CursorsUnderOneFilterCountAlikeAndSeeEachOthersWrites) {
  Table a, b;
  for (Table* table : {&a, &b}) {
    open(*table);
    table->setOrder(table->orderOf(u"code"));
    table->setFilter(QStringLiteral("GRP = \"A\""));
  }
  // In code order the filter leaves rows 4, 1 and 6; row 4 matches by its prefix and row 3 is
  // hidden. Both cursors count before the write, so a count kept from here would show up as a
  // stale 3 below.
  EXPECT_EQ(a.visibleCount(), 3);
  EXPECT_EQ(b.visibleCount(), 3);
  b.goPosition(3);
  EXPECT_EQ(b.recNo(), 6);
  a.go(6);
  a.setText(u"GRP", QStringLiteral("B"));
  a.commit();
  a.unlockRecord();
  EXPECT_EQ(b.visibleCount(), 2);
  // With row 6 out of the filter, position 2 is the last one and holds row 1.
  b.goPosition(2);
  EXPECT_EQ(b.recNo(), 1);
  EXPECT_EQ(a.visibleCount(), 2);
}

TEST_F(IndexOrderTest, AHiddenRowReachedByNumberStandsWhereItWouldBe) {
  Table table;
  open(table);
  table.setOrder(1);
  table.go(3);  // deleted, hidden: between 102 (row 4) and 104 (row 5)
  // The visible rows before it are 2 and 4, so it gets position 3, the same as row 5 has.
  EXPECT_EQ(table.position(), 3);
  table.skip();
  EXPECT_EQ(table.recNo(), 5);
  table.go(3);
  table.skip(-1);
  EXPECT_EQ(table.recNo(), 4);
}

// One case of the seek test. A case with found false and a nonzero recNo is a soft seek that
// settled on the next row in the order.
struct Seek {
  const char* tag;
  QString key;
  bool soft;
  bool found;
  qint64 recNo;  // 0: at the end
  bool deletedShown = false;
  const char* filter = "";
};

void PrintTo(const Seek& seek, std::ostream* out) {
  *out << seek.tag << " seek \"" << seek.key.toStdString() << "\" soft " << seek.soft
       << (seek.deletedShown ? ", deleted shown" : "") << ", filter \"" << seek.filter << '"';
}

class IndexSeekTest : public IndexOrderTest, public ::testing::WithParamInterface<Seek> {};

TEST_P(IndexSeekTest, LandsAsTheKeyOrdersIt) {
  const Seek& seek = GetParam();
  // Soft seek and the hiding of deleted rows are set through Environment, not on the table, and
  // both are in place before the table is opened.
  Environment::setSoftSeek(seek.soft);
  Environment::setDeletedHidden(!seek.deletedShown);
  Table table;
  open(table);
  table.setOrder(table.orderOf(QString::fromLatin1(seek.tag)));
  table.setFilter(QString::fromLatin1(seek.filter));
  // The result of seek and the later found() must agree; a soft landing leaves both false although
  // the cursor stands on a row.
  EXPECT_EQ(table.seek(seek.key), seek.found);
  EXPECT_EQ(table.found(), seek.found);
  EXPECT_EQ(table.eof(), seek.recNo == 0);
  if (seek.recNo != 0) EXPECT_EQ(table.recNo(), seek.recNo);
  else EXPECT_EQ(table.position(), 0);
}

// A key matches as a prefix, and the landing row must also be visible. Seeking Kimb in uname would
// next meet Lee in row 3, which is deleted, so it goes on to row 4. Seeking 25 in qty passes row 3
// for the same reason. In a descending tag soft seek moves to lower keys, so A, below every name,
// ends at the end. Numeric keys are given as text, and spaces around them do not matter.
INSTANTIATE_TEST_SUITE_P(
    Keys, IndexSeekTest,
    ::testing::Values(Seek{"code", QStringLiteral("   104"), false, true, 5},
                      Seek{"code", QStringLiteral("   10"), false, true, 2},         // a prefix
                      Seek{"code", QStringLiteral("   1045"), false, true, 5},       // cut to the width
                      Seek{"code", QString(), false, true, 2},                        // the empty key
                      Seek{"code", QStringLiteral("   103"), true, false, 5},        // its row is deleted
                      Seek{"code", QStringLiteral("   103"), false, false, 0},
                      Seek{"code", QStringLiteral("   103"), false, true, 3, true},  // deleted rows shown
                      Seek{"code", QStringLiteral("   107"), true, false, 0},        // past the last
                      Seek{"code", QStringLiteral("   10"), false, true, 4, false, "QTY > 20"},
                      Seek{"uname", QStringLiteral("Ki"), false, true, 1},           // the first row of the key
                      Seek{"uname", QStringLiteral("Kimb"), true, false, 4},
                      Seek{"uname", QStringLiteral("갂"), false, true, 4},
                      Seek{"namedesc", QStringLiteral("Kim"), false, true, 6},       // "Kima" comes first
                      Seek{"namedesc", QStringLiteral("Kimz"), true, false, 6},      // the next lower key
                      Seek{"namedesc", QStringLiteral("가"), false, true, 2},
                      Seek{"namedesc", QStringLiteral("A"), true, false, 0},
                      Seek{"qty", QStringLiteral("25"), false, true, 4},
                      Seek{"qty", QStringLiteral(" 5 "), false, true, 5},
                      Seek{"qty", QStringLiteral("26"), true, false, 1},
                      Seek{"qty", QStringLiteral("26"), false, false, 0},
                      Seek{"grpname", QStringLiteral("A1"), false, true, 4},
                      Seek{"grpname", QStringLiteral("B"), true, false, 0}));

}  // namespace
