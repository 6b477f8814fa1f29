// The lookup tables' shared writes: the import from a spreadsheet as a
// table of cases, renumbering in value order, the colour columns, and
// writes that cannot be made. Tables are read back through python3-dbf.
#include "office/lookup_tables/lookup_tables.h"

#include "tests/office/lookup_tables/lookup_fixture.h"

#include "platform/dbf/environment.h"
#include "platform/failure.h"
#include "tests/support/failure_kind.h"
#include "platform/sheet/sheet_reader.h"

namespace {

using Outcome = LookupImportOutcome;

// Each test here builds its tables with createTable, opens them in SEQ order through open, and
// calls the shared functions on that open table. The results are then checked twice over: the
// table's own cursor and order must be as promised, and dump or liveRows must find the expected
// rows in the file while the table is still open. The caption-row and member tests further down
// use plain TEST because they need no program folder or table.
class LookupTablesTest : public LookupTableTest {};

// 중국 begins like the sheet's 중; 일본's row is deleted.
const QList<LookupTableTest::Row> kNationalities = {
    {QStringLiteral("001"), QStringLiteral("한국")},
    {QStringLiteral("002"), QStringLiteral("미국")},
    {QStringLiteral("003"), QStringLiteral("중국")},
    {QStringLiteral("004"), QStringLiteral("일본"), true},
};

TEST_F(LookupTablesTest, ImportsTheSheetRowByRow) {
  createTable(1, kNationalities);
  const QList<QStringList> sheet = sheet::readFirstSheet(fixture("lookup_import.xlsx"));
  dbf::Table table;
  open(1, table);

  const QList<Outcome> outcomes = importLookupRows(table, member(1), sheet);

  // One case for each sheet row, in sheet order, since outcomes[i] is matched with cases[i]. The
  // second and eighth rows both hit 미국, so the later one overwrites the order the earlier one set.
  const struct {
    Outcome outcome;
    const char* why;
  } cases[] = {
      {Outcome::Added, "the title line is a value like any other"},
      {Outcome::Updated, "미국 is found and takes the order 005"},
      {Outcome::Updated, "  한국 is found despite its leading blanks; blank order: its record number"},
      {Outcome::Added, "중 is not 중국"},
      {Outcome::Added, "일본's row is deleted: a new row, blank order: its record number"},
      {Outcome::Skipped, "a blank value"},
      {Outcome::Added, "an order wider than the field keeps its first digits"},
      {Outcome::Updated, "미국 again: the same row, the later order"},
  };
  // Stops the test on a wrong count, because the loop indexes cases by the size of outcomes.
  ASSERT_EQ(outcomes.size(), std::size(cases));
  for (qsizetype i = 0; i < outcomes.size(); ++i) EXPECT_EQ(outcomes[i], cases[i].outcome) << cases[i].why;

  const QList<Row> rows = dump(1);
  // Four rows to start with and four Added outcomes make eight; updates and the skipped blank add
  // no record.
  ASSERT_EQ(rows.size(), 8);
  // In record-number order, deleted row included. Fields are cut and padded in bytes, two to a
  // Hangul syllable: "순번" needs four, so the three-byte order keeps "순" and one blank. 일본 has a
  // blank order and lands in record 7, giving 007, although 중 already holds 007: orders need not
  // be unique.
  const QStringList expected = {
      QStringLiteral("001|한국      "),  QStringLiteral("010|미국      "), QStringLiteral("003|중국      "),
      QStringLiteral("004|일본      "),  QStringLiteral("순 |국적      "), QStringLiteral("007|중        "),
      QStringLiteral("007|일본      "),  QStringLiteral("123|캐나다    "),
  };
  for (qsizetype i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].seq + u'|' + rows[i].data, expected[i]) << i;
  EXPECT_TRUE(rows[3].deleted);
  // The caller gets the table back in SEQ order, as it was opened.
  EXPECT_EQ(table.order(), table.orderOf(u"SEQ"));

