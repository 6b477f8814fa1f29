// The xBase expressions of keys, conditions and filters: every operator and
// function on rows of a small table, the keys they give, the filters the
// register dialogs build, quoting, and the faults the compiler reports.

#include "platform/dbf/expression.h"
#include "platform/dbf/field_codec.h"
#include "platform/failure.h"
#include "tests/support/failure_kind.h"
#include "platform/text/cp949.h"

#include <QDate>
#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using dbf::Expression;
using dbf::FieldDef;
using dbf::RowView;
using dbf::Value;

// The order and widths here fix each field's offset: a row is one flag byte plus 162 bytes of
// fields, and ILS48 starts at byte 21. The test of NUL padding computes that offset by hand, so a
// field inserted before ILS48 or a changed width must be followed there.
const QList<FieldDef> kExpressionFields = {
    {QStringLiteral("ILS01"), 'C', 10, 0},  // number, right-justified
    {QStringLiteral("ILS52"), 'C', 10, 0},  // date as "YYYY.MM.DD"
    {QStringLiteral("ILS48"), 'C', 18, 0},  // status
    {QStringLiteral("ILS45"), 'C', 30, 0},
    {QStringLiteral("ILS61"), 'C', 30, 0},
    {QStringLiteral("ILS62"), 'C', 30, 0},
    {QStringLiteral("AMOUNT"), 'N', 10, 2},
    {QStringLiteral("QTY"), 'N', 5, 0},
    {QStringLiteral("BORN"), 'D', 8, 0},
    {QStringLiteral("PAID"), 'L', 1, 0},
    {QStringLiteral("NOTE"), 'M', 10, 0},
};

using Values = QMap<QString, QString>;

// The bytes of a row: the deleted flag, then each field as the engine
// stores it (fields not given are blank).
QByteArray rowBytes(const Values& values, bool deleted = false) {
  QByteArray bytes(1, deleted ? '*' : ' ');
  // A name missing from values yields a null string and so a blank field. A misspelt name in a
  // test row is therefore not reported; the field just reads as blank.
  for (const FieldDef& field : kExpressionFields) bytes += dbf::codec::encodeText(field, values.value(field.name));
  return bytes;
}

// Expected texts are built in CP949 because widths, SUBSTR positions and keys count bytes, not
// characters: "접수" takes 4 bytes, so it needs 14 blanks to fill the 18 of ILS48.
QByteArray cp(QStringView text) { return cp949::encode(text); }

// The rows the cases refer to by number.
const QList<QByteArray>& rows() {
  // Row 0 is live and has a value in most fields; row 1 is deleted and leaves the date fields,
  // AMOUNT and PAID blank, so the cases can ask for either state. The list is built once and kept,
  // so references into it stay valid.
  static const QList<QByteArray> list = {
      rowBytes({{"ILS01", "         5"},
                {"ILS52", "2024.03.15"},
                {"ILS48", "접수"},
                {"ILS45", "서울 강남 가사"},
                {"ILS61", "급여 협의"},
                {"AMOUNT", "12.5"},
                {"QTY", "3"},
                {"BORN", "19800229"},
                {"PAID", "T"}}),
      rowBytes({{"ILS01", "       120"}, {"ILS48", "접수완료"}, {"ILS45", "abc"}, {"QTY", "-7"}}, true),
  };
  return list;
}

// The default record number is what the RECNO() case expects; the other cases don't depend on it.
Value evaluateOn(const Expression& expression, int row, qint64 recNo = 7) {
  return expression.evaluate(RowView{rows()[row], recNo});
}

Value character(const QByteArray& bytes) { return {Value::Type::Character, bytes, 0, false, 0}; }
Value number(double value) { return {Value::Type::Numeric, {}, value, false, 0}; }
Value logical(bool value) { return {Value::Type::Logical, {}, 0, value, 0}; }
// A blank date is day 0. An invalid QDate has to be mapped by hand, since its own Julian day is a
// huge negative number.
Value date(QDate value) { return {Value::Type::Date, {}, 0, false, value.isValid() ? value.toJulianDay() : 0}; }

