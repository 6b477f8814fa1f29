#include "foundation/excel/caption_columns.h"

#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A sheet an export wrote, as the user may have changed it: each sheet
// column fills the export column its caption names, in turn where the
// export gives a caption to two columns; what the export does not know is
// named and fills nothing. A sheet most of whose captions are not the
// export's is read in the export's order.
TEST(CaptionColumns, EachSheetColumnFillsTheColumnItsCaptionNames) {
  const QStringList exported = {u"관리번호"_s, u"구인자명"_s, u"관계"_s, u"비상전화"_s, u"관계"_s};
  struct Case {
    const char* what;
    QStringList sheet;
    bool byCaption;
    QList<int> exportColumns;  // per sheet column
    QStringList ignored;
    QStringList missingCode;  // of the required column 0
  };
  const Case cases[] = {
      {"the export's own row", exported, true, {0, 1, 2, 3, 4}, {}, {}},
      {"a column added at the end",
       exported + QStringList{u"메모"_s}, true, {0, 1, 2, 3, 4, -1}, {u"F열 '메모'"_s}, {}},
      {"a column added in the middle, blanks around captions",
       {u" 관리번호 "_s, u"메모"_s, u"구인자명"_s, u""_s, u"관계"_s}, true, {0, -1, 1, -1, 2}, {u"B열 '메모'"_s}, {}},
      {"a repeated caption used once, twice, three times",
       {u"관계"_s, u"관리번호"_s, u"관계"_s, u"관계"_s}, true, {2, 0, 4, -1}, {u"D열 '관계'"_s}, {}},
      {"columns moved", {u"비상전화"_s, u"관리번호"_s}, true, {3, 0}, {}, {}},
      {"the code's column left out", {u"구인자명"_s, u"비상전화"_s, u"메모"_s}, true, {1, 3, -1}, {u"C열 '메모'"_s},
       {u"관리번호"_s}},
      {"none of the export's captions: read in order", {u"번호"_s, u"이름"_s}, false, {0, 1}, {}, {}},
      {"a sheet of its own with a few of the export's captions: read in order",
       {u"관리번호"_s, u"구인자명"_s, u"열3"_s, u"열4"_s, u"열5"_s}, false, {0, 1, 2, 3, 4}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CaptionColumns columns(exported, c.sheet);
    EXPECT_EQ(columns.byCaption(), c.byCaption);
    QList<int> exportColumns;
    for (int sheet = 0; sheet < c.sheet.size(); ++sheet)
      exportColumns.append(c.byCaption ? columns.exportColumn(sheet) : columns.sheetColumn(sheet));
    EXPECT_EQ(exportColumns, c.exportColumns);
    EXPECT_EQ(columns.ignored(), c.ignored);
    EXPECT_EQ(columns.missing({0}), c.missingCode);
  }
}

TEST(CaptionColumns, ColumnLettersGoOnPastZ) {
  EXPECT_EQ(sheetColumnLetters(0), u"A"_s);
  EXPECT_EQ(sheetColumnLetters(25), u"Z"_s);
  EXPECT_EQ(sheetColumnLetters(26), u"AA"_s);
  EXPECT_EQ(sheetColumnLetters(99), u"CV"_s);
}

}  // namespace