  // The same sheet again adds nothing.
  const QList<Outcome> again = importLookupRows(table, member(1), sheet);
  // The title line's 국적 and the re-added 일본 are live rows by now, so they are found and updated;
  // the blank value is skipped again.
  EXPECT_FALSE(again.contains(Outcome::Added));
  EXPECT_EQ(dump(1).size(), 8);
}

TEST_F(LookupTablesTest, BlankOrderTakesTheRecordNumberInTheTablesWidth) {
  // Tables 18 and 19 keep four-digit orders; 15 gets no colours.
  createTable(18, {{QStringLiteral("0001"), QStringLiteral("방문")}});
  createTable(15, {});
  dbf::Table consultation, states;
  open(18, consultation);
  open(15, states);
  // The new row becomes record 2, which is written as 0002 in this table's four-digit order.
  importLookupRows(consultation, member(18), {{QString(), QStringLiteral("전화")}});
  importLookupRows(states, member(15), {{QStringLiteral("1"), QStringLiteral("면접")}});
  EXPECT_EQ(liveRows(18), QStringList({QStringLiteral("0001|방문      "), QStringLiteral("0002|전화      ")}));
  const QList<Row> stateRows = dump(15);
  ASSERT_EQ(stateRows.size(), 1);
  EXPECT_EQ(stateRows[0].seq, QStringLiteral("001"));
  // An import writes no colours. The blank fields come out of dump as 0, so this is not a stored
  // black.
  EXPECT_EQ(stateRows[0].colors->background, 0u);
  EXPECT_EQ(stateRows[0].colors->text, 0u);
}

TEST_F(LookupTablesTest, AValueLongerThanTheFieldIsFoundAgain) {
  createTable(1, {});
  dbf::Table table;
  open(1, table);
  const QList<QStringList> rows = {{QStringLiteral("1"), QStringLiteral("대한민국대한민국")}};
  importLookupRows(table, member(1), rows);
  // The value has to be compared as the field would hold it. Sixteen bytes are cut to ten, 대한민국대,
  // and a search for the uncut text would miss that row and add a second one.
  EXPECT_EQ(importLookupRows(table, member(1), rows), QList<Outcome>({Outcome::Updated}));
  EXPECT_EQ(liveRows(1), QStringList(QStringLiteral("001|대한민국대")));
}

TEST_F(LookupTablesTest, ImportStopsAtAValueThatCannotBeStoredAndLeavesNoBlankRow) {
  createTable(1, {});
  dbf::Table table;
  open(1, table);
  const QList<QStringList> rows = {{QStringLiteral("1"), QStringLiteral("한국")},
                                   {QStringLiteral("2"), QStringLiteral("smile \U0001F600")},
                                   {QStringLiteral("3"), QStringLiteral("미국")}};
  // The emoji has no place in the table's character set. Rows before the failing one stay written,
  // rows after it are not reached, and the row begun for it must not remain as a live blank.
  EXPECT_EQ(failureOf([&] { importLookupRows(table, member(1), rows); }), Failure::Kind::InvalidArgument);
  EXPECT_EQ(liveRows(1), QStringList(QStringLiteral("001|한국      ")));
}