void expectSame(const Value& actual, const Value& expected) {
  // A wrong type ends this helper at once, but not the test that called it, so the remaining cases
  // still run. After that just the member that belongs to the type is compared; the others may
  // hold anything.
  ASSERT_EQ(int(actual.type), int(expected.type));
  switch (expected.type) {
    case Value::Type::Character: EXPECT_EQ(actual.text, expected.text); break;
    case Value::Type::Numeric: EXPECT_DOUBLE_EQ(actual.number, expected.number); break;
    case Value::Type::Logical: EXPECT_EQ(actual.logical, expected.logical); break;
    case Value::Type::Date: EXPECT_EQ(actual.day, expected.day); break;
  }
}

TEST(ExpressionTest, EveryOperatorAndFunctionGivesItsValue) {
  struct Case {
    QString text;
    int row;
    Value expected;
  };
  const QByteArray status = cp(u"접수") + QByteArray(14, ' ');
  // Edge cases worth knowing: a SUBSTR start of 0 counts as 1 and a negative one counts from the
  // end, so -2 on "2024.03.15" gives "15". STR rounds halves away from zero (2.5 to 3, -2.5 to
  // -3), drops the sign of a result that rounds to zero, and fills the width with stars when the
  // number doesn't fit. Division by zero gives 0. An empty text is contained in nothing, yet any
  // text = "" is true.
  const QList<Case> cases = {
      // Fields, without regard to case, and literals.
      {"ILS48", 0, character(status)},
      {"ils48", 0, character(status)},
      {"AMOUNT", 0, number(12.5)},
      {"QTY", 1, number(-7)},
      {"AMOUNT", 1, number(0)},  // blank
      {"BORN", 0, date(QDate(1980, 2, 29))},
      {"BORN", 1, date(QDate())},
      {"PAID", 0, logical(true)},
      {"PAID", 1, logical(false)},
      {"\"가'[\"", 0, character(cp(u"가'["))},
      {"'a\"b'", 0, character("a\"b")},
      {"[a\"']", 0, character("a\"'")},
      {"12.5", 0, number(12.5)},
      {".5", 0, number(0.5)},
      {".t.", 0, logical(true)},
      {".F.", 0, logical(false)},
      // + - * / and unary signs, with their precedence.
      {"ILS01 + ILS48", 0, character("         5" + status)},
      {"\"가\" + '나'", 0, character(cp(u"가나"))},
      {"QTY + 1.5", 0, number(4.5)},
      {"QTY - 10", 0, number(-7)},
      {"2 + 3 * 4", 0, number(14)},
      {"(2 + 3) * 4", 0, number(20)},
      {"10 - 4 - 3", 0, number(3)},
      {"12 / 4 / 3", 0, number(1)},
      {"QTY / 0", 0, number(0)},
      {"-QTY * 2", 0, number(-6)},
      {"- -QTY + +1", 0, number(4)},
      // $ at character boundaries only.
      {"\"강남\" $ ILS45", 0, logical(true)},
      {"\"강북\" $ ILS45", 0, logical(false)},
      {"\"\" $ ILS45", 0, logical(false)},
      {"\"가\" $ \"같、\"", 0, logical(false)},  // B0 B0 A1 A2 holds B0 A1 across two characters
      {"\"가\" $ \"a같가\"", 0, logical(true)},
      {"\"bc\" $ \"abc\"", 0, logical(true)},
      {"\"abcd\" $ \"abc\"", 0, logical(false)},
      // = compares up to the length of the right side; == is exact.
      {"ILS48 = \"접수\"", 0, logical(true)},
      {"ILS48 = \"접수\"", 1, logical(true)},  // "접수완료" starts with it
      {"\"접수\" = ILS48", 0, logical(false)},
      {"ILS48 = \"\"", 0, logical(true)},
      {"ILS48 == \"접수\"", 0, logical(false)},
      {"TRIM(ILS48) == \"접수\"", 0, logical(true)},
      {"ILS48 <> \"접수\"", 1, logical(false)},
      {"ILS48 # \"취소\"", 0, logical(true)},
      {"ILS48 != \"접\"", 0, logical(false)},
      {"ILS01 >= \"         1\" .and. ILS01 <= \"        99\"", 0, logical(true)},
      {"ILS01 >= \"         1\" .and. ILS01 <= \"        99\"", 1, logical(false)},
      {"\"ab\" < \"abc\"", 0, logical(true)},
      {"\"abc\" < \"ab\"", 0, logical(false)},
      {"\"abc\" <= \"ab\"", 0, logical(true)},
      {"\"b\" > \"abc\"", 0, logical(true)},
      {"\"가\" > \"z\"", 0, logical(true)},  // CP949 bytes are unsigned
      {"QTY > 2.5 .and. QTY < 3.5 .and. QTY = 3 .and. QTY == 3", 0, logical(true)},
      {"BORN > BORN .or. BORN < BORN .or. BORN <> BORN", 0, logical(false)},
      {"PAID = .T. .and. .F. < .T.", 0, logical(true)},
      // Logical operators and their precedence.
      {".NOT. PAID", 0, logical(false)},
      {"!PAID", 1, logical(true)},
      {".T. .AND. .F.", 0, logical(false)},
      {".t. .or. .f.", 0, logical(true)},
      {".T. .OR. .T. .AND. .F.", 0, logical(true)},
      {".NOT. .F. .AND. .F.", 0, logical(false)},
      {"! QTY = 3", 0, logical(false)},
      {".T..AND..NOT.DELETED()", 0, logical(true)},
      // Functions.
      {"DELETED()", 0, logical(false)},
      {"deleted()", 1, logical(true)},
      {"RECNO()", 0, number(7)},
      {"SUBSTR(ILS52, 1, 4)", 0, character("2024")},
      {"SUBSTR(ILS52, 6)", 0, character("03.15")},
      {"SUBSTR(ILS52, 0, 2)", 0, character("20")},
      {"SUBSTR(ILS52, -2)", 0, character("15")},
      {"SUBSTR(ILS52, 9, 5)", 0, character("15")},
      {"SUBSTR(ILS52, 11, 5)", 0, character("")},
      {"SUBSTR(ILS48, 3, 2)", 0, character(cp(u"수"))},
      {"LEFT(ILS52, 4) + RIGHT(ILS52, 2)", 0, character("202415")},
      {"LEFT(ILS52, -1) + RIGHT(ILS52, 99)", 0, character("2024.03.15")},
      {"UPPER(\"a갵z\")", 0, character("A" + cp(u"갵") + "Z")},  // 갵 is 81 61: its 61 is not an 'a'
      {"TRIM(\"  a b  \") + RTRIM(\" c \")", 0, character("  a b c")},
      {"LTRIM(\"  a  \") + ALLTRIM(\"  b  \")", 0, character("a  b")},
      {"STR(QTY)", 0, character("         3")},
      {"STR(AMOUNT, 8, 2)", 0, character("   12.50")},
      {"STR(2.5, 3) + STR(-2.5, 3) + STR(0.125, 5, 2)", 0, character("  3 -3 0.13")},
      {"STR(-0.001, 4, 1)", 0, character(" 0.0")},
      {"STR(12345, 3)", 0, character("***")},
      {"VAL(\"  12.5abc\") + VAL(\"-3\") + VAL(\"abc\")", 0, number(9.5)},
      {"VAL(ILS01)", 1, number(120)},
      {"DTOS(BORN)", 0, character("19800229")},
      {"DTOS(BORN)", 1, character("        ")},
      {"EMPTY(ILS62) .and. EMPTY(AMOUNT) .and. EMPTY(BORN) .and. EMPTY(PAID)", 1, logical(true)},
      {"EMPTY(ILS48) .or. EMPTY(QTY) .or. EMPTY(BORN) .or. EMPTY(PAID)", 0, logical(false)},
      {"IIF(PAID, \"Y\", \"NO\")", 0, character("Y")},
      {"IIF(PAID, QTY, 0)", 1, number(0)},
      {"iif(deleted(), BORN, BORN)", 0, date(QDate(1980, 2, 29))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(QStringLiteral("%1 on row %2").arg(c.text).arg(c.row)));
    // Each case is compiled afresh, so no case can be helped or spoilt by what another one
    // evaluated.
    expectSame(evaluateOn(Expression::compile(c.text, kExpressionFields), c.row), c.expected);
  }
}

