/*
 * Checks the list functions directly on a table file, without a dialog: looking up a list by its
 * code, searching, inserting, deleting and importing sheet rows. A list is one or two columns of a
 * shared table, so one row holds an entry of many lists at once. Inserting or deleting therefore
 * moves values within the list's own columns and must leave the other columns alone. To show this,
 * the tests fill two columns with numbered values, change one and compare both. The functions work
 * through an open cursor, and a shift leaves it on the entry concerned.
 */
#include "foundation/lookup_lists/lookup_lists.h"

#include "tests/support/catalogue_fixture.h"
#include "platform/dbf/environment.h"
#include "foundation/lookup_lists/lookup_list_layout.h"
#include "foundation/excel/export_rows.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/sheet_writer.h"

#include <chrono>

namespace {

// SLWITH.DBF with rows whose SLM04 holds "A1", "A2" ... and whose SLM26
// holds "B1", "B2" ..., attached as the dialogs attach it.
class LookupListsTest : public CatalogueTest {
 protected:
  // The table name is set before attaching, because xAttachTable is given only the folder and the
  // cursor.
  void SetUp() override {
    CatalogueTest::SetUp();
    dbf::Table::create(dataPath(QStringLiteral("SLWITH.DBF")), lookupListLayout().fields);
    m_table.setTableName(QStringLiteral("SLWITH.DBF"));
    xAttachTable(dataFolder(), m_table, true, false);
  }

  // The lock timeout is a static setting, not part of a cursor, so a test that shortens it would
  // affect later ones. Resetting it here also covers a test that stops early on a failed
  // assertion.
  void TearDown() override {
    dbf::Environment::setLockTimeout(std::chrono::seconds(60));
    CatalogueTest::TearDown();
  }

  // Adds rows at the end and starts the numbering at 1 on each call, so a second call repeats A1
  // and B1 further down. Columns other than SLM04 and SLM26 stay blank in these rows.
  void fill(int rows) {
    m_table.setFastMode(true);
    for (int n = 1; n <= rows; ++n) {
      m_table.append();
      m_table.setText(u"SLM04", QStringLiteral("A%1").arg(n));
      m_table.setText(u"SLM26", QStringLiteral("B%1").arg(n));
      m_table.commit();
    }
    m_table.setFastMode(false);
  }

  // Moves the shared cursor and leaves it on the last record, so a test that reads a certain row
  // afterwards has to call go() first.
  QStringList column(const QString& field) {
    QStringList values;
    for (qint64 n = 1; n <= m_table.recordCount(); ++n) {
      m_table.go(n);
      values.append(m_table.text(field).trimmed());
    }
    return values;
  }

  // Both ends are included: entries("A", 4, 6) gives A4, A5, A6.
  static QStringList entries(const QString& prefix, int from, int to) {
    QStringList values;
    for (int n = from; n <= to; ++n) values.append(prefix + QString::number(n));
    return values;
  }