// An entry is refused blank or when another row holds it, whole; the
// cursor stays where it was.
TEST_F(LookupTablesTest, RefusesABlankEntryAndOneAnotherRowHolds) {
  createTable(1, {{QStringLiteral("001"), QStringLiteral("한국")},
                  {QStringLiteral("002"), QStringLiteral("미국")},
                  {QStringLiteral("003"), QStringLiteral("미국")},  // written before entries were checked
                  {QStringLiteral("004"), QStringLiteral("일본"), true}});
  const struct {
    const char* value;
    // The record being edited, which may keep its own value; 0 stands for a new entry, as no
    // record has that number.
    qint64 ownRecNo;
    bool refused;
  } cases[] = {
      {"", 0, true},        {"   ", 2, true},      {"한국", 0, true},   {" 한국 ", 0, true},
      {"한", 0, false},     {"한국인", 0, false},  {"한국", 1, false},  {"미국", 2, true},
      {"일본", 0, false},   {"캐나다", 0, false},
  };
  dbf::Table table;
  open(1, table);
  // A place other than the first record, so that a search which moves the cursor and fails to
  // return shows up below.
  table.go(2);
  for (const auto& c : cases) {
    const QString refusal = lookupEntryRefusal(table, member(1), QString::fromUtf8(c.value), c.ownRecNo);
    EXPECT_EQ(!refusal.isEmpty(), c.refused) << c.value << " " << c.ownRecNo;
    EXPECT_EQ(table.recNo(), 2);
    EXPECT_EQ(table.order(), table.orderOf(u"SEQ"));
  }
  // The message quotes the value without its blanks and names the table's subject.
  EXPECT_EQ(lookupEntryRefusal(table, member(1), QStringLiteral(" 한국"), 0),
            QStringLiteral("[한국] 은(는) 이미 등록되어 있는 국적 입니다.\r\r같은 내용은 두번 등록할 수 없습니다."));
}

// The caption row of the editors' export names the columns and is no
// entry; any other first row is an entry like the rest.
TEST(LookupSheetRows, TheExportsCaptionRowNamesTheColumns) {
  const QString order = kLookupOrderCaption, value = kLookupValueCaption;
  const QString seq = QStringLiteral("001"), korea = QStringLiteral("한국");
  const struct {
    const char* what;
    QList<QStringList> sheet;
    // Rows come out as order, then value, whichever way round the captions stood. A blank beside
    // the value caption still makes a caption row, but a different title beside the order caption
    // does not, and the row is then kept as an entry.
    QList<QStringList> rows;
  } cases[] = {
      {"export", {{order, value}, {seq, korea}}, {{seq, korea}}},
      {"columns swapped", {{value, order}, {korea, seq}}, {{seq, korea}}},
      {"value only", {{QString(), value}, {QString(), korea}}, {{QString(), korea}}},
      {"caption row only", {{order, value}}, {}},
      {"another title", {{QStringLiteral("번호"), QStringLiteral("국적")}, {seq, korea}},
       {{QStringLiteral("번호"), QStringLiteral("국적")}, {seq, korea}}},
      {"half a caption row", {{order, QStringLiteral("국적")}, {seq, korea}},
       {{order, QStringLiteral("국적")}, {seq, korea}}},
      {"no title", {{seq, korea}}, {{seq, korea}}},
  };
  for (const auto& c : cases) EXPECT_EQ(lookupSheetRows(c.sheet), c.rows) << c.what;
}

