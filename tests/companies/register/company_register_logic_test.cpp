// The company register's filter expressions, byte for byte, and the
// company import in its modes, read back through python3-dbf.
#include "tests/companies/company_fixture.h"
#include "platform/dbf/table.h"
#include "placement/filters/scope_expression.h"
#include "placement/imports/ledger_import.h"
#include "placement/records/code_order.h"
#include "companies/register/company_import.h"
#include "companies/register/company_scope.h"
#include "foundation/tables/table_openers.h"
#include "tests/placement/imports/ledger_round_trip.h"

namespace {

struct Ticked {
  const char* field;
  const char* from;
  const char* to = "_";
};

QList<ScopeValue> valuesOf(const QList<Ticked>& ticked) {
  const ScopeDescription& scope = companyScope();
  QList<ScopeValue> values(scope.conditions.size());
  for (const Ticked& t : ticked)
    for (qsizetype i = 0; i < scope.conditions.size(); ++i)
      if (scope.conditions[i].field == QLatin1String(t.field))
        values[i] = takeScopeValue(scope.conditions[i], true, QString::fromUtf8(t.from), QString::fromUtf8(t.to));
  return values;
}

TEST(CompanyScope, ExpressionsOfTheSevenConditions) {
  const struct {
    QList<Ticked> ticked;
    const char* expression;
  } cases[] = {
      {{}, ".T."},
      // The name is taken trimmed: one blank, then the name condition only.
      {{{"SLM01", " 한빛 "}}, R"( ( "한빛" $ SLM01 ))"},
      {{{"SLM05", "         1", "        20"}, {"SLM04", "거래처"}},
       R"( ( SLM05 >= "         1" ) .and. ( SLM05 <= "        20") .and. ( SLM04 = "거래처" ))"},
      {{{"SLM32", "부산"}, {"SLC06", "A1"}, {"SLM07", "2026.01.01", "2026.06.30"}, {"SLM22", "서울"}},
       R"( ( SLC06 = "A1" ) .and. ( SLM07 >= "2026.01.01" ) .and. ( SLM07 <= "2026.06.30") .and. )"
       R"(( "서울" $ SLM22 ) .and. ( "부산" $ SLM32 ))"},
      // A value holding a double quote stays one value.
      {{{"SLM01", R"(대한"상사)"}}, R"( ( '대한"상사' $ SLM01 ))"},
      {{{"SLM22", R"(a"b'c)"}}, R"( ( [a"b'c] $ SLM22 ))"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(scopeExpression(companyScope(), valuesOf(c.ticked)), QString::fromUtf8(c.expression)) << c.expression;
  EXPECT_EQ(companyScope().settingsFile, QStringLiteral("SLSCOPE.INI"));
  EXPECT_EQ(companyScope().section, QStringLiteral("CORPSCOPE"));
}

class CompanyImportTest : public CompanyFolderTest {
 protected:
  // A sheet row: number, date, name, and further cells by column (1-based).
  static QStringList row(const char* number, const char* date, const char* name,
                         const QList<std::pair<int, const char*>>& more = {}) {
    QStringList cells(34);
    cells[0] = QString::fromUtf8(number);
    cells[1] = QString::fromUtf8(date);
    cells[3] = QString::fromUtf8(name);
    for (const auto& [column, text] : more) cells[column - 1] = QString::fromUtf8(text);
    return cells;
  }

  static QStringList import(const char* mode, const QList<QStringList>& rows) {
    dbf::Table companies;
    xOpenSLC(dataFolder(), companies, false, false);
    CodeOrder byNumber(companies, QStringLiteral("SLM05"));
    QStringList answers;
    for (const QStringList& cells : rows)
      answers << importLedgerRow(companyImport(), companies, QString::fromLatin1(mode), cells);
    return answers;
  }
};

// Company 17 exists with a contact person the sheet has no column for.
TEST_F(CompanyImportTest, EachModeAndARowWithoutANumber) {
  addCompany(17, {{QStringLiteral("SLM01"), QStringLiteral("옛이름")}, {QStringLiteral("SLC20"), QStringLiteral("남김")}});
  const QList<QStringList> sheet{row("17", "2026-3-5", "새이름"), row("", "2026.03.05", "번호없음"),
                                 row("", "", ""), row("18", "2026.3.6", "신규")};
  EXPECT_EQ(import("skip", sheet), QStringList({"D", "E", "E", "N"}));
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", QStringList{"SLM05", "SLM01", "SLM07"}),
            QStringList({"+17|옛이름|", "+18|신규|2026.03.06"}));
  EXPECT_EQ(import("over", sheet), QStringList({"N", "E", "E", "N"}));
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", QStringList{"SLM05", "SLM01", "SLM07", "SLC20"}),
            QStringList({"+17|새이름|2026.03.05|남김", "+18|신규|2026.03.06|"}));
  // "init" after the import screen emptied the table: a number twice in the
  // sheet is stored once.
  EXPECT_EQ(import("init", {row("19", "", "하나"), row("19", "", "둘")}), QStringList({"N", "D"}));
}

// Every column as the company screen would store it, and the keys the
// searches look in, SLM29 and SLM36 included.
TEST_F(CompanyImportTest, ColumnsAndKeysAreStoredAsTheScreenStoresThem) {
  ASSERT_EQ(import("skip", {row(" 5 ", "2026/01/02", "한빛 상사",
                                {{5, "홍길동"}, {6, "01012345678"}, {14, "1,500"}, {15, "12명"},
                                 {16, "기타 하나"}, {21, "서울시 강남구"}, {22, "역삼동 123"}, {24, "0212345678"},
                                 {27, "부산시"}, {28, "해운대구 우동 5"}, {30, "0517654321"}, {32, "버림"},
                                 {33, "2"}, {34, "0"}})}),
            QStringList{"N"});
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", QStringList{"SLM05", "SLM07", "SLM13", "SLC12", "SLC13", "SLM39", "SLM49"}),
            // Yearly sales and employees are the text the screen's boxes keep.
            QStringList{"+5|2026.01.02|010-1234-5678|1,500|12명|2|0"});
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", QStringList{"SLM22", "SLM23", "SLM32", "SLM33"}),
            QStringList({"+서울시 강남구 역삼동|123|부산시 해운대구 우동|5"}));
  dbf::Table companies;
  xOpenSLC(dataFolder(), companies, false, false);
  companies.goTop();
  EXPECT_EQ(companies.text(u"SLM65").trimmed(),
            QStringLiteral("2026.01.02한빛상사홍길동01012345678,,,,0212345678,,0517654321,"));
  EXPECT_EQ(companies.text(u"SLM66").trimmed(), QStringLiteral("서울시강남구역삼동123부산시해운대구우동5"));
  EXPECT_EQ(companies.text(u"SLM64").trimmed(), QStringLiteral("기타하나"));
}

