// The search of the quick search dialogs over real ledger tables: what the
// user types, with which search key, gives exactly which filter and which row.
#include "placement/search/quick_search.h"

#include "office/agency/job_agency_openers.h"
#include "office/agency/shell_table_layouts.h"
#include "tests/support/failure_kind.h"
#include "tests/placement/ledger/ledger_fixture.h"
#include "placement/search/quick_search_colours.h"
#include "placement/search/quick_search_settings.h"

namespace {

// Checks the quick search from typed text to dataset filter and chosen row. The fixture seeds
// three ledger tables with rows picked to give each search a known answer, so an added row can
// change the expected counts. The first test runs a table of cases, opening a fresh dataset for
// each, and compares both the filter left on it and the outcome. The others cover messages and the
// stored query across searches on one object, the settings a dialog reads back, and the status
// colours.
class QuickSearchTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    seeker("         1", "KIM", "KIM0212345678", "KIM@MAIL.COM", "SEOUL");
    seeker("         2", "LEE", "LEE01099998888", "LEE@X-Y.COM", "BUSAN");
    // The name holds a double quote and SLM55 both kinds of quote, so the literal in the filter
    // has to switch from " to ' and then to [ ]. BUSAN2 contains LEE's BUSAN, which makes that
    // address search find two rows.
    seeker("         7", "O\"NEIL", "O\"NEIL'S", "ON@MAIL.COM", "BUSAN2");
    seeker("1234567890", "PARK", "PARK", "PARK@MAIL.COM", "DAEGU");
    // Deleted, yet sharing SEOUL with KIM: were deleted rows counted, the SEOUL search would give
    // two rows instead of code 1, and /3 would find a row.
    seeker("         3", "CHOI", "CHOI", "CHOI@MAIL.COM", "SEOUL", true);
    addRow("ILY.DBF", {{"ILY01", QStringLiteral("         4")},
                       {"ILY03", QStringLiteral("ACME")},
                       {"SLM55", QStringLiteral("ACME0311112222")},
                       {"SLM66", QStringLiteral("INCHEON")}});
    // Placement 1 matches HONG by employer, 2 by placement worker; 1 lies
    // outside the host's filter used below.
    addRow("ILS.DBF", {{"ILS01", QStringLiteral("         1")},
                       {"ILS11", QStringLiteral("         4")},
                       {"ILS12", QStringLiteral("HONG")},
                       {"SLM55", QStringLiteral("HONG")},
                       {"ILS51", QStringLiteral("X")}});
    addRow("ILS.DBF", {{"ILS01", QStringLiteral("         2")},
                       {"ILS11", QStringLiteral("         5")},
                       {"ILS12", QStringLiteral("ZETA")},
                       {"SLM68", QStringLiteral("HONG")},
                       {"ILS51", QStringLiteral("Y")}});
  }

  // The code must come padded to ten characters, since it is stored as given and the host filters
  // below compare it blanks included.
  static void seeker(const char* code, const char* name, const char* key1, const char* key2, const char* key3,
                     bool deleted = false) {
    addRow("ILM.DBF",
           {{"ILM01", QString::fromLatin1(code)},
            {"ILM03", QString::fromLatin1(name)},
            {"SLM55", QString::fromLatin1(key1)},
            {"SLM57", QString::fromLatin1(key2)},
            {"SLM66", QString::fromLatin1(key3)}},
           deleted);
  }
};

struct SearchCase {
  const QuickSearchLedger& ledger;
  int button;
  const char* typed;
  HostFilter host;
  bool continueSearch;
  const char* filter;  // the dataset's filter after the search
  const char* found;   // "code" of the row chosen, "many N", "none" or the message of a missing code
};

// Reduces a result to one string to compare with found. For Chosen it reads the table at its
// current row, so it relies on search() leaving the cursor on the chosen row and must run before
// anything moves it.
QString outcomeOf(const QuickSearchResult& result, const dbf::Table& table, const QuickSearchLedger& ledger) {
  switch (result.outcome) {
    case QuickSearchOutcome::Chosen:
      return table.text(ledger.codeTag).trimmed();
    case QuickSearchOutcome::Many:
      return QStringLiteral("many %1").arg(result.count);
    case QuickSearchOutcome::None:
      return QStringLiteral("none");
    case QuickSearchOutcome::NoCode:
      return result.message;
  }
  return {};
}