  dbf::Table m_table;
};

TEST_F(LookupListsTest, ListsOfCodesWithCaptionsAndTheTwoColumnCashList) {
  // The code SLB021 is not a column itself but stands for two, SLB0211 and SLB0212, while SLM04 is
  // both the code and its single column.
  const LookupList cash = lookupListOf(QStringLiteral("SLB021"));
  EXPECT_EQ(cash.fields(), (QStringList{QStringLiteral("SLB0211"), QStringLiteral("SLB0212")}));
  EXPECT_EQ(cash.caption, u" 금전적요");
  const LookupList category = lookupListOf(QStringLiteral("SLM04"));
  EXPECT_EQ(category.fields(), QStringList{QStringLiteral("SLM04")});
  EXPECT_EQ(category.caption, u" 분류");
  EXPECT_EQ(lookupListOf(QStringLiteral("SLMS04")).caption, u" 테이블");
  // The number is right-aligned in four places, so 12 gets two leading spaces.
  EXPECT_EQ(lookupSeq(12), u"  12");

  m_table.append();
  m_table.setText(u"SLB0211", QStringLiteral(" 식대 "));
  m_table.setText(u"SLB0212", QStringLiteral("지출"));
  m_table.commit();
  // Reads the row the cursor stands on, here the one just appended. The spaces stored around 식대
  // are taken off in the choice.
  const LookupChoice choice = lookupChoiceAt(m_table, cash);
  EXPECT_EQ(choice.value, u"식대");
  EXPECT_EQ(choice.kind, u"지출");
  EXPECT_EQ(lookupChoiceAt(m_table, category).value, u"");  // a blank entry is a choice like any other
}

TEST_F(LookupListsTest, SearchByTextPrefixAndEntryNumber) {
  const QStringList values = {QStringLiteral("XAB"), QStringLiteral("ABC"), QStringLiteral("abc"),
                              QStringLiteral("AB C"), QStringLiteral("/x")};
  // The rows become entries 1 to 5 in this order, and the expected numbers below refer to them.
  for (const QString& value : values) {
    m_table.append();
    m_table.setText(u"SLM04", value);
    m_table.commit();
  }
  // A text search includes the start entry and respects case: "AB" from 3 passes over abc and
  // finds 4. No match gives 6, one past the last entry. Spaces around the text are dropped, those
  // inside count. A slash with a number ignores the start, so "/ 2" from 3 gives 2, and "/99"
  // stops at the last entry, 5. A slash without a number, like an empty text, stays at the start,
  // even though entry 5 holds "/x".
  const struct {
    const char* text;
    qint64 start;
    bool prefixOnly;
    qint64 expected;
  } cases[] = {
      {"AB", 1, false, 1},  {"AB", 1, true, 2},  {"AB", 2, false, 2},  {"AB", 3, false, 4}, {"ab", 1, false, 3},
      {"B C", 1, false, 4}, {"ZZ", 1, false, 6}, {" AB ", 1, true, 2}, {"/4", 1, false, 4}, {"/ 2", 3, false, 2},
      {"/99", 1, false, 5}, {"/x", 1, false, 1}, {"/", 1, false, 1},   {"/", 3, false, 3},  {"", 2, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(searchLookupList(m_table, QStringLiteral("SLM04"), QString::fromUtf8(c.text), c.start, c.prefixOnly),
              c.expected);
  }
}

TEST_F(LookupListsTest, InsertAndDeleteShiftOnlyTheirList) {
  fill(10);
  // The blank goes below entry 3, so it is row 4 and the cursor stands on it. A4 to A10 move down
  // one, which needs an eleventh row, and that row is blank in SLM26.
  ASSERT_EQ(insertLookupEntry(m_table, {QStringLiteral("SLM04")}, 3), LookupShift::Done);
  EXPECT_EQ(m_table.recNo(), 4);
  EXPECT_EQ(column(QStringLiteral("SLM04")), entries("A", 1, 3) + QStringList{QString()} + entries("A", 4, 10));
  EXPECT_EQ(column(QStringLiteral("SLM26")), entries("B", 1, 10) + QStringList{QString()});

  // B4 to B10 move up one over B3. Nine values are left in eleven rows, so the last two are blank.
  ASSERT_EQ(deleteLookupEntry(m_table, {QStringLiteral("SLM26")}, 3), LookupShift::Done);
  EXPECT_EQ(m_table.recNo(), 3);
  EXPECT_EQ(column(QStringLiteral("SLM26")),
            entries("B", 1, 2) + entries("B", 4, 10) + QStringList({QString(), QString()}));
  EXPECT_EQ(m_table.recordCount(), 11);  // no row is ever removed

  // Both fields of a two-column list move together.
  const QStringList two = {QStringLiteral("SLM04"), QStringLiteral("SLM26")};
  ASSERT_EQ(deleteLookupEntry(m_table, two, 1), LookupShift::Done);
  m_table.go(1);
  EXPECT_EQ(m_table.text(u"SLM04").trimmed(), u"A2");
  EXPECT_EQ(m_table.text(u"SLM26").trimmed(), u"B2");
}

TEST_F(LookupListsTest, ShiftsStopAtTheColumnSize) {
  // One slot is left free: the first insert fills the table to exactly its limit and the second is
  // refused without adding a row.
  fill(static_cast<int>(kLookupColumnSlots) - 1);
  EXPECT_EQ(insertLookupEntry(m_table, {QStringLiteral("SLM04")}, 1), LookupShift::Done);
  EXPECT_EQ(insertLookupEntry(m_table, {QStringLiteral("SLM04")}, 1), LookupShift::TooLarge);
  EXPECT_EQ(m_table.recordCount(), kLookupColumnSlots);
  // At exactly the limit a delete still works. The row added by fill(1) puts the table one over,
  // and then a delete is refused as well.
  EXPECT_EQ(deleteLookupEntry(m_table, {QStringLiteral("SLM04")}, 1), LookupShift::Done);
  fill(1);
  EXPECT_EQ(deleteLookupEntry(m_table, {QStringLiteral("SLM04")}, 1), LookupShift::TooLarge);
  // The insert below entry 1 put a blank in row 2, and the accepted delete moved it up to row 1.
  // Had the refused delete run too, A2 would stand here.
  m_table.go(1);
  EXPECT_EQ(m_table.text(u"SLM04").trimmed(), u"");  // the refused delete changed nothing
}

// The shift holds the whole table: while another cursor (another PC) holds
// a row, it waits and then gives up without touching anything; an edit the
// other cursor saved before is carried along with its list.
TEST_F(LookupListsTest, ShiftWaitsForAnotherHolderAndKeepsItsEdit) {
  fill(5);
  dbf::Table other;
  other.setTableName(QStringLiteral("SLWITH.DBF"));
  xAttachTable(dataFolder(), other, true, false);
  other.go(4);
  // The other cursor now holds row 4 with a changed text that is not yet written, so both shifts
  // below have to fail as Busy.
  other.lockRecord();
  other.setText(u"SLM04", QStringLiteral("다른PC"));
  // Keeps the two expected refusals short; TearDown puts the long timeout back.
  dbf::Environment::setLockTimeout(std::chrono::milliseconds(100));
  EXPECT_EQ(failureOf([&] { insertLookupEntry(m_table, {QStringLiteral("SLM04")}, 1); }), Failure::Kind::Busy);
  EXPECT_EQ(failureOf([&] { deleteLookupEntry(m_table, {QStringLiteral("SLM04")}, 1); }), Failure::Kind::Busy);
  // The insert would need a sixth row, so a count of 5 shows that it gave up before appending one.
  // Row 4 still reads A4 because the other cursor has not written its text.
  EXPECT_EQ(m_table.recordCount(), 5);
  EXPECT_EQ(column(QStringLiteral("SLM04")), entries("A", 1, 5));

  other.unlockRecord();  // writes the edit
  // The blank takes row 2, and the text saved in row 4 moves to row 5 with its list. A shift
  // working from values read earlier would bring A4 back.
  ASSERT_EQ(insertLookupEntry(m_table, {QStringLiteral("SLM04")}, 1), LookupShift::Done);
  EXPECT_EQ(column(QStringLiteral("SLM04")),
            (QStringList{QStringLiteral("A1"), QString(), QStringLiteral("A2"), QStringLiteral("A3"),
                         QStringLiteral("다른PC"), QStringLiteral("A5")}));
  // While the shift held the table, the other cursor could not write; now it can.
  other.go(2);
  // A lock left over from the insert would stop the other cursor here.
  other.lockRecord();
  other.unlockRecord();
}

TEST_F(LookupListsTest, ImportWritesExactlyTheSheetRows) {
  fill(10);
  // Old values in all ten rows make it visible which rows the import writes and which it leaves.
  for (int n = 1; n <= 10; ++n) {
    m_table.go(n);
    m_table.setText(u"SLB0211", QStringLiteral("old%1").arg(n));
    m_table.commit();
  }
  const QStringList two = {QStringLiteral("SLB0211"), QStringLiteral("SLB0212")};
  QList<QStringList> sheet;
  for (int n = 1; n <= 5; ++n) sheet.append({QStringLiteral("적요%1").arg(n), QStringLiteral("수입")});
  // The third sheet row has only one cell. Its missing second cell has to end up blank, without
  // taking 수입 from a neighbouring row.
  sheet[2] = {QStringLiteral("한 칸만")};
  QList<qint64> steps;
  // The callback receives the running row number, counted from 1, once per sheet row.
  const LookupImport result = importLookupEntries(m_table, two, sheet, [&](qint64 n) { steps.append(n); });
  EXPECT_EQ(result.written, 5);
  EXPECT_EQ(result.skipped, 0);
  EXPECT_EQ(steps, (QList<qint64>{1, 2, 3, 4, 5}));
  EXPECT_EQ(m_table.recordCount(), 10);
  // Five sheet rows replace entries 1 to 5, and old6 to old10 stay, since a shorter sheet does not
  // cut the list.
  EXPECT_EQ(column(QStringLiteral("SLB0211")),
            QStringList({QStringLiteral("적요1"), QStringLiteral("적요2"), QStringLiteral("한 칸만"),
                         QStringLiteral("적요4"), QStringLiteral("적요5")}) +
                entries("old", 6, 10));
  EXPECT_EQ(column(QStringLiteral("SLB0212")).mid(0, 4),
            (QStringList{QStringLiteral("수입"), QStringLiteral("수입"), QString(), QStringLiteral("수입")}));
  EXPECT_EQ(column(QStringLiteral("SLM04")), entries("A", 1, 10));
}

// A list's own export comes back unchanged: its caption row is no entry.
TEST_F(LookupListsTest, ImportOfTheListsOwnExportChangesNothing) {
  fill(3);
  const QStringList fields = {QStringLiteral("SLM04"), QStringLiteral("SLM26")};
  const QString path = root() + QStringLiteral("/list.xlsx");
  sheet::writeXlsx(path, tableExportRows(m_table, lookupListExportFields(fields), {0, 1}, {}, {}).rows);
  // Takes out the caption row that the export puts on top. Were it kept, four rows would be
  // written and A1 would slide down to entry 2.
  const QList<QStringList> sheet = lookupListSheetRows(sheet::readFirstSheet(path), fields);
  EXPECT_EQ(importLookupEntries(m_table, fields, sheet).written, 3);
  EXPECT_EQ(column(QStringLiteral("SLM04")), entries("A", 1, 3));
  EXPECT_EQ(column(QStringLiteral("SLM26")), entries("B", 1, 3));
}

TEST_F(LookupListsTest, ImportGrowsTheTableAndReportsItsCap) {
  fill(10);
  QList<QStringList> sheet;
  // Two rows more than the cap. They are counted as skipped, and the last row written holds the
  // entry numbered with the cap, so the cut falls at the end of the sheet.
  for (int n = 1; n <= kLookupImportCap + 2; ++n) sheet.append({QStringLiteral("E%1").arg(n)});
  const LookupImport result = importLookupEntries(m_table, {QStringLiteral("SLM26")}, sheet);
  EXPECT_EQ(result.written, kLookupImportCap);
  EXPECT_EQ(result.skipped, 2);
  EXPECT_EQ(m_table.recordCount(), kLookupImportCap);
  m_table.go(kLookupImportCap);
  EXPECT_EQ(m_table.text(u"SLM26").trimmed(), QStringLiteral("E%1").arg(kLookupImportCap));
  // Row 11 is the first one the import had to append, as fill made ten.
  m_table.go(11);
  EXPECT_EQ(m_table.text(u"SLM04").trimmed(), u"");  // the appended rows are blank in every other list
}

TEST_F(LookupListsTest, ImportRefusesAWholeSheetWithAnUnstorableCell) {
  fill(3);
  // The bad cell comes last on purpose: an import that checked each row only while writing it
  // would already have stored 가 and 나 over A1 and A2.
  const QList<QStringList> sheet = {{QStringLiteral("가")}, {QStringLiteral("나")}, {QStringLiteral("😀")}};
  try {
    importLookupEntries(m_table, {QStringLiteral("SLM04")}, sheet);
    // Reached only when the import does not throw, which would otherwise let the test pass
    // unnoticed.
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::InvalidArgument);
    EXPECT_TRUE(failure.text().contains(u"3번째 줄")) << failure.text().toStdString();
  }
  EXPECT_EQ(column(QStringLiteral("SLM04")), entries("A", 1, 3));
}

}  // namespace