// A number longer than its field or not a number, an impossible date and
// the number of a deleted company are refused with the cell named; nothing
// is written, and the company the first ten digits name is left alone.
TEST_F(CompanyImportTest, RowsWithCellsThatCannotBeStoredAreRefused) {
  addCompany(1234567890, {{QStringLiteral("SLM01"), QStringLiteral("그대로")}});
  addCompany(8, {{QStringLiteral("SLM01"), QStringLiteral("지운회사")}}, true);
  const struct {
    QStringList cells;
    const char* answer;
  } cases[] = {
      {row("123456789012", "2026.03.05", "긴번호"), "XA열(업체번호) \"123456789012\": 10자리를 넘는 번호입니다"},
      {row("12a", "2026.03.05", "글자번호"), "XA열(업체번호) \"12a\": 숫자가 아닌 번호입니다"},
      {row("20", "2026.13.45", "없는날"), "XB열(구분일자) \"2026.13.45\": 없는 날짜입니다"},
      {row("21", "abc", "글자날"), "XB열(구분일자) \"abc\": 없는 날짜입니다"},
      {row("22", "", "개업일", {{13, "2026.02.30"}}), "XM열(개업일자) \"2026.02.30\": 없는 날짜입니다"},
      {row("8", "2026.03.05", "지운번호"), "XA열(업체번호) \"8\": 삭제된 자료의 번호입니다"},
      // A name is never cut to its field of 30 bytes.
      {row("24", "", "가나다라마바사아자차카타파하거너"), "XD열(업 체 명) \"가나다라마바사아자차카타파하거너\": 30바이트까지 들어갑니다 (32바이트)"},
  };
  for (const auto& c : cases) EXPECT_EQ(import("over", {c.cells}), QStringList{QString::fromUtf8(c.answer)});
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", QStringList{"SLM05", "SLM01"}),
            QStringList({"+1234567890|그대로", "-8|지운회사"}));
  // A line break in a cell of a one-line field becomes a blank.
  EXPECT_EQ(import("over", {row("23", "", "두\n줄")}), QStringList{"N"});
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", "SLM01").last(), QStringLiteral("+두 줄"));
}

// The register's own export, imported back unchanged in mode "over",
// leaves every field as it was: the mailing choice and the SMS flag too.
TEST_F(CompanyImportTest, TheRegistersExportComesBackUnchanged) {
  writeRoundTripRows(xOpenSLC, dataFolder(), companyImport(), {QStringLiteral("5"), QStringLiteral("17")});
  const std::string before = dumpedRows(peerDump("SLC.DBF")["rows"].toArray());
  ASSERT_EQ(std::count(before.begin(), before.end(), '\n'), 2);
  EXPECT_EQ(exportAndImportBack(xOpenSLC, dataFolder(), companyImport(), dataFolder()), QStringLiteral("NN"));
  EXPECT_EQ(dumpedRows(peerDump("SLC.DBF")["rows"].toArray()), before);
}

}  // namespace
