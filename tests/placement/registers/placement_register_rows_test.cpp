// The placement register's rules over a real ILS.DBF: the quick find as
// one scan under the filter in force, the state filter and its count.
#include "placement/registers/placement_register_rows.h"

#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"
#include "office/agency/shell_table_layouts.h"
#include "tests/placement/ledger/ledger_fixture.h"
#include "foundation/routines/text_routines.h"

namespace {

const QString kInterview = xPadRight(QStringLiteral("면접"), 18);

class PlacementRegisterRowsTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    registerShellTables();
    const auto add = [](const char* number, const char* slm55, const char* slm68, const char* state) {
      addRow("ILS.DBF", {{"ILS01", QString::fromUtf8(number)},
                         {"SLM55", QString::fromUtf8(slm55)},
                         {"SLM68", QString::fromUtf8(slm68)},
                         {"ILS48", QString::fromUtf8(state)}});
    };
    add("         1", "KIMTRADING,021234567,01011112222", "홍길동", "면접");
    add("         2", "한국상사,025550000,", "kim", "취업");
    add("       123", "KIMTRADING,,", ",이순신", "면접");
    add("      1234", "대한,,", ",Park Mina", "면접");
    add("         5", "KIMTRADING,,", "", "면접");
    deleteRow(5);  // deleted rows are never found
    xOpenILS(dataFolder(), placements, false, false);
    selectTag(placements, QStringLiteral("ILS01"));
  }

  static void deleteRow(qint64 recNo) {
    dbf::Table table;
    table.setTableName(dataPath("ILS.DBF"));
    table.open();
    table.go(recNo);
    table.deleteRecord();
  }

  dbf::Table placements;
};

TEST_F(PlacementRegisterRowsTest, QuickFindScansFromTheStartRow) {
  struct Case {
    const char* typed;
    qint64 from;  // record number the cursor stands on
    bool next;    // from the row after it, else from the first row
    QString filter;
    qint64 found;  // 0: not found, the cursor stays on from
  };
  const QString interview = placementStateFilter(kInterview);
  const Case cases[] = {
      {"kim", 4, false, {}, 1},           // lower-case text in capitals against SLM55
      {"kim", 1, true, {}, 2},            // after the start row; "kim" as typed in the names
      {"kim", 2, true, {}, 3},            // past the deleted row 5
      {"kim", 3, true, {}, 0},            // none after it: the cursor stays
      {"kim", 1, true, interview, 3},     // the filter in force holds: row 2 is not a "면접"
      {"010-1111", 4, false, {}, 1},      // "-" left out, as the keys leave it out
      {"이순신", 1, false, {}, 3},
      {"park mina", 1, false, {}, 4},     // a candidate's name in any case, as the seeker register finds it
      {"PARK", 1, false, {}, 4},
      {"/123", 1, false, {}, 3},          // the number right-aligned: not "      1234"
      {"/1", 4, false, {}, 1},
      {"없는이름", 2, false, {}, 0},
      {"   ", 2, true, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    placements.setFilter(c.filter);
    placements.go(c.from);
    EXPECT_EQ(findPlacement(placements, QString::fromUtf8(c.typed), c.next), c.found > 0);
    EXPECT_EQ(placements.recNo(), c.found > 0 ? c.found : c.from);
    EXPECT_EQ(placements.filter(), c.filter);
  }
}

TEST_F(PlacementRegisterRowsTest, StateFilterNarrowsTheEngineCount) {
  struct Case {
    QString listText;
    qint64 count;
  };
  const Case cases[] = {
      {kInterview, 3},                                     // the live rows of the state
      {xPadRight(QStringLiteral("취업"), 18), 1},
      {xSpaces(18), 4},                                    // a blank first item: every live row
      {QStringLiteral("a\"b'c"), 0},                       // a lookup text with both quotes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listText.toStdString());
    placements.setFilter(placementStateFilter(c.listText));
    EXPECT_EQ(placements.visibleCount(), c.count);
  }
  EXPECT_EQ(placementCountText(4), QStringLiteral("4명"));
  EXPECT_EQ(placementCountText(0), QStringLiteral("0명"));
  EXPECT_EQ(placementCountText(123456), QStringLiteral("123,456명"));
}

TEST_F(PlacementRegisterRowsTest, StatesAreTheLookupRowsInTheirOrder) {
  dbf::Table::create(dataPath("ILTABLE16.DBF"), findTableLayout(u"ILTABLE16.DBF")->fields);
  addRow("ILTABLE16.DBF", {{"SEQ", QStringLiteral("  2")}, {"DATA", QStringLiteral("취업")}});
  addRow("ILTABLE16.DBF", {{"SEQ", QStringLiteral("  1")}, {"DATA", QStringLiteral("면접")}});
  EXPECT_EQ(readPlacementStates(dataFolder()), (QStringList{kInterview, xPadRight(QStringLiteral("취업"), 18)}));
}

}  // namespace