// An index needs keys of one length, so the width comes from the expression and not from the row.
// TRIM(ILS48)+ILS01 is 18 + 10 = 28 wide even where the trimmed text is 8 bytes: 8 + 10 bytes of
// text, then 10 blanks at the end.
TEST(ExpressionTest, KeysHaveTheExpressionsWidthAndSortInValueOrder) {
  struct Case {
    QString text;
    int row;
    QByteArray key;
  };
  const QByteArray status = cp(u"접수") + QByteArray(14, ' ');
  const QList<Case> cases = {
      {"ILS48+ILS01", 0, status + "         5"},                  // each field its full width
      {"TRIM(ILS48)+ILS01", 1, cp(u"접수완료") + "       120" + QByteArray(10, ' ')},  // padded to 28
      {"SUBSTR(ILS52, 1, 4) + LEFT(ILS48, 2)", 0, "2024" + cp(u"접")},
      {"DTOS(BORN)", 0, "19800229"},
      {"BORN", 0, "19800229"},
      {"BORN", 1, "        "},
      {"PAID", 0, "T"},
      {"DELETED()", 0, "F"},
      {"QTY", 0, dbf::numericKey(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.text));
    const Expression expression = Expression::compile(c.text, kExpressionFields);
    const QByteArray key = expression.key(RowView{rows()[c.row], 1});
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(key.size(), expression.width());
  }

  // Numbers and dates: memcmp order is value order.
  const QList<double> numbers = {-1e300, -1e10, -2.5, -1, -0.001, 0, 1e-300, 0.5, 1, 2, 10, 1e10, 1e300};
  // Comparing neighbours is enough, as the list itself ascends. It crosses the signs, the zero and
  // very large and very small exponents, where a plain byte copy of a double would sort wrongly.
  for (qsizetype i = 1; i < numbers.size(); ++i) {
    SCOPED_TRACE(numbers[i]);
    EXPECT_LT(dbf::numericKey(numbers[i - 1]), dbf::numericKey(numbers[i]));
  }
  // The two zeros are equal as numbers but differ in their sign bit; with different keys, a seek
  // for 0 would miss a row whose value came out as -0.0.
  EXPECT_EQ(dbf::numericKey(-0.0), dbf::numericKey(0));
  const Expression born = Expression::compile(u"BORN", kExpressionFields);
  // The blank date comes first because its key is eight spaces, and a space sorts below every
  // digit.
  QList<QByteArray> dates;
  for (const char* day : {"", "00010101", "19991231", "20000101", "99991231"})
    dates.append(born.key(RowView{rowBytes({{"BORN", QString::fromLatin1(day)}}), 1}));
  EXPECT_TRUE(std::is_sorted(dates.cbegin(), dates.cend()));
  // is_sorted accepts equal neighbours, so the set's size rules out two dates sharing one key;
  // together the two checks mean strictly ascending.
  EXPECT_EQ(dates.size(), QSet<QByteArray>(dates.cbegin(), dates.cend()).size());
}

