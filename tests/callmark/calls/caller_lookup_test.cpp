/*
 * Checks how a caller's telephone number becomes a list of search conditions, and how those
 * conditions pick one record out of the seeker, offer and company tables. The query test needs no
 * tables; the others share a fixture that writes one row per table, opens the tables and selects
 * the tag of each search key. A lookup then returns the kind, number, name, addresses and
 * information text of the first match. Later tests add rows or call again to see that order and
 * filter survive.
 */
#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"
#include "tests/callmark/callmark_fixture.h"
#include "callmark/calls/caller_lookup.h"
#include "foundation/tables/table_openers.h"
#include "platform/text/cp949.h"

namespace {

// text as a character field of width bytes gives it back: padded with blanks.
QString stored(const QString& text, int width) { return text + QString(width - cp949::byteWidth(text), u' '); }

// The order of the expected queries is the priority of a match: seekers, then offers, then
// companies. The first two tables are asked for the whole number before the shortened one, while
// companies are asked once, with the shortened form if there is one. Blanks around the number are
// dropped first.
TEST(CallerQueries, TryTheWholeNumberThenItsNormalisedFormInTheCustomerTables) {
  struct Case {
    const char* number;
    QList<CallerQuery> queries;
  };
  const auto q = [](const char* kind, const char* condition) {
    return CallerQuery{QString::fromLatin1(kind), QString::fromUtf8(condition)};
  };
  // The delimiter of each literal depends on the number: double quotes normally, square brackets
  // when it contains a double quote. With both quote marks and a closing bracket inside, no
  // delimiter is left, so the list is empty.
  const QList<Case> cases{
      {"0212345678",  // Seoul: then without "02"
       {q("M", "\"0212345678\" $ SLM55"), q("M", "\"12345678\" $ SLM55"), q("Y", "\"0212345678\" $ SLM55"),
        q("Y", "\"12345678\" $ SLM55"), q("C", "\"12345678\" $ SLM65")}},
      {" 0311234567 ",  // another area code: then without its 3 digits
       {q("M", "\"0311234567\" $ SLM55"), q("M", "\"1234567\" $ SLM55"), q("Y", "\"0311234567\" $ SLM55"),
        q("Y", "\"1234567\" $ SLM55"), q("C", "\"1234567\" $ SLM65")}},
      {"01012345678",  // mobile: searched whole, once a table
       {q("M", "\"01012345678\" $ SLM55"), q("Y", "\"01012345678\" $ SLM55"), q("C", "\"01012345678\" $ SLM65")}},
      {"12\"34'5678",  // quotes stay inside the literal
       {q("M", "[12\"34'5678] $ SLM55"), q("Y", "[12\"34'5678] $ SLM55"), q("C", "[12\"34'5678] $ SLM65")}},
      {"02", {q("M", "\"02\" $ SLM55"), q("Y", "\"02\" $ SLM55")}},  // nothing left to search companies for
      {"", {}},
      {"1\"2'3]4", {}},  // no literal holds it, so no key does
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // List equality also compares length and order, so an extra, missing or swapped query fails
    // the case.
    EXPECT_EQ(callerQueries(QString::fromUtf8(c.number)), c.queries);
  }
}

class CallerLookupTest : public CallmarkTest {
 protected:
  // The rows are written before the tables are opened, and each tag is selected after its own
  // table is open. The tests rely on these tags staying selected.
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();
    // SLM55 is written out by hand, not derived from the other fields. Its last digits,
    // 0317770000, stand in no telephone field of the row, so a hit on them proves that the key was
    // searched.
    addRow("ILM.DBF", {{"ILM01", QStringLiteral("         7")}, {"ILM03", QStringLiteral("김구직")},
                       {"ILM10", QStringLiteral("서울 중구")}, {"ILM11", QStringLiteral("101호")},
                       {"ILM12", QStringLiteral("02-555 1234")}, {"ILM13", QStringLiteral("031-1 2")},
                       {"ILM14", QStringLiteral("010-1111-2222")}, {"ILM50", QStringLiteral(" 어머니 ")},
                       {"ILM30", QStringLiteral("야간 가능")}, {"ILM31", QString()},
                       {"SLM55", QStringLiteral("김구직025551234031120101111122220317770000")}});
    addRow("ILY.DBF", {{"ILY01", QStringLiteral("        12")}, {"ILY03", QStringLiteral("박구인")},
                       {"ILY09", QStringLiteral("보호자")}, {"ILY10", QStringLiteral("010 3333 4444")},
                       {"ILY13", QStringLiteral("031-777-8888")}, {"ILY14", QString()},
                       {"ILY15", QStringLiteral("010-5555-6666")}, {"ILY32", QStringLiteral("경기 수원")},
                       {"ILY33", QStringLiteral(" 2층 ")},
                       {"SLM55", QStringLiteral("박구인0317778888010555566660101234")}});
    // The digits in SLM65 run on without separators, so a match can span two numbers: 029990000
    // followed by 0317770000 also contains 0299900000.
    addRow("SLC.DBF", {{"SLM05", QStringLiteral("       300")}, {"SLM01", QStringLiteral("(주)한빛")},
                       {"SLM27", QStringLiteral("영업부")}, {"SLM34", QStringLiteral("02-999 0000")},
                       {"SLM12", QStringLiteral("010-0000-1234")}, {"SLM39", QStringLiteral("2")},
                       {"SLM22", QStringLiteral("본사 주소")}, {"SLM32", QStringLiteral("지점 주소")},
                       {"SLM33", QStringLiteral("3층")},
                       {"SLM65", QStringLiteral("(주)한빛0299900000317770000")}});
    xOpenILM(dataFolder(), m_seekers, false, false);
    selectTag(m_seekers, QStringLiteral("SLM55"));
    xOpenILY(dataFolder(), m_offers, false, false);
    selectTag(m_offers, QStringLiteral("SLM55"));
    xOpenSLC(dataFolder(), m_companies, false, false);
    selectTag(m_companies, QStringLiteral("SLM65"));
  }

