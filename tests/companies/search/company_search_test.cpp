// The company quick search over a real table: what the user types, with
// which search field, gives exactly which filter and which company; and
// the duplicate list's filter.
#include "companies/search/company_search.h"
#include "tests/companies/search/company_search_fixture.h"
#include "placement/search/quick_search.h"
#include "placement/search/quick_search_ledgers.h"

#include "tests/support/failure_kind.h"
#include "foundation/tables/table_openers.h"

namespace {

struct SearchCase {
  int button;
  const char* typed;
  bool continueSearch;
  bool selectionOnly;   // the register's selection as extra query
  const char* filter;   // the data set's filter after the search
  const char* found;    // the number chosen, "many N", "none" or the message of a missing number
};

QString outcomeOf(const QuickSearchResult& result, const dbf::Table& companies) {
  switch (result.outcome) {
    case QuickSearchOutcome::Chosen:
      return companies.text(u"SLM05").trimmed();
    case QuickSearchOutcome::Many:
      return QStringLiteral("many %1").arg(result.count);
    case QuickSearchOutcome::None:
      return QStringLiteral("none");
    case QuickSearchOutcome::NoCode:
      return result.message;
  }
  return {};
}

const char* const kNoNumber = "관리번호가 없습니다. 찾을 자료를 다시 입력하세요";

TEST_F(CompanySearchFolderTest, TypedTextGivesExactlyThisFilterAndCompany) {
  const SearchCase cases[] = {
      {0, "/7", false, false, "", "7"},
      {0, " / 2 ", false, true, "SLM99 = \"1234\"", "2"},
      {0, "/4", false, true, "SLM99 = \"1234\"", kNoNumber},
      {0, "/5", false, false, "", kNoNumber},  // deleted
      {0, "010-9999 8888", false, false, "\"01099998888\" $ UPPER(SLM65)", "2"},
      {0, " 02-555 1234", false, false, "\"025551234\" $ UPPER(SLM65)", "1"},
      {0, "acme", false, false, "\"ACME\" $ UPPER(SLM65)", "2"},
      {0, "o\"neil", false, false, "'O\"NEIL' $ UPPER(SLM65)", "7"},
      {0, "\" .or. .t. .or. \"", false, false, "'\".OR..T..OR.\"' $ UPPER(SLM65)", "none"},
      {0, "한빛", false, false, "\"한빛\" $ UPPER(SLM65)", "many 2"},
      {0, "한빛", false, true, "\"한빛\" $ UPPER(SLM65) .and. ( SLM99 = \"1234\" ) ", "1"},
      // The continued search: the addresses (typed in any case), the other
      // items, then the number.
      {0, "Seoul Tower", false, false, "\"SEOULTOWER\" $ UPPER(SLM65)", "none"},
      {0, "Seoul Tower", true, false, "( \"SEOULTOWER\" $ UPPER(SLM66) )", "4"},
      {0, "tower b-1", true, false, "( \"TOWERB-1\" $ UPPER(SLM66) )", "1"},
      {0, "premium", true, false, "( \"PREMIUM\" $ UPPER(SLM64) )", "4"},
      {0, " 7 ", true, false, "( \"         7\" $ SLM05 )", "7"},
      // Found nowhere: the last step stands.
      {0, "premium", true, true, "( \"   premium\" $ SLM05 ) .and. ( SLM99 = \"1234\" ) ", "none"},
      {1, "해운대", false, false, "\"해운대\" $ UPPER(SLM66)", "2"},
      {1, "TOWER", false, false, "\"TOWER\" $ UPPER(SLM66)", "many 2"},
      {2, "gold", false, false, "\"GOLD\" $ UPPER(SLM64)", "1"},
      {2, "/7", false, false, "\"/7\" $ UPPER(SLM64)", "none"},
      {0, "  ", false, true, "SLM99 = \"1234\"", "many 2"},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(std::string("button ") + std::to_string(c.button) + " typed [" + c.typed + "]" +
                 (c.continueSearch ? " continued" : "") + (c.selectionOnly ? " selection" : ""));
    dbf::Table companies;
    xOpenSLC(dataFolder(), companies, false, false);
    QuickSearch search(companySearch(), companies);
    const HostFilter host{c.selectionOnly ? 1 : 0, QStringLiteral("SLM99 = \"1234\"")};
    const QuickSearchResult result =
        search.search(QString::fromUtf8(c.typed), c.button, false, c.continueSearch, host);
    EXPECT_EQ(companies.filter(), QString::fromUtf8(c.filter));
    EXPECT_EQ(outcomeOf(result, companies), QString::fromUtf8(c.found));
    // Every search is the list the dialog remembers, with its count.
    EXPECT_EQ(search.storedQuery(), companies.filter());
    EXPECT_EQ(search.storedCount(), QString::number(result.count));
  }
}

TEST_F(CompanySearchFolderTest, DuplicateFilterComparesAsTheSearch) {
  EXPECT_EQ(companyDuplicateFilter(QStringLiteral("010 -9999-8888")), QStringLiteral("\"01099998888\" $ UPPER(SLM65)"));
  EXPECT_EQ(companyDuplicateFilter(QStringLiteral("Acme Korea")), QStringLiteral("\"ACMEKOREA\" $ UPPER(SLM65)"));
  EXPECT_EQ(failureOf([] { companyDuplicateFilter(QStringLiteral("a\"b'c[d]")); }), Failure::Kind::InvalidArgument);
}

}  // namespace