TEST(ExpressionTest, FieldsPaddedWithNulsReadAsBlanksAndShortRowsAsBlanks) {
  QByteArray row = rows()[0];
  const int status = 1 + 10 + 10;  // offset of ILS48
  // "접수" fills the first 4 bytes of the field; the 14 bytes of padding after it become NULs.
  for (int i = status + 4; i < status + 18; ++i) row[i] = '\0';
  // The first half fails if TRIM leaves the NULs in place; the second compares 5 bytes, the fifth
  // being a NUL that has to equal a blank.
  const Expression trimmed = Expression::compile(u"TRIM(ILS48) == \"접수\" .and. ILS48 = \"접수 \"", kExpressionFields);
  EXPECT_TRUE(trimmed.isTrue(RowView{row, 1}));
  // The key must hold spaces too, or the same text would have two different keys depending on how
  // its row was padded.
  EXPECT_EQ(Expression::compile(u"ILS48", kExpressionFields).key(RowView{row, 1}), cp(u"접수") + QByteArray(14, ' '));

  const Expression tail = Expression::compile(u"ILS62 + STR(QTY) + DTOS(BORN)", kExpressionFields);
  // The row is cut after 21 bytes, just before ILS48, so all three fields lie past its end: 30
  // blanks for ILS62, a 0 right-justified in 10 for QTY, and 8 blanks for the date.
  EXPECT_EQ(tail.evaluate(RowView{row.first(status), 1}).text, QByteArray(30, ' ') + "         0        ");
  // An empty view lacks even the flag byte, and counts as not deleted.
  EXPECT_FALSE(Expression::compile(u"DELETED()", kExpressionFields).isTrue(RowView{}));
}

