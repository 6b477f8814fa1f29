// Field values: what each setter stores, byte for byte, and what it refuses.

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using dbf::FieldDef;
using dbf::Table;

// Fixture with one table of character, numeric, date and logical fields and a single blank row
// that stays current. Setters change the row in memory, so most tests check recordBytes() without
// a commit().
class ValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order fixes the field numbers used below: NAME is 0 and PRICE is 2.
    Table::create(m_dir.path() + QStringLiteral("/VAL.DBF"),
                  {{QStringLiteral("NAME"), 'C', 10, 0}, {QStringLiteral("SHORT"), 'C', 4, 0},
                   {QStringLiteral("PRICE"), 'N', 8, 2}, {QStringLiteral("QTY"), 'N', 5, 0},
                   {QStringLiteral("DAY"), 'D', 8, 0}, {QStringLiteral("PAID"), 'L', 1, 0}});
    m_table.setFolder(m_dir.path());
    m_table.setTableName(QStringLiteral("VAL.DBF"));
    m_table.open();
    m_table.append();
  }

  // The stored bytes of a field of the current row.
  QByteArray stored(QStringView field) const {
    const int index = m_table.fieldIndex(field);
    return m_table.recordBytes().sliced(m_table.fieldOffset(index), m_table.fields()[index].width).toByteArray();
  }

  QTemporaryDir m_dir;
  Table m_table;
};

TEST_F(ValueTest, TextIsStoredAsPaddedOrCutCp949) {
  struct Case {
    const char* field;
    QString value;
    QByteArray bytes;
  };
  // Widths count bytes, and a Hangul syllable takes two in CP949: three syllables are 6 bytes and
  // get 4 blanks in NAME. In SHORT, one letter and two syllables make 5 bytes; cutting at 4 would
  // split the second, so it is dropped whole and a blank fills the place.
  const QList<Case> cases = {
      {"NAME", QStringLiteral("홍길동"), cp949::encode(u"홍길동") + "    "},
      {"NAME", QStringLiteral("ABCDEFGHIJKL"), "ABCDEFGHIJ"},
      {"SHORT", QStringLiteral("가나다"), cp949::encode(u"가나") + ""},
      {"SHORT", QStringLiteral("a똠똠"), cp949::encode(u"a똠") + " "},  // never half a character
      {"SHORT", QStringLiteral("ab똠"), cp949::encode(u"ab똠")},
      {"SHORT", QString(), "    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    m_table.setText(QString::fromLatin1(c.field), c.value);
    EXPECT_EQ(stored(QString::fromLatin1(c.field)), c.bytes);
    // Reading gives the full width back, padding included.
    EXPECT_EQ(m_table.text(QString::fromLatin1(c.field)), cp949::decode(c.bytes));
  }
}

TEST_F(ValueTest, NumbersAreRightAlignedWithTheFieldsDecimals) {
  struct Case {
    const char* field;
    double value;
    QByteArray bytes;
  };
  // Values are rounded to the field's decimals and padded on the left. 12345.67 fills all 8 places
  // of PRICE, and -0.001 rounds to zero and loses its sign. 0.125 is exact in binary, so it is a
  // true half and shows the rounding rule.
  const QList<Case> cases = {
      {"PRICE", 3.14159, "    3.14"}, {"PRICE", -2.5, "   -2.50"},     {"PRICE", 12345.67, "12345.67"},
      {"PRICE", -0.001, "    0.00"},  {"QTY", 99999, "99999"},         {"QTY", -42, "  -42"},
      {"QTY", 2.5, "    3"},        {"PRICE", 0.125, "    0.13"},  // halves round away from zero
      {"QTY", 0, "    0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    m_table.setNumber(QString::fromLatin1(c.field), c.value);
    EXPECT_EQ(stored(QString::fromLatin1(c.field)), c.bytes);
    EXPECT_EQ(m_table.text(QString::fromLatin1(c.field)), QString::fromLatin1(c.bytes));
  }
  // Text put into a numeric field is parsed and formatted anew, so the blanks go and the second
  // decimal appears.
  m_table.setText(u"PRICE", u" 7.5 ");
  EXPECT_EQ(stored(u"PRICE"), "    7.50");
  EXPECT_DOUBLE_EQ(m_table.number(u"PRICE"), 7.5);
  // Empty text stores blanks, not a zero, though number() reads both as 0.
  m_table.setText(u"QTY", u"");
  EXPECT_EQ(stored(u"QTY"), "     ");
  EXPECT_EQ(m_table.number(u"QTY"), 0);
  // number() also works on a character field by parsing its text without the blanks around it.
  // Text that is not a number as a whole gives 0, so 12abc is not read as 12.
  m_table.setText(u"NAME", u"  -12.5");
  EXPECT_DOUBLE_EQ(m_table.number(u"NAME"), -12.5);
  m_table.setText(u"NAME", u"12abc");
  EXPECT_EQ(m_table.number(u"NAME"), 0);
}

TEST_F(ValueTest, DatesAndLogicalsAsDbaseStoresThem) {
  // A leap day, stored as eight digits without separators. The null date is stored as blanks and
  // comes back as null.
  m_table.setDate(u"DAY", QDate(2024, 2, 29));
  EXPECT_EQ(stored(u"DAY"), "20240229");
  EXPECT_EQ(m_table.date(u"DAY"), QDate(2024, 2, 29));
  m_table.setDate(u"DAY", QDate());
  EXPECT_EQ(stored(u"DAY"), "        ");
  EXPECT_TRUE(m_table.date(u"DAY").isNull());
  m_table.setText(u"DAY", u"19991231");
  EXPECT_EQ(m_table.text(u"DAY"), QStringLiteral("19991231"));

  struct Case {
    QString value;
    char byte;
    bool logical;
  };
  // Either case is taken and y and n are turned into T and F. Empty text is stored as a question
  // mark, the unknown state, which logical() reads as false.
  for (const Case& c : QList<Case>{{QStringLiteral("T"), 'T', true},
                                   {QStringLiteral("y"), 'T', true},
                                   {QStringLiteral("n"), 'F', false},
                                   {QStringLiteral("F"), 'F', false},
                                   {QStringLiteral("?"), '?', false},
                                   {QString(), '?', false}}) {
    SCOPED_TRACE(c.value.toStdString());
    m_table.setText(u"PAID", c.value);
    EXPECT_EQ(stored(u"PAID"), QByteArray(1, c.byte));
    EXPECT_EQ(m_table.logical(u"PAID"), c.logical);
  }
  m_table.setLogical(u"PAID", true);
  EXPECT_EQ(m_table.text(u"paid"), QStringLiteral("T"));
}

TEST_F(ValueTest, RefusedValuesChangeNothingAndNameTheField) {
  m_table.setText(u"NAME", u"before");
  m_table.setNumber(u"PRICE", 1);
  m_table.setText(u"DAY", u"20240101");
  m_table.setText(u"PAID", u"T");
  // All the bytes of the row, taken once: a refused value must leave the other fields alone as
  // well as its own.
  const QByteArray before = m_table.recordBytes().toByteArray();
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* field;
  };
  // The widths decide the number cases: 123456.789 becomes 123456.79, 9 characters for 8 places,
  // and -10000 takes 6 for the 5 of QTY. In the first case the leading letter could be encoded,
  // but the value is refused as a whole. 20241301 has the right form but a month 13.
  const QList<Case> cases = {
      {"character CP949 cannot hold", [&] { m_table.setText(u"NAME", u"a😀"); }, "NAME"},
      {"number too wide", [&] { m_table.setNumber(u"PRICE", 123456.789); }, "PRICE"},
      {"number too wide by its sign", [&] { m_table.setNumber(u"QTY", -10000); }, "QTY"},
      {"not a number", [&] { m_table.setText(u"QTY", u"12x"); }, "QTY"},
      {"infinity", [&] { m_table.setNumber(u"QTY", std::numeric_limits<double>::infinity()); }, "QTY"},
      {"not a date", [&] { m_table.setText(u"DAY", u"20241301"); }, "DAY"},
      {"date of the wrong form", [&] { m_table.setText(u"DAY", u"2024.01.01"); }, "DAY"},
      {"not a logical", [&] { m_table.setText(u"PAID", u"X"); }, "PAID"},
      {"number into a character field", [&] { m_table.setNumber(u"NAME", 1); }, "NAME"},
      {"date into a numeric field", [&] { m_table.setDate(u"QTY", QDate(2024, 1, 1)); }, "QTY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.set();
      ADD_FAILURE() << "accepted";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), Failure::Kind::InvalidArgument);
      // The text must name both field and table, so that the user can tell which value was
      // refused.
      EXPECT_TRUE(failure.text().contains(QString::fromLatin1(c.field))) << failure.what();
      EXPECT_TRUE(failure.text().contains(QStringLiteral("VAL.DBF"))) << failure.what();
    }
    EXPECT_EQ(m_table.recordBytes().toByteArray(), before);
  }
}

