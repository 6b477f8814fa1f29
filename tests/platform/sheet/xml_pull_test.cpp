// The sheet XML as writers other than the usual ones write it: prefixes,
// entities, character references, CDATA, comments, self-closing cells; and
// what the reader refuses.
#include "tests/support/failure_kind.h"
#include "platform/sheet/sheet_formats.h"
#include "platform/sheet/xml_pull.h"

#include <cstring>

namespace {

QList<QStringList> rowsOf(const QByteArray& sheetData, const sheet::detail::SheetCeilings& ceilings = {}) {
  const QByteArray document = "<?xml version=\"1.0\"?><x:worksheet xmlns:x=\"m\"><x:sheetData>" + sheetData +
                              "</x:sheetData></x:worksheet>";
  qsizetype at = 0;
  // One byte at a time, so every token is split across reads.
  sheet::detail::XmlPull xml(
      [&](char* buffer, qint64) {
        if (at >= document.size()) return qint64(0);
        *buffer = document[at++];
        return qint64(1);
      },
      QStringLiteral("t.xlsx"));
  QList<QStringList> rows;
  const sheet::detail::SheetStyles styles{{QStringLiteral("공유")}, {}};
  sheet::detail::streamSheetRows(xml, styles, QStringLiteral("t.xlsx"), 100,
                                 sheet::RowsBeyond::Refuse, [&rows](int row, const QStringList& cells, bool) {
                                   EXPECT_EQ(row, rows.size());
                                   rows.append(cells);
                                   return true;
                                 },
                                 {}, ceilings);
  return rows;
}

TEST(SheetXml, ReadsTheFormsWritersUse) {
  const struct {
    const char* xml;
    QList<QStringList> rows;
  } cases[] = {
      {"<x:row r=\"1\"><x:c r=\"B1\" t=\"inlineStr\"><x:is><x:t>a&amp;b&lt;&#54620;&#xAD6D;</x:t></x:is></x:c></x:row>",
       {{"", "a&b<한국"}}},
      {"<x:row r=\"2\"><x:c r=\"A2\" t=\"s\"><x:v>0</x:v></x:c><x:c t=\"b\"><x:v>1</x:v></x:c></x:row>",
       {{}, {"공유", "TRUE"}}},
      {"<!-- note --><x:row><x:c><x:v><![CDATA[<1>]]></x:v></x:c><x:c/><x:c><x:v>2\r\n3</x:v></x:c></x:row>",
       {{"<1>", "", "2\n3"}}},
      {"<x:row r='1'><x:c r='A1' t='inlineStr'><x:is><x:r><x:t>가</x:t></x:r><x:rPh><x:t>카</x:t></x:rPh>"
       "<x:r><x:t xml:space=\"preserve\"> 나</x:t></x:r></x:is></x:c></x:row>",
       {{"가 나"}}},
      // The format's escapes: a line break, an escaped underscore, and
      // texts that only look like escapes.
      {"<x:row><x:c t=\"inlineStr\"><x:is><x:t>메모_x000D_\n둘째_x005F_x0041_</x:t></x:is></x:c>"
       "<x:c t=\"str\"><x:v>_x0041__x00_x4_X0042_</x:v></x:c><x:c><x:v>1_x0041_</x:v></x:c></x:row>",
       {{"메모\r\n둘째_x0041_", "A_x00_x4B", "1_x0041_"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(rowsOf(c.xml), c.rows) << c.xml;
}

TEST(SheetXml, RefusesMalformedAndDeclaredXml) {
  const char* cases[] = {
      "<x:row><x:c><x:v>1</x:c></x:row>",                       // crossed tags
      "<x:row><x:c><x:v>&bogus;</x:v></x:c></x:row>",           // unknown entity
      "<x:row><x:c><x:v>&#xD800;</x:v></x:c></x:row>",          // a lone surrogate
      "<x:row><x:c r=\"A1\"t=\"s\"><x:v>0</x:v></x:c></x:row>",  // attributes run together
      "<x:row><x:c><x:v>1</x:v></x:c>",                         // cut short
      "<x:c><x:v>1</x:v></x:c>",                                // a cell outside a row
      "<x:row r=\"2\"/><x:row r=\"1\"/>",                          // rows out of their order
      "<!DOCTYPE x []><x:row/>",                                // a document type
  };
  for (const char* xml : cases) EXPECT_EQ(failureOf([&] { rowsOf(xml); }), Failure::Kind::Corruption) << xml;
}

// Every cell the rows write counts against the ceiling on cells, those
// that show nothing too (empty, or beyond the columns read); and no sheet
// has a row past the format's last, empty or not.
TEST(SheetXml, CountsEveryCellAndRowAgainstItsCeiling) {
  const QByteArray fourCells = "<x:row><x:c/><x:c r=\"B1\"><x:v>1</x:v></x:c><x:c r=\"IW1\"><x:v>2</x:v></x:c></x:row>"
                               "<x:row><x:c r=\"C2\"/></x:row>";
  const struct {
    const char* what;
    QByteArray xml;
    qint64 cells;  // the ceiling
    const char* refusal;  // what the refusal names; none when the rows are read
  } cases[] = {
      {"as many cells as the ceiling", fourCells, 4, nullptr},
      {"a cell more", fourCells, 3, "칸 모두 3칸"},
      {"the format's last row", "<x:row r=\"1048576\"/>", 4, nullptr},
      {"an empty row past it", "<x:row r=\"1048577\"/>", 4, "1,048,576"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.refusal) {
      EXPECT_NO_THROW(rowsOf(c.xml, {.cells = c.cells}));
      continue;
    }
    try {
      rowsOf(c.xml, {.cells = c.cells});
      ADD_FAILURE() << "read";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), Failure::Kind::InvalidArgument);
      EXPECT_TRUE(failure.text().contains(QString::fromUtf8(c.refusal))) << failure.text().toStdString();
    }
  }
}

}  // namespace