// The filters the register dialogs build, piece by piece as they do: each
// ticked condition appends its piece to ".T.", and the first 9 characters
// (".T. .and.") are dropped when any was appended.
QString scope(const QStringList& pieces) {
  const QString expression = QStringLiteral(".T.") + pieces.join(QString());
  // The cut goes by length alone, so every piece must begin with " .and."; otherwise part of its
  // condition would be lost. With no piece, ".T." stays and selects every row.
  return expression.size() > 3 ? expression.mid(9) : expression;
}
QString range(const QString& field, const QString& from, const QString& to) {
  // The bounds are compared as text, so they must be padded as the field is: "        99" lies
  // below "       120", while an unpadded "99" would lie above it.
  return QStringLiteral(" .and. ( %1 >= \"%2\" ) .and. ( %1 <= \"%3\")").arg(field, from, to);
}
QString equal(const QString& field, const QString& value) {
  // As = compares up to the length of the right side, this selects by prefix: "접수" also finds
  // "접수완료".
  return QStringLiteral(" .and. ( %1 = \"%2\" )").arg(field, value);
}
QString contains(const QString& field, const QString& value) {
  return QStringLiteral(" .and. ( \"%2\" $ %1 )").arg(field, value);
}
QString eitherRemark(const QString& value) {
  // The outer parentheses matter: .and. binds tighter than .or., so without them a row with the
  // text in ILS62 would pass whatever the other pieces say.
  return QStringLiteral(" .and. ( ( \"%1\" $ ILS61 ) .or. ( \"%1\" $ ILS62 ) )").arg(value);
}

TEST(ExpressionTest, FiltersOfTheRegisterDialogsSelectTheirRows) {
  const QList<QByteArray> placements = {
      rowBytes({{"ILS01", "         5"}, {"ILS52", "2024.03.15"}, {"ILS48", "접수"},
                {"ILS45", "서울 강남 가사"}, {"ILS61", "급여 협의"}}),
      rowBytes({{"ILS01", "       120"}, {"ILS52", "2023.12.31"}, {"ILS48", "접수완료"}, {"ILS45", "부산"},
                {"ILS62", "급여 200"}}),
      rowBytes({{"ILS01", "        42"}, {"ILS52", "    .  .  "}, {"ILS48", "취소"}, {"ILS45", "서울"}}),
  };
  struct Case {
    QString filter;
    QList<bool> selected;
  };
  // The third row's date is an empty mask, "    .  .  ", which sorts below any real date and so
  // fails a lower bound. Used as an upper bound, the same mask shuts out every dated row, which is
  // why that range selects nothing.
  const QList<Case> cases = {
      {scope({}), {true, true, true}},
      {scope({range("ILS01", "         1", "        99")}), {true, false, true}},
      {scope({range("ILS52", "2024.01.01", "2024.12.31")}), {true, false, false}},
      {scope({range("ILS52", "2024.01.01", "    .  .  ")}), {false, false, false}},
      {scope({equal("ILS48", "접수")}), {true, true, false}},
      {scope({equal("ILS48", "_")}), {false, false, false}},
      {scope({contains("ILS45", "서울")}), {true, false, true}},
      {scope({eitherRemark("급여")}), {true, true, false}},
      {scope({range("ILS01", "         1", "        99"), equal("ILS48", "접수"), contains("ILS45", "서울"),
              eitherRemark("급여")}),
       {true, false, false}},
      {"\"" + QStringLiteral("강남") + "\" $ ILS45 .and. !deleted()", {true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.filter));
    // The filter is compiled once and then run on every row, as a table would use it.
    const Expression filter = Expression::compileLogical(c.filter, kExpressionFields);
    for (qsizetype i = 0; i < placements.size(); ++i)
      EXPECT_EQ(filter.isTrue(RowView{placements[i], i + 1}), c.selected[i]) << "row " << i + 1;
  }
  EXPECT_EQ(scope({equal("ILS48", "V")}), QStringLiteral(" ( ILS48 = \"V\" )"));
}