TEST_F(LookupTablesTest, RenumbersInValueOrderAndStaysOnItsRow) {
  const struct {
    int number;
    QStringList expected;  // in record-number order
  } cases[] = {
      {1, {QStringLiteral("003|캐나다    "), QStringLiteral("001|가나      "), QStringLiteral("002|미국      ")}},
      {19, {QStringLiteral("0003|캐나다    "), QStringLiteral("0001|가나      "), QStringLiteral("0002|미국      ")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // All rows start with the same order, 999 or 9999, so the result can come only from the
    // values.
    const QString seq = QString(member(c.number).seqWidth, u'9');
    createTable(c.number, {{seq, QStringLiteral("캐나다")},
                           {seq, QStringLiteral("삭제됨"), true},
                           {seq, QStringLiteral("가나")},
                           {seq, QStringLiteral("미국")}});
    dbf::Table table;
    open(c.number, table);
    // Record 3 is 가나, first by value. Renumbering moves it in SEQ order, yet the cursor must still
    // be on it afterwards.
    table.go(3);
    renumberLookupTable(table, member(c.number));
    EXPECT_EQ(table.recNo(), 3);
    EXPECT_EQ(table.order(), table.orderOf(u"SEQ"));
    EXPECT_EQ(liveRows(c.number), c.expected);
    // Index 1 is record 2, 삭제됨. It also takes no number: 미국 gets 2 and 캐나다 3, with no gap left for
    // it.
    EXPECT_EQ(dump(c.number)[1].seq, seq) << "a deleted row keeps its order";
  }
}

TEST_F(LookupTablesTest, ColoursRoundTripAsWindowsColourValues) {
  createTable(16, {{QStringLiteral("001"), QStringLiteral("대기")}});
  dbf::Table table;
  open(16, table);
  // Pure blue on pale orange, and the largest value the dialog gives.
  for (const LookupColors colors : {LookupColors{0x0080C0FF, 0x00FF0000}, LookupColors{0x00FFFFFF, 0}}) {
    // Writes to the current record, the table's single row, so the second pass overwrites the
    // first. 0x0080C0FF reads as blue 80, green C0, red FF.
    writeLookupRow(table, QStringLiteral("001"), QStringLiteral("대기"), colors);
    EXPECT_EQ(readLookupColors(table).background, colors.background);
    EXPECT_EQ(readLookupColors(table).text, colors.text);
    const QList<Row> rows = dump(16);
    EXPECT_EQ(rows[0].colors->background, colors.background);
    EXPECT_EQ(rows[0].colors->text, colors.text);
  }
}

TEST_F(LookupTablesTest, AWriteThatCannotLockItsRowStopsAndWritesNothing) {
  createTable(1, {{QStringLiteral("001"), QStringLiteral("한국")}});
  dbf::Table holder, table;
  open(1, holder);
  open(1, table);
  // Two openings of one file compete for the record lock even within one process, so holder can
  // play the other user.
  holder.lockRecord();
  // The lock timeout is shared by the whole process, so it is kept here and put back below; the
  // short one spares the test the full wait twice.
  const auto timeout = dbf::Environment::lockTimeout();
  dbf::Environment::setLockTimeout(std::chrono::milliseconds(50));
  EXPECT_EQ(failureOf([&] { writeLookupRow(table, QStringLiteral("009"), QStringLiteral("미국")); }), Failure::Kind::Busy);
  EXPECT_EQ(failureOf([&] { renumberLookupTable(table, member(1)); }), Failure::Kind::Busy);
  dbf::Environment::setLockTimeout(timeout);
  holder.unlockRecord();
  // Neither the order 009 nor the value 미국 got through, so the lock is taken before a field is
  // changed in the file.
  EXPECT_EQ(liveRows(1), QStringList(QStringLiteral("001|한국      ")));
}

TEST(LookupTableMembers, DifferencesAsData) {
  ASSERT_EQ(lookupTableMembers().size(), 17);
  // Table numbers have gaps, and a number without a table gives null. The fixture's member()
  // dereferences the result unchecked, so tests may pass it existing numbers only.
  EXPECT_EQ(lookupTableMember(4), nullptr);
  EXPECT_EQ(lookupTableMember(11), nullptr);
  const LookupTableMember& nationality = *lookupTableMember(1);
  EXPECT_EQ(nationality.caption(), QStringLiteral(" 테이블:국적"));
  EXPECT_EQ(nationality.editorKey(), QStringLiteral("ILTable01"));
  EXPECT_EQ(nationality.pickerKey(), QStringLiteral("ILItem01"));
  EXPECT_EQ(lookupTableMember(18)->pickerKey(), QStringLiteral("IKItem18"));
  EXPECT_EQ(lookupTableMember(13)->newCaption(), QStringLiteral("신규[F2]"));
  EXPECT_FALSE(lookupTableMember(18)->editorCommits());
  // Typed orders are trimmed, cut to the table's width and filled with zeros on the left. An empty
  // one becomes 000 here; taking the record number instead is the import's own rule.
  const struct {
    int number;
    const char16_t* typed;
    const char16_t* stored;
  } seqs[] = {{1, u" 7 ", u"007"}, {1, u"12345", u"123"}, {1, u"", u"000"}, {19, u"7", u"0007"}};
  for (const auto& s : seqs)
    EXPECT_EQ(lookupSeqText(*lookupTableMember(s.number), QStringView(s.typed)), QStringView(s.stored));
}

}  // namespace
