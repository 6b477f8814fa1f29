// The postcode books without a window: the area-code table, the ETC
// builder and the addresses built from a row, as tables of cases; searches
// and direct look-ups over books written by python3-dbf; the rebuild of
// POSTCODE.DBF read back through python3-dbf.
#include "tests/companies/postcode/postcode_fixture.h"

#include "companies/postcode/postcode_address.h"
#include "companies/postcode/postcode_book.h"
#include "companies/postcode/postcode_rules.h"
#include "companies/postcode/postcode_table.h"

#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"

#include <gtest/gtest.h>

namespace {

using namespace postcode_fixture;

// The trimmed province decides the code; in 경북 and 경기 the city can change it. The province must
// match whole, so " 서울 " gives 02 but "서울시" gives 000, the answer for an unknown or empty
// province. The city must match whole too: 경산시 gives 053, while 경산 falls back to the 054 of 경북.
TEST(PostcodeRules, AreaCodeTable) {
  const struct {
    const char* sido;
    const char* city;
    const char* ddd;
  } cases[] = {
      {"서울", "강남구", "02"},   {" 서울 ", "", "02"},       {"인천", "", "032"},        {"강원", "", "033"},
      {"충남", "", "041"},        {"대전", "", "042"},        {"충북", "", "043"},        {"세종", "", "044"},
      {"부산", "", "051"},        {"울산", "", "052"},        {"대구", "", "053"},        {"경남", "", "055"},
      {"전남", "", "061"},        {"광주", "", "062"},        {"전북", "", "063"},        {"제주", "", "064"},
      {"경북", "경산시", "053"},  {"경북", "포항시", "054"},  {"경북", "경산", "054"},    {"경기", "광명시", "02"},
      {"경기", "과천시", "02"},   {"경기", "부천시", "032"},  {"경기", "수원시", "031"},  {"경기", "", "031"},
      {"서울시", "", "000"},      {"", "", "000"},            {"평양", "", "000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sido) + "/" + c.city);
    EXPECT_EQ(postcodeAreaCode(QString::fromUtf8(c.sido), QString::fromUtf8(c.city)), QString::fromUtf8(c.ddd));
  }
}

// Each part is trimmed and a blank part drops out together with its separating space. 세종 becomes
// 세종시, while a province already written 세종시 stays as it is. So " 세종 ", two blanks, " 조치원읍 " and "
// 1 " give "세종시 조치원읍 1".
TEST(PostcodeRules, EtcBuilder) {
  const struct {
    const char* sido;
    const char* gugun;
    const char* dong;
    const char* bunji;
    const char* etc;
  } cases[] = {
      {"서울", "강남구", "역삼동", "123-4", "서울 강남구 역삼동 123-4"},
      {"세종", "", "조치원읍", "", "세종시 조치원읍"},
      {" 세종 ", "  ", " 조치원읍 ", " 1 ", "세종시 조치원읍 1"},
      {"세종시", "", "", "", "세종시"},
      {"", "성남시", "", "1-5", "성남시 1-5"},  // an empty province leads with the city
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.etc);
    EXPECT_EQ(buildPostcodeEtc(QString::fromUtf8(c.sido), QString::fromUtf8(c.gugun), QString::fromUtf8(c.dong),
                               QString::fromUtf8(c.bunji)),
              QString::fromUtf8(c.etc));
  }
}

// Pads each value with trailing blanks, as a fixed-width field would hold it, so the expected
// addresses also prove that the builder trims. leftJustified counts characters, not CP949 bytes.
PostcodeRow parcelRow(const char* sido, const char* gugun, const char* dong) {
  PostcodeRow row;
  row.sido = QString::fromUtf8(sido).leftJustified(4);
  row.gugun = QString::fromUtf8(gugun).leftJustified(17);
  row.dong = QString::fromUtf8(dong).leftJustified(52);
  return row;
}

// The address built for the long row is 44 bytes plus a closing blank. Byte 40 would split 가, so
// the cut falls after 39 bytes and "가동1 " moves in front of the host's detail. A detail that
// already starts with this rest, even without its closing blank, does not get it a second time;
// otherwise each new choice would lengthen the detail. A short address leaves the detail as it
// was, leading blank included.
TEST(PostcodeAddress, ParcelAddressIsCutAtFortyBytesAndItsRestNotRepeated) {
  const QString longAddress = QStringLiteral("경기 성남시 분당구 느티마을한신아파트상");  // 39 bytes
  const struct {
    const char* name;
    PostcodeRow row;
    const char* hostDetail;
    QString address;
    const char* detail;
  } cases[] = {
      {"short", parcelRow("서울", "강남구", "역삼동"), " 101호", QStringLiteral("서울 강남구 역삼동 "), " 101호"},
      {"blank city", parcelRow("세종", "", "조치원읍"), "", QStringLiteral("세종 조치원읍 "), ""},
      {"45 bytes", parcelRow("경기", "성남시 분당구", "느티마을한신아파트상가동1"), "101호", longAddress,
       "가동1 101호"},
      {"chosen again", parcelRow("경기", "성남시 분당구", "느티마을한신아파트상가동1"), "가동1 101호", longAddress,
       "가동1 101호"},
      {"again, detail trimmed", parcelRow("경기", "성남시 분당구", "느티마을한신아파트상가동1"), "가동1", longAddress,
       "가동1 "},
      // The rest elsewhere in the detail is the user's own text.
      {"rest inside the detail", parcelRow("경기", "성남시 분당구", "느티마을한신아파트상가동1"), "2층 가동1",
       longAddress, "가동1 2층 가동1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AddressChoice choice = parcelChoice(c.row, QString::fromUtf8(c.hostDetail));
    EXPECT_EQ(choice.address, c.address);
    // The limit counts bytes, two for each Korean letter, so a length in characters would let too
    // long an address pass.
    EXPECT_LE(xByteLen(choice.address), kAddressBytes);
    EXPECT_EQ(choice.detail, QString::fromUtf8(c.detail));
  }
}

// The town and the recipient share one pair of brackets after two blanks, joined by a comma when
// both are present. When both are blank the detail is empty, without empty brackets. A row's dong
// goes into the address instead, between the city and the road name.
TEST(PostcodeAddress, RoadNameDetailNamesTheLegalTownAndTheRecipient) {
  const struct {
    const char* dong;
    const char* bname;
    const char* dr;
    const char* address;
    const char* detail;
  } cases[] = {
      {"", "역삼동", "", "서울특별시 강남구 테헤란로 ", "  (역삼동)"},
      {"", "정자동", "KT본사", "서울특별시 강남구 테헤란로 ", "  (정자동,KT본사)"},
      {"", "", "KT본사", "서울특별시 강남구 테헤란로 ", "  (KT본사)"},
      {"장유면", "", "", "서울특별시 강남구 장유면 테헤란로 ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.detail);
    PostcodeRow row;
    row.sido = QStringLiteral("서울특별시 ");
    row.gugun = QStringLiteral("강남구   ");
    // An empty dong becomes a single blank here and must count as empty, or the address would hold
    // two spaces before the road name.
    row.dong = QString::fromUtf8(c.dong) + u' ';
    row.dname = QStringLiteral("테헤란로  ");
    row.bname = QString::fromUtf8(c.bname) + u' ';
    row.dr = QString::fromUtf8(c.dr) + u' ';
    const AddressChoice choice = roadNameChoice(row);
    EXPECT_EQ(choice.address, QString::fromUtf8(c.address));
    EXPECT_EQ(choice.detail, QString::fromUtf8(c.detail));
  }
}

// Adds nothing to PostcodeTest and writes no book, so each test chooses its own; the test of
// missing books relies on this.
class PostcodeBookTest : public PostcodeTest {};

// Covers both ways of searching: a code seeks in postcode order and lists onward from there, while
// other text filters the rows by address. The text is matched literally, so one that looks like a
// filter condition finds nothing instead of every row. Deleted rows stay out in both ways, which
// is why 충무로 finds nothing.
TEST_F(PostcodeBookTest, SearchSeeksCodesAndFiltersTextLiterally) {
  writeBooks(true);
  // The last codes follow from the 1,000-row limit. From 135-08 the list holds 135-080, 135-081
  // and 998 filler rows, 136-000 to 136-997. An empty text starts one row earlier, at 110-100, and
  // so ends at 136-996.
  const struct {
    const char* text;
    PostcodeBook book;
    int count;
    const char* first;
    const char* last;
  } cases[] = {
      // A code lists from the first code not below it, at most 1,000 rows.
      {"135-08", PostcodeBook::Parcel, kMaxPostcodeRows, "135-080", "136-997"},
      {" 13 ", PostcodeBook::Parcel, kMaxPostcodeRows, "135-080", "136-997"},
      {"463-401", PostcodeBook::Parcel, 2, "463-401", "712-210"},
      {"", PostcodeBook::Parcel, kMaxPostcodeRows, "110-100", "136-996"},  // the deleted 100-011 is left out
      {"999", PostcodeBook::Parcel, 0, nullptr, nullptr},
      // Text lists the rows whose address holds it, in address order.
      {"역삼", PostcodeBook::Parcel, 2, "135-081", "135-080"},  // "1" sorts before "동"
      {"\"행복\"", PostcodeBook::Parcel, 1, "110-100", "110-100"},
      {"충무로", PostcodeBook::Parcel, 0, nullptr, nullptr},
      {"\" .OR. .T. .OR. \"", PostcodeBook::Parcel, 0, nullptr, nullptr},
      {"불정로", PostcodeBook::RoadName, 1, "463-400", "463-400"},
      {"463", PostcodeBook::RoadName, 1, "463-400", "463-400"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QList<PostcodeRow> rows = searchPostcodeBook(c.book, QString::fromUtf8(c.text));
    ASSERT_EQ(rows.size(), c.count);
    // An empty list has no first or last row to read, and the expected codes are null in these
    // cases.
    if (!c.count) continue;
    EXPECT_EQ(rows.first().zipCode, QString::fromUtf8(c.first));
    EXPECT_EQ(rows.last().zipCode, QString::fromUtf8(c.last));
  }
  // The record number is the row's place in the table, not in the list: 역삼1동 is listed first but
  // is record 2.
  EXPECT_EQ(searchPostcodeBook(PostcodeBook::Parcel, QStringLiteral("역삼"))[0].recNo, 2);
  EXPECT_EQ(searchPostcodeBook(PostcodeBook::RoadName, QStringLiteral("불정로"))[0].bname.trimmed(),
            QStringLiteral("정자동"));

  // The text holds both kinds of quote and both brackets, so no dBase string delimiter is left to
  // enclose it. Text with one still free, such as "행복" in double quotes, is searched normally.
  try {
    searchPostcodeBook(PostcodeBook::Parcel, QStringLiteral("'\"[]"));
    ADD_FAILURE() << "a text with every quote searched";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::InvalidArgument);
  }
}

TEST_F(PostcodeBookTest, DirectLookUpFindsOnlyLiveRowsOfTheWholeCode) {
  // 463-400 stands in both books, so the book passed in decides whether the parcel row or the
  // road-name row comes back.
  writeBooks(true, false);
  EXPECT_EQ(findPostcode(PostcodeBook::Parcel, QStringLiteral(" 463-400 "))->recNo, 3);
  EXPECT_EQ(findPostcode(PostcodeBook::RoadName, QStringLiteral("463-400"))->dname.trimmed(), QStringLiteral("불정로"));
  EXPECT_FALSE(findPostcode(PostcodeBook::Parcel, QStringLiteral("100-011")));  // deleted
  EXPECT_FALSE(findPostcode(PostcodeBook::Parcel, QStringLiteral("999-999")));
}

// No book is written here. The failure must name the table, because the postcode dialog and screen
// tests expect that name in the message the user sees.
TEST_F(PostcodeBookTest, MissingBooksFailNamingTheTable) {
  EXPECT_FALSE(roadNameBookInstalled());
  try {
    searchPostcodeBook(PostcodeBook::Parcel, QStringLiteral("역삼"));
    ADD_FAILURE() << "searched a missing table";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::NotFound);
    EXPECT_TRUE(failure.text().contains(QStringLiteral("POSTCODE.DBF"))) << failure.text().toStdString();
  }
}

// Spoils the derived fields, rebuilds them, and compares the file as python3-dbf reads it. The
// table's order and current row must survive the rebuild, although the rebuild rewrites the
// address that this order sorts by.
TEST_F(PostcodeBookTest, RebuildWritesAreaCodesAndAddressesReadBackByAnotherReader) {
  writeBooks(false);
  dbf::Table table;
  xOpenPOSTCODE(dataFolder(), table, false, false);
  // Spoil the derived fields of rows 1 to 8 as an old table holds them.
  for (qint64 recNo = 1; recNo <= kParcelRows.size(); ++recNo) {
    // Deleted rows are made visible so that record 7 is spoiled as well. Finding 999 and "?" there
    // afterwards proves that the rebuild passed it by.
    dbf::ShowDeletedRows shown;
    table.go(recNo);
    table.setText(u"DDD", u"999");
    table.setText(u"ETC", u"?");
    table.commit();
  }
  // The second order sorts by address, so the seek takes a whole address. It lands on filler
  // number 5, record 14, well away from the first and last rows where a lost position might go
  // unnoticed.
  table.setOrder(2);
  table.seek(QStringLiteral("강원 춘천시 후평5동"));
  const qint64 shown = table.recNo();

  QList<qint64> told;
  rebuildPostcodeTable(table, [&](qint64 recNo) { told << recNo; });
  EXPECT_EQ(table.order(), 2);
  EXPECT_EQ(table.recNo(), shown);
  QList<qint64> expected;
  // Progress is reported at record 1 and then every 99 records: 1, 100, 199 and so on to 1090,
  // twelve calls for 1,108 records.
  for (qint64 recNo = 1; recNo <= kParcelRows.size() + kFillerRows; recNo += 99) expected << recNo;
  EXPECT_EQ(told, expected);
  // The table is closed before another program reads the file.
  table.close();

  const QList<PeerRow> rows = peerRows(dataPath(QStringLiteral("POSTCODE.DBF")));
  ASSERT_EQ(rows.size(), kParcelRows.size() + kFillerRows);
  // Row 8 was written with 054 and must come back as 053, the code of 경산시. The area code fills its
  // three-byte field, hence the blank after 02.
  const struct {
    int recNo;
    const char* ddd;
    const char* etc;
  } cases[] = {
      {1, "02 ", "서울 강남구 역삼동"},
      {3, "031", "경기 성남시 분당구 정자동 1-5"},
      {6, "044", "세종시 조치원읍"},  // SIDO stays "세종"
      {7, "999", "?"},               // deleted: untouched
      {8, "053", "경북 경산시 중방동"},
      {9, "033", "강원 춘천시 후평0동"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recNo);
    // The rows come in record order with deleted ones included, so record n is at index n - 1.
    const PeerRow& row = rows[c.recNo - 1];
    EXPECT_EQ(row["DDD"], QString::fromUtf8(c.ddd));
    EXPECT_EQ(row["ETC"].trimmed(), QString::fromUtf8(c.etc));
  }
  EXPECT_EQ(rows[5]["SIDO"], QStringLiteral("세종"));
  EXPECT_TRUE(rows[6].deleted);
}

}  // namespace