TEST(ExpressionTest, QuotedTextsCompileBackToThemselves) {
  // Between them the texts hold each kind of quote, a lone opening bracket, an empty text and
  // operators that must stay plain text inside a literal.
  const QStringList texts = {"홍길동",          "say \"hi\"",      "it's",         "\"it's\"",
                             "[a 'b' \"c\"",    "",                "$ .and. ILS48", "a]b'c"};
  for (const QString& text : texts) {
    SCOPED_TRACE(qPrintable(text));
    const QString literal = dbf::quoteLiteral(text);
    const Expression expression = Expression::compile(literal, kExpressionFields);
    // A literal reads no field, so an empty row is enough.
    EXPECT_EQ(expression.evaluate(RowView{}).text, cp949::encode(text));
    EXPECT_TRUE(Expression::compile(literal + " == " + literal, kExpressionFields).isTrue(RowView{}));
  }
  EXPECT_EQ(dbf::quoteLiteral(u"a\"b"), QStringLiteral("'a\"b'"));
  // With both quotes in the text, brackets are left; just the closing one would end the literal
  // early, so a text that holds it as well can't be quoted at all.
  EXPECT_EQ(dbf::quoteLiteral(u"a\"b'c"), QStringLiteral("[a\"b'c]"));
  EXPECT_EQ(failureOf([] { dbf::quoteLiteral(u"a\"b'c]"); }), Failure::Kind::InvalidArgument);
  // The emoji has no CP949 code, so no literal could stand for it.
  EXPECT_EQ(failureOf([] { dbf::quoteLiteral(QString::fromUtf8("웃음 😀")); }), Failure::Kind::InvalidArgument);
}

TEST(ExpressionTest, FaultsNameTheExpressionAndTheirPosition) {
  struct Case {
    QString text;
    int position;  // 1-based
  };
  // Nesting deeper than 100 is refused at the parenthesis that exceeds it, the 101st.
  const QString deepParens = QString(150, u'(') + "1" + QString(150, u')');
  // The nth "-" stands at position 4 * (n - 1) + 3, so the hundredth is at 399. A chain of
  // subtractions counts towards the depth limit, unlike those of .and., .or. and +.
  const QString longChain = "1" + QStringLiteral(" - 1").repeated(150);
  // A fault at the end of the text is placed one past its last character: "ILS48 = " has 8, so 9.
  // Operands of the wrong type are reported at the operator, wrong arguments at the function's
  // name. "f(" gives 3 and not 1, so the missing argument is met before the unknown name.
  const QList<Case> cases = {
      {"", 1},
      {"   ", 1},
      {"ILS48 = ", 9},
      {"NOPE = \"a\"", 1},
      {"ILS48 = \"abc", 9},
      {"ILS48 = [abc", 9},
      {"ILS48 = 'abc\"", 9},
      {"FOO(1)", 1},
      {"QTY + SUBSTR(ILS48)", 7},
      {"UPPER(QTY)", 1},
      {"STR(QTY, QTY)", 1},
      {"STR(QTY, 0)", 1},
      {"STR(QTY, 5, 5)", 1},
      {"IIF(PAID, 1, \"a\")", 1},
      {"IIF(QTY, 1, 2)", 1},
      {"DELETED(1)", 1},
      {"ILS48 + QTY", 7},
      {"\"a\" $ QTY", 5},
      {"QTY = \"3\"", 5},
      {".NOT. QTY", 1},
      {"QTY .AND. .T.", 5},
      {"-ILS48", 1},
      {"NOTE = \"a\"", 1},
      {"(ILS48 = \"a\"", 13},
      {"ILS48 = \"a\")", 12},
      {"ILS48 = \"a\" ILS01", 13},
      {QString::fromUtf8("ILS48 = \"웃😀\""), 11},
      {"ILS48 .XOR. .T.", 7},
      {"QTY @ 1", 5},
      {"ILS48 = \"a\" .and.", 18},
      {"ILS48 = \"a\" .and. )", 19},
      {"f(", 3},
      {"SUBSTR(ILS48, 1,)", 17},
      {".", 1},
      {deepParens, 101},
      {QString(300, u'-') + "1", 100},
      {QString(300, u'!') + ".T.", 100},
      {longChain, 4 * 99 + 3},  // the 100th "-"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.text.left(40)));
    try {
      (void)Expression::compile(c.text, kExpressionFields);
      ADD_FAILURE() << "compiled";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), Failure::Kind::InvalidArgument);
      // The position is filled in after the text, so a case whose text holds a mark such as %1 or
      // %2 would spoil the expected message.
      const QString prefix = QStringLiteral("식 \"%1\"의 %2번째 글자에 오류가 있습니다: ").arg(c.text).arg(c.position);
      // Only the start is compared; the wording of the reason after the colon is left free.
      EXPECT_TRUE(failure.text().startsWith(prefix)) << failure.text().toStdString();
    }
  }
}