  dbf::Table m_seekers, m_offers, m_companies;
  // Declared after the tables because members are constructed in order and destroyed in reverse.
  // The lookup is built while they are still closed; SetUp opens them later.
  CallerLookup m_lookup{m_seekers, m_offers, m_companies};
};

// The information text is tidier than the fields: "02-555 1234" loses its blank and " 2층 " is
// trimmed, while the returned address keeps its leading blank and padding.
TEST_F(CallerLookupTest, FindsSeekersThenOffersThenCompaniesWithTheirInformationText) {
  struct Case {
    const char* number;
    TCallerData caller;
  };
  // Padding counts bytes, not characters: "(주)한빛" takes 8 bytes in CP949, so 32 blanks follow and
  // the string has 37 characters.
  const QString name300 = stored(QStringLiteral("(주)한빛"), 40);
  // 0101234 also guards the mobile rule. Shortened to 1234 it would hit the seeker's 025551234
  // before offers were asked, yet the offer is expected.
  const QList<Case> cases{
      // In the seeker's key and the company's: the seeker.
      {"0317770000",
       {QStringLiteral("         7"), QStringLiteral("김구직"), stored(QStringLiteral("서울 중구"), 40),
        stored(QStringLiteral("101호"), 40),
        QStringLiteral(" 관리번호 : 7\r\n 구직자명 : 김구직\r\n 전화번호 : 02-5551234\r\n 휴 대 폰 : 010-1111-2222\r\n"
                       " 비상전화 : 031-12 (어머니)\r\n 기타 (1) : 야간 가능\r\n 기타 (2) : "),
        QStringLiteral("M")}},
      {"01012345678", {}},  // a mobile number is never shortened: in no key
      {"0101234",
       {QStringLiteral("        12"), QStringLiteral("박구인"), stored(QStringLiteral("경기 수원"), 40),
        stored(QStringLiteral(" 2층"), 40),
        QStringLiteral(" 관리번호 : 12\r\n 구인자명 : 박구인 (010-5555-6666)\r\n 보 호 자 : 보호자 (01033334444)\r\n"
                       " 전화번호 : 031-777-8888 / \r\n 주소 (1) : 경기 수원\r\n 주소 (2) : 2층\r\n"),
        QStringLiteral("Y")}},
      // The company's key holds the whole Seoul number: found by its last 8 digits.
      {"0299900000",
       {QStringLiteral("       300"), name300, stored(QStringLiteral("지점 주소"), 40),
        stored(QStringLiteral("3층"), 40),
        QStringLiteral(" 관리번호 : 300\r\n 업 체 명 : ") + name300 + QStringLiteral("\r\n 사 업 부 : ") +
            stored(QStringLiteral("영업부"), 20) + QStringLiteral("\r\n 본사전화 : 02-9990000\r\n 휴 대 폰 : 010-0000-1234"),
        QStringLiteral("C")}},
      {"0425550000", {}},  // nowhere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const TCallerData found = m_lookup.LookupCaller(QString::fromLatin1(c.number));
    // For the cases written as {}, a miss must equal a default-constructed TCallerData in each of
    // these fields.
    EXPECT_EQ(found.Mode, c.caller.Mode);
    EXPECT_EQ(found.CustomerNo, c.caller.CustomerNo);
    EXPECT_EQ(found.Name, c.caller.Name);
    EXPECT_EQ(found.Address1, c.caller.Address1);
    EXPECT_EQ(found.Address2, c.caller.Address2);
    EXPECT_EQ(found.Memo, c.caller.Memo);
  }
}