// Spaces are dropped and letters capitalised before the text enters the filter. For job seekers
// key 0 also drops hyphens, while key 1 keeps them: 010-9999 8888 becomes 01099998888, but lee@x-y
// .com becomes LEE@X-Y.COM. A leading slash on key 0 looks up a code and adds no text filter; on
// key 1 it is ordinary text. A blank text leaves just the host's filter.
TEST_F(QuickSearchTest, TypedTextGivesExactlyThisFilterAndRow) {
  const HostFilter none;
  const HostFilter leeOnly{1, QStringLiteral("ILM01 = \"         2\"")};
  const HostFilter kimOnly{1, QStringLiteral("ILM01 = \"         1\"")};
  // Same condition as leeOnly with the switch at 0: a blank search then gives all four live
  // seekers instead of LEE alone.
  const HostFilter notInForce{0, QStringLiteral("ILM01 = \"         2\"")};
  const HostFilter workerX{1, QStringLiteral("ILS51 = \"Y\"")};
  // The continue step moves to another key only when the first finds nothing: seoul goes on from
  // SLM55 to SLM66, while 0311-1122 already matches in SLM55 and keeps the plain filter. /5 fails
  // for placements because the lookup goes by ILS01, which holds 1 and 2, although placement 2 has
  // 5 in ILS11.
  const SearchCase cases[] = {
      {jobSeekerSearch(), 0, "kim", none, false, "\"KIM\" $ SLM55", "1"},
      {jobSeekerSearch(), 0, " 010-9999 8888 ", none, false, "\"01099998888\" $ SLM55", "2"},
      {jobSeekerSearch(), 1, "lee@x-y .com", none, false, "\"LEE@X-Y.COM\" $ SLM57", "2"},
      {jobSeekerSearch(), 2, "busan", none, false, "\"BUSAN\" $ SLM66", "many 2"},
      {jobSeekerSearch(), 0, "o\"neil", none, false, "'O\"NEIL' $ SLM55", "7"},
      {jobSeekerSearch(), 0, "o\"neil's", none, false, "[O\"NEIL'S] $ SLM55", "7"},
      {jobSeekerSearch(), 0, "\" .or. .t. .or. \"", none, false, "'\".OR..T..OR.\"' $ SLM55", "none"},
      {jobSeekerSearch(), 0, "kim", leeOnly, false, "\"KIM\" $ SLM55 .and. ( ILM01 = \"         2\" ) ", "none"},
      {jobSeekerSearch(), 0, "seoul", none, false, "\"SEOUL\" $ SLM55", "none"},
      {jobSeekerSearch(), 0, "seoul", none, true, "( \"SEOUL\" $ SLM66 )", "1"},
      {jobSeekerSearch(), 0, "mail", kimOnly, true, "( \"MAIL\" $ SLM57 ) .and. ( ILM01 = \"         1\" ) ", "1"},
      {jobSeekerSearch(), 0, "/7", none, false, "", "7"},
      {jobSeekerSearch(), 0, " / 7", leeOnly, false, "ILM01 = \"         2\"",
       "관리번호가 없습니다. 찾을 자료를 다시 입력하세요"},
      {jobSeekerSearch(), 0, "/12345678901", none, false, "", "1234567890"},
      {jobSeekerSearch(), 0, "/3", none, false, "", "관리번호가 없습니다. 찾을 자료를 다시 입력하세요"},
      {jobSeekerSearch(), 1, "/7", none, false, "\"/7\" $ SLM57", "none"},
      {jobSeekerSearch(), 0, "   ", none, false, "", "many 4"},
      {jobSeekerSearch(), 0, "", leeOnly, false, "ILM01 = \"         2\"", "2"},
      {jobSeekerSearch(), 0, "", notInForce, false, "", "many 4"},
      {jobOfferSearch(), 0, "0311-1122", none, true, "\"03111122\" $ SLM55", "4"},
      {jobOfferSearch(), 0, "incheon", none, true, "( \"INCHEON\" $ SLM66 )", "4"},
      {jobOfferSearch(), 1, "inch", none, false, "\"INCH\" $ SLM66", "4"},
      {jobOfferSearch(), 0, "/9", none, false, "", "관리번호가 없습니다. 찾을 자료를 다시 입력하세요"},
      {placementSearch(), 0, "hong", none, false, "( ( \"HONG\" $ SLM55 ) .or. ( \"HONG\" $ SLM68 ) )", "many 2"},
      // The host's filter holds for both search fields, not only the second.
      {placementSearch(), 0, "hong", workerX, false,
       "( ( \"HONG\" $ SLM55 ) .or. ( \"HONG\" $ SLM68 ) ) .and. ( ILS51 = \"Y\" ) ", "2"},
      {placementSearch(), 0, "/5", none, false, "", "상담번호가 없습니다. 찾을 자료를 다시 입력하세요"},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.ledger.dialogKey.toStdString() + " button " + std::to_string(c.button) + " typed [" + c.typed + "]");
    dbf::Table dataset;
    c.ledger.open(dataFolder(), dataset, false, false);
    QuickSearch search(c.ledger, dataset);
    const QuickSearchResult result =
        search.search(QString::fromUtf8(c.typed), c.button, false, c.continueSearch, c.host);
    EXPECT_EQ(dataset.filter(), QString::fromUtf8(c.filter));
    EXPECT_EQ(outcomeOf(result, dataset, c.ledger), QString::fromUtf8(c.found));
  }
}

