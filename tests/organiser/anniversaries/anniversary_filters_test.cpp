// The list's range and search texts reach the engine as literals: quotes
// and "$" are searched for, never read as part of the expression.
#include "organiser/anniversaries/anniversary_filters.h"
#include "organiser/anniversaries/anniversary_seek.h"
#include "tests/organiser/anniversaries/anniversary_fixture.h"
#include "tests/support/failure_kind.h"

namespace {

// Holds five rows whose solar dates all fall in May 2024. Four belong to the list and carry quotes
// and "$" in different fields; the fifth is one the list's own filter must leave out.
class AnniversaryFiltersTest : public AnniversaryFolderTest {
 protected:
  void SetUp() override {
    AnniversaryFolderTest::SetUp();
    const QStringList contents = {QStringLiteral("생일\"기념"), QStringLiteral("결혼'기념"), QStringLiteral("개업$"),
                                  QStringLiteral("생일")};
    // SLMS04 is given here although addAnniversary sets it as well. The text from this list comes
    // later and has to win, since the range cases look for it.
    for (int i = 0; i < contents.size(); ++i)
      addAnniversary("M", i + 1, QStringLiteral("1970.05.0%1").arg(i + 1), QStringLiteral("양"), QStringLiteral("Y"),
                     {{"SLMS00", code(i + 1)},
                      {"SLMS04", contents[i]},
                      {"SLMS06", QStringLiteral("홍\"길%1").arg(i)},
                      {"SLMS08", i == 2 ? QStringLiteral("50$ 할인") : QStringLiteral("메모")},
                      {"SLDM05", QStringLiteral("2024.05.0%1").arg(i + 1)},
                      {"SLDM12", i == 0 ? QStringLiteral("VIP\"A") : QStringLiteral("일반")}});
    // This row's date and name would fit the searches, so a count of 5 instead of 4 means that the
    // list's base filter was lost.
    addAnniversary("M", 9, QStringLiteral("1900.00.00"), QStringLiteral("양"), QStringLiteral("Y"),
                   {{"SLDM05", QStringLiteral("2024.05.01")}, {"SLMS06", QStringLiteral("홍\"길9")}});
    xOpenSLMS(dataFolder(), table, false, false);
  }

  // setFilter replaces the filter before it, so the cases do not add up.
  qint64 rowsOf(const QString& filter) {
    table.setFilter(filter);
    return table.visibleCount();
  }

  dbf::Table table;
};

TEST_F(AnniversaryFiltersTest, RangeTextsAreLiterals) {
  const QString base = anniversaryBaseFilter();
  const QString from = QStringLiteral("2024.05.01");
  const QString to = QStringLiteral("2024.05.31");
  // Both ends of the range count: 2024.05.01 to 2024.05.02 gives two rows. The last check below
  // takes cases 1 and 2 by index and nests them, rows 1 and 2 narrowed to row 1, so new cases
  // belong after these.
  const struct {
    AnniversaryRange range;
    qint64 rows;
  } cases[] = {
      {{from, to, {}, {}}, 4},
      {{from, QStringLiteral("2024.05.02"), {}, {}}, 2},
      {{from, to, QStringLiteral("생일\"기념"), {}}, 1},
      {{from, to, QStringLiteral("결혼'기념"), {}}, 1},
      {{from, to, QStringLiteral("개업$"), {}}, 1},
      {{from, to, {}, QStringLiteral("VIP\"A")}, 1},
      // Text that would widen an expression pasted into it finds nothing.
      {{from, to, QStringLiteral("\" .or. .T. .or. \""), {}}, 0},
      {{from, to, {}, QStringLiteral("') .or. ('")}, 0},
      {{from, QStringLiteral("\" ) .or. ( \""), {}, {}}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rowsOf(anniversaryRangeFilter(base, c.range)), c.rows) << c.range.description.toStdString();
  // A second range narrows the first.
  EXPECT_EQ(rowsOf(anniversaryRangeFilter(anniversaryRangeFilter(base, cases[1].range), cases[2].range)), 1);
  // The text holds a double quote, an apostrophe and a closing bracket, the end marks of all three
  // kinds of xBase string literal. No literal can hold it, so the filter is refused with an error.
  EXPECT_EQ(failureOf([&] { anniversaryRangeFilter(base, {from, to, QStringLiteral("a\"b'c]"), {}}); }),
            Failure::Kind::InvalidArgument);
}

TEST_F(AnniversaryFiltersTest, SearchTextsAreLiterals) {
  using Outcome = AnniversarySeekResult::Outcome;
  // Names and notes are searched for a part of the text, so the shared beginning of the name finds
  // four rows and adding "2" finds one. "$" is the engine's own "contained in" operator, yet as a
  // search text it finds just the note that has it. Blank text is reported as Blank and not as a
  // match of every row.
  const struct {
    AnniversarySeekItem item;
    const char* text;
    Outcome outcome;
    qint64 count;
  } cases[] = {
      {AnniversarySeekItem::Name, "홍\"길", Outcome::Many, 4},  // not the row outside the list
      {AnniversarySeekItem::Name, "홍\"길2", Outcome::One, 1},
      {AnniversarySeekItem::Note, "50$", Outcome::One, 1},
      {AnniversarySeekItem::Note, "$", Outcome::One, 1},
      {AnniversarySeekItem::Note, "\" $ SLMS08 .or. \"", Outcome::None, 0},
      {AnniversarySeekItem::SolarDate, "2024.05.03", Outcome::One, 1},
      {AnniversarySeekItem::Code, "3", Outcome::One, 1},
      {AnniversarySeekItem::Code, "33", Outcome::None, 0},
      {AnniversarySeekItem::Name, "  ", Outcome::Blank, 0},
  };
  // All searches use the same open table, so one that left a narrower filter behind would spoil
  // the counts after it.
  for (const auto& c : cases) {
    const AnniversarySeekResult result = seekAnniversary(table, c.item, QString::fromUtf8(c.text));
    EXPECT_EQ(result.outcome, c.outcome) << c.text;
    EXPECT_EQ(result.count, c.count) << c.text;
  }
  // A search also moves the table to the row it found. The blank before the 3 must not matter,
  // although the stored code is padded to ten places.
  seekAnniversary(table, AnniversarySeekItem::Code, QStringLiteral(" 3"));
  EXPECT_EQ(table.text(u"SLMS01"), QStringLiteral("M") + code(3)) << "nine blanks and 3";
}

}  // namespace