TEST(ExpressionTest, ConditionsMustBeLogical) {
  EXPECT_EQ(failureOf([] { Expression::compileLogical(u"ILS48", kExpressionFields); }), Failure::Kind::InvalidArgument);
  // The same text compiles as a plain expression, for it may serve as a key; it is refused only
  // when asked for a truth value.
  const Expression text = Expression::compile(u"ILS48", kExpressionFields);
  EXPECT_EQ(failureOf([&] { (void)text.isTrue(RowView{rows()[0], 1}); }), Failure::Kind::InvalidArgument);

  // A default-constructed expression means no condition and is true for every row, whereas
  // compiling an empty text is a fault.
  const Expression none;
  EXPECT_TRUE(none.isEmpty());
  EXPECT_TRUE(none.isTrue(RowView{rows()[0], 1}));
}

TEST(ExpressionTest, LongChainsOfAndOrAndConcatenationsStayShallow) {
  // 2000 terms are far past the depth of 100 at which nested expressions are refused, so these
  // chains must not add a level for each term.
  const QString ands = ".T." + QStringLiteral(" .and. QTY = 3").repeated(2000);
  EXPECT_TRUE(Expression::compileLogical(ands, kExpressionFields).isTrue(RowView{rows()[0], 1}));
  // Every term but the last is false, so the result is true only if evaluation gets through the
  // whole chain to PAID.
  const QString ors = ".F." + QStringLiteral(" .OR. ILS48 = \"x\"").repeated(2000) + " .or. PAID";
  EXPECT_TRUE(Expression::compileLogical(ors, kExpressionFields).isTrue(RowView{rows()[0], 1}));
  // Each "1I" marks a seam between two names, so the replacement puts a + there: 500 fields of 10
  // bytes, 5000 in all.
  const Expression concat = Expression::compile(QStringLiteral("ILS01").repeated(500).replace("1I", "1+I"), kExpressionFields);
  EXPECT_EQ(concat.width(), 5000);
  EXPECT_EQ(concat.key(RowView{rows()[0], 1}), QByteArray("         5").repeated(500));
  // 3000 fields of 30 bytes would make 90000; the test shows that the limit lies between this and
  // the 5000 accepted above, not where exactly.
  EXPECT_EQ(failureOf([] { Expression::compile(QStringLiteral("ILS45").repeated(3000).replace("5I", "5+I"), kExpressionFields); }),
            Failure::Kind::InvalidArgument);  // wider than a text value may be
}

}  // namespace