TEST_F(ValueTest, ValuesSurviveCommitAndReopen) {
  m_table.setText(u"NAME", u"김철수");
  m_table.setNumber(u"PRICE", 1234.5);
  m_table.setDate(u"DAY", QDate(2023, 12, 31));
  m_table.setLogical(u"PAID", true);
  m_table.commit();
  // Taken after commit() and compared byte for byte after reopening, so a change in padding or
  // alignment would show too.
  const QByteArray row = m_table.recordBytes().toByteArray();
  m_table.close();
  // open() lands on the first visible row, here the one row of the table.
  m_table.open();
  EXPECT_EQ(m_table.recordBytes().toByteArray(), row);
  EXPECT_EQ(m_table.text(u"NAME"), QStringLiteral("김철수    "));
  EXPECT_DOUBLE_EQ(m_table.number(u"PRICE"), 1234.5);
  EXPECT_EQ(m_table.date(u"DAY"), QDate(2023, 12, 31));
  EXPECT_TRUE(m_table.logical(u"PAID"));
  EXPECT_EQ(m_table.text(0), m_table.text(u"name"));
}

TEST_F(ValueTest, UnknownFieldsAndTheEndAreFailures) {
  EXPECT_EQ(m_table.fieldIndex(u"Price"), 2);
  EXPECT_EQ(m_table.fieldIndex(u"NOPE"), -1);
  EXPECT_THROW(m_table.text(u"NOPE"), Failure);
  // The table has six fields, so 17 is out of range; an index is checked just as a name is.
  EXPECT_THROW(m_table.text(17), Failure);
  // Leaves the single row. At the end, reading gives blanks of the field's width, but setting is
  // refused as NotFound because there is no row to hold the value.
  m_table.skip();
  ASSERT_TRUE(m_table.eof());
  EXPECT_EQ(m_table.text(u"NAME"), QStringLiteral("          "));
  try {
    m_table.setText(u"NAME", u"x");
    ADD_FAILURE() << "set at the end";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::NotFound);
  }
}

}  // namespace
