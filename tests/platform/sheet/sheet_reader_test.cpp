#include "tests/support/failure_kind.h"
#include "platform/sheet/sheet_reader.h"


#include <gtest/gtest.h>

namespace {

// The fixtures are made by tools/make_sheet_fixtures.py with libraries that
// are not ours.
QString fixture(const char* name) {
  return QStringLiteral(PLACEON_SOURCE_DIR "/tests/foundation/excel/fixtures/") +
         QString::fromLatin1(name);
}

class SheetFormats : public testing::TestWithParam<const char*> {};

TEST_P(SheetFormats, ReadsTheSeekerSheetCellForCell) {
  const QList<QStringList> rows = sheet::readFirstSheet(fixture(GetParam()));
  ASSERT_EQ(rows.size(), 11);
  EXPECT_EQ(rows[0], (QStringList{"코드", "성명", "전화", "나이", "메모"}));
  EXPECT_EQ(rows[1], (QStringList{"0001", "김민수", "010-1234-5678", "31", "서울 강남구"}));
  EXPECT_EQ(rows[2],
            (QStringList{"0002", "이영희", "02-555-0101", "45"}));  // the empty last cell ends the row
  EXPECT_EQ(rows[4], (QStringList{"", "빈 키", "", "40", "키가 비어 있음"}));
  EXPECT_EQ(rows[5][3], QStringLiteral("52.5"));
  EXPECT_EQ(rows[7][4], QStringLiteral("\"인용\" 메모"));
  EXPECT_TRUE(rows[8].isEmpty());
  EXPECT_EQ(rows[10], (QStringList{"0008", "강하늘", "010-6666-7777", "34", "끝"}));
}

INSTANTIATE_TEST_SUITE_P(XlsAndXlsx, SheetFormats, testing::Values("seekers.xls", "seekers.xlsx"));

TEST(SheetReader, KeepsColumnsUpToTheLimit) {
  const QList<QStringList> rows = sheet::readFirstSheet(fixture("wide.xlsx"));
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].size(), 102);
  EXPECT_EQ(rows[1][101], QStringLiteral("v102"));
}

TEST(SheetReader, RefusesWhatItCannotRead) {
  struct Case {
    const char* file;
    int rowLimit;
    Failure::Kind kind;
  };
  const Case cases[] = {
      {"missing.xlsx", sheet::kDefaultRowLimit, Failure::Kind::NotFound},
      {"not_a_sheet.xlsx", sheet::kDefaultRowLimit, Failure::Kind::Corruption},
      {"damaged.xlsx", sheet::kDefaultRowLimit, Failure::Kind::Corruption},
      {"damaged.xls", sheet::kDefaultRowLimit, Failure::Kind::Corruption},
      {"encrypted.xlsx", sheet::kDefaultRowLimit, Failure::Kind::InvalidArgument},
      {"encrypted.xls", sheet::kDefaultRowLimit, Failure::Kind::InvalidArgument},
      {"seekers.xlsx", 10, Failure::Kind::InvalidArgument},
      {"seekers.xls", 10, Failure::Kind::InvalidArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(failureOf([&] { sheet::readFirstSheet(fixture(c.file), c.rowLimit); }), c.kind);
  }
  EXPECT_NO_THROW(sheet::readFirstSheet(fixture("seekers.xlsx"), 11));
}

TEST(SheetReader, NamesTheProblemForTheUser) {
  try {
    sheet::readFirstSheet(fixture("encrypted.xlsx"));
    FAIL();
  } catch (const Failure& failure) {
    EXPECT_TRUE(failure.text().contains(QStringLiteral("암호"))) << failure.text().toStdString();
    EXPECT_TRUE(failure.text().contains(QStringLiteral("encrypted.xlsx")));
  }
}

}  // namespace