// Both new rows hold the same number, and the one added last sorts first by name in SLM55. Taking
// the first row in record order would give 홍길동 instead.
TEST_F(CallerLookupTest, OfSeveralMatchesTheFirstInTheSearchKeyOrderWins) {
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("        20")}, {"ILM03", QStringLiteral("홍길동")},
                     {"SLM55", QStringLiteral("홍길동0519990000")}});
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("        21")}, {"ILM03", QStringLiteral("강감찬")},
                     {"SLM55", QStringLiteral("강감찬0519990000")}});
  EXPECT_EQ(m_lookup.LookupCaller(QStringLiteral("0519990000")).Name, u"강감찬");
  EXPECT_EQ(m_seekers.orderTagName(), u"SLM55");
}

// The numbers are passed both padded and bare, and "12" must still find the key stored with
// leading blanks. Kind X finds record 12, which exists only among the offers, so it is handled
// like Y there. A blank number matches nothing.
TEST_F(CallerLookupTest, ExistenceSeesEveryRowAfterALookupAndKeepsTheOrder) {
  m_lookup.LookupCaller(QStringLiteral("0317770000"));  // its query matched the seeker only
  struct Case {
    const char* number;
    const char* kind;
    bool exists;
  };
  for (const Case& c : {Case{"300", "C", true}, Case{"         7", "M", true}, Case{"12", "Y", true},
                        Case{"12", "X", true}, Case{"7", "Y", false}, Case{"1", "M", false}, Case{"  ", "C", false}}) {
    SCOPED_TRACE(std::string(c.number) + c.kind);
    EXPECT_EQ(m_lookup.CallerRecordExists(QString::fromLatin1(c.number), QString::fromLatin1(c.kind)), c.exists);
  }
  // The existence checks look up by record number, yet the search key tags must be selected again
  // afterwards, since later lookups take their first match in that order.
  EXPECT_EQ(m_seekers.orderTagName(), u"SLM55");
  EXPECT_EQ(m_companies.orderTagName(), u"SLM65");
  // A condition left on the table would hide rows from whoever uses it next.
  EXPECT_TRUE(m_seekers.filter().isEmpty());
}

}  // namespace