// One search object runs the same text twice. MAIL is in no SLM55, so the plain search finds
// nothing; the continue step finds it in SLM57 of KIM, O"NEIL and PARK. That makes three, as CHOI
// is deleted and LEE's address lacks it.
TEST_F(QuickSearchTest, MessagesOrderAndStoredQuery) {
  dbf::Table dataset;
  xOpenILM(dataFolder(), dataset, false, false);
  QuickSearch search(jobSeekerSearch(), dataset);
  search.setStoredQuery(QStringLiteral("_"));

  QuickSearchResult result = search.search(QStringLiteral("mail"), 0, true, false, {});
  EXPECT_EQ(result.message, QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
  EXPECT_EQ(search.storedQuery(), QStringLiteral("_"));  // only a continue step stores its query
  EXPECT_EQ(dataset.orderTagName(), QStringLiteral("ILM03"));

  result = search.search(QStringLiteral("mail"), 0, true, true, {});
  EXPECT_EQ(result.message, QStringLiteral("해당자료가 3개 존재합니다."));
  EXPECT_EQ(search.storedQuery(), QStringLiteral("( \"MAIL\" $ SLM57 )"));
  EXPECT_EQ(dataset.text(u"ILM03").trimmed(), QStringLiteral("KIM"));  // first in name order

  // A text no literal can hold is refused by the engine's quoting, not pasted.
  EXPECT_EQ(failureOf([&] { search.search(QStringLiteral("a\"b'c[d]"), 0, false, false, {}); }),
            Failure::Kind::InvalidArgument);
}

TEST_F(QuickSearchTest, SettingsKeepWhatTheDialogLeft) {
  QuickSearchState first = readQuickSearchState(jobSeekerSearch());
  EXPECT_EQ(first.button, 0);
  EXPECT_TRUE(first.nameOrder);
  EXPECT_FALSE(first.continueSearch);
  EXPECT_EQ(first.searchText, QStringLiteral("_"));  // the first showing on a PC
  EXPECT_FALSE(first.restoresPosition());
  EXPECT_TRUE(first.restoredQuery().isEmpty());

  QuickSearchState left{
      2, false, true, 3, QStringLiteral("( \"x\" $ SLM57 )"), QStringLiteral("0"), QStringLiteral("kim"), 5};
  writeQuickSearchState(jobSeekerSearch(), left);
  const QuickSearchState again = readQuickSearchState(jobSeekerSearch());
  EXPECT_EQ(again.button, 2);
  EXPECT_FALSE(again.nameOrder);
  EXPECT_TRUE(again.continueSearch);
  EXPECT_EQ(again.order, 3);
  EXPECT_EQ(again.query, QStringLiteral("( \"X\" $ SLM57 )"));  // read back in capitals
  EXPECT_EQ(again.searchText, QStringLiteral("KIM"));
  EXPECT_EQ(again.recNo, 5);
  // A saved row number alone does not bring the position back: recNo is read as 5, yet this stays
  // false.
  EXPECT_FALSE(again.restoresPosition());
  EXPECT_EQ(readQuickSearchState(jobOfferSearch()).button, 0);  // each dialog its own
}

// Of the 33 states 32 count as coloured, and the thirty kept are 1 and 3 to 31, so state5 sits at
// index 3. SEQ is padded to three characters, which makes its text order equal its number order: "
// 3" comes before " 10".
TEST_F(QuickSearchTest, StatusColoursKeepTheFirstThirtyColouredStates) {
  registerShellTables();
  dbf::Table::create(dataPath("ILTABLE15.DBF"), findTableLayout(u"ILTABLE15.DBF")->fields);
  // Appended in reverse SEQ order; state2 is white on black and not kept.
  for (int seq = 33; seq >= 1; --seq)
    addRow("ILTABLE15.DBF", {{"SEQ", QStringLiteral("%1").arg(seq, 3)},
                             {"DATA", QStringLiteral(" state%1").arg(seq)},
                             {"COLOR", seq == 2 ? QStringLiteral("16777215") : QString::number(100 + seq)},
                             {"FCOLOR", QStringLiteral("0")}});
  const QList<StatusColour> colours = readStatusColours(xOpenILTABLE15, dataFolder());
  // Ends the test on a wrong size, because first(), last() and index 3 below need a filled list.
  ASSERT_EQ(colours.size(), 30);
  EXPECT_EQ(colours.first().text, QStringLiteral("state1"));
  EXPECT_EQ(colours.first().background, 101u);
  EXPECT_EQ(colours.last().text, QStringLiteral("state31"));
  EXPECT_EQ(findStatusColour(colours, QStringLiteral("state5   ")), &colours[3]);
  EXPECT_EQ(findStatusColour(colours, QStringLiteral("state2")), nullptr);
  EXPECT_EQ(findStatusColour(colours, QStringLiteral("state32")), nullptr);  // the 31st coloured state
}

}  // namespace
