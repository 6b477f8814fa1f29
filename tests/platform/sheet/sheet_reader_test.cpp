#include "tests/support/another_program_sheet.h"
#include "tests/support/failure_kind.h"
#include "tests/support/run_program.h"
#include "platform/sheet/sheet_formats.h"
#include "platform/sheet/sheet_reader.h"

#include <QFile>
#include <QTemporaryDir>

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

// Asked to, either format marks its number cells, so that a reader tells
// the number a sheet made of "0031" from the text "31"; texts of digits
// stay unmarked.
TEST_P(SheetFormats, MarksNumberCellsWhenAsked) {
  QList<QStringList> rows;
  sheet::forEachMarkedRow(
      fixture(GetParam()),
      [&rows](int, const QStringList& cells, bool) {
        rows.append(cells);
        return true;
      },
      sheet::kDefaultRowLimit, sheet::RowsBeyond::Refuse, 0, sheet::NumberCells::Marked);
  ASSERT_EQ(rows.size(), 11);
  const QString mark(QChar(sheet::kNumberMark));
  EXPECT_EQ(rows[1], (QStringList{"0001", "김민수", "010-1234-5678", mark + "31", "서울 강남구"}));
  EXPECT_EQ(sheet::numberCell(rows[5][3]), QStringLiteral("52.5"));
  EXPECT_EQ(sheet::withoutNumberMark(rows[5][3]), QStringLiteral("52.5"));
  EXPECT_EQ(sheet::numberCell(rows[1][0]), QString());
  EXPECT_EQ(sheet::withoutNumberMark(rows[1][0]), QStringLiteral("0001"));
}

INSTANTIATE_TEST_SUITE_P(XlsAndXlsx, SheetFormats, testing::Values("seekers.xls", "seekers.xlsx"));

// A number cell of a date or time style (built-in or the workbook's own)
// reads as the date or time it shows, as the binary format's do; a text of
// digits, shared or inline, stays as typed.
TEST(SheetReader, ReadsDateAndTimeCellsAsTheyShowAndTextsAsTyped) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("dates.xlsx"));
  writeAsAnotherProgram(path, {{QStringLiteral("S"),
                                {{QStringLiteral("2024-01-05"), QStringLiteral("14:30"), QStringLiteral("20261")},
                                 {QStringLiteral("2026.12.31"), QStringLiteral("09:05"), QStringLiteral("45296")},
                                 {QStringLiteral("45296"), QStringLiteral("20261")}}}});
  // The times are of styles without seconds: they read as they show.
  EXPECT_EQ(sheet::readFirstSheet(path),
            (QList<QStringList>{{QStringLiteral("2024-01-05"), QStringLiteral("14:30"), QStringLiteral("20261")},
                                {QStringLiteral("2026-12-31"), QStringLiteral("09:05"), QStringLiteral("45296")},
                                {QStringLiteral("45296"), QStringLiteral("20261")}}));
}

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

// Rows hidden by the user or a filter are told apart in both formats, as
// spreadsheet libraries that are not ours write them: sheet rows 3 and 5
// hidden, row 6 hidden and empty, row 7 an ordinary row after them.
TEST_P(SheetFormats, TellsWhichRowsTheSheetHides) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QString::fromLatin1(GetParam()).replace(QStringLiteral("seekers"), QStringLiteral("hidden")));
  const QString script =
      path.endsWith(QStringLiteral(".xls"))
          ? QStringLiteral("import sys, xlwt\nbook = xlwt.Workbook(encoding='utf-8')\nsheet = book.add_sheet('s')\n"
                           "for r in range(7):\n"
                           "    if r != 5: sheet.write(r, 0, '행%d' % (r + 1))\n"
                           "for r in (2, 4, 5): sheet.row(r).hidden = True\n"
                           "book.save(sys.argv[1])\n")
          : QStringLiteral("import sys, openpyxl\nbook = openpyxl.Workbook()\nsheet = book.active\n"
                           "for r in range(1, 8):\n"
                           "    if r != 6: sheet.cell(row=r, column=1, value='행%d' % r)\n"
                           "for r in (3, 5, 6): sheet.row_dimensions[r].hidden = True\n"
                           "book.save(sys.argv[1])\n");
  const auto [code, output] = runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
  ASSERT_EQ(code, 0) << output.toStdString();

  QList<QStringList> rows;
  QList<int> hidden;
  sheet::forEachMarkedRow(path, [&](int row, const QStringList& cells, bool isHidden) {
    rows.append(cells);
    if (isHidden) hidden.append(row);
    return true;
  });
  EXPECT_EQ(rows, sheet::readFirstSheet(path));
  ASSERT_EQ(rows.size(), 7);
  EXPECT_EQ(rows[6], QStringList{QStringLiteral("행7")});
  EXPECT_TRUE(rows[5].isEmpty());
  // An empty hidden row may be left out of the sheet; one with cells never is.
  hidden.removeAll(5);
  EXPECT_EQ(hidden, (QList<int>{2, 4}));
}

// Cells as other programs leave them, read as the sheet shows them, in both
// formats (written by libraries that are not ours): a merged range's value
// in every cell it covers, an error cell and a formula of no value marked
// so the import refuses them by name, a time of a style without seconds
// as it shows, and a used range that runs on to the sheet's last row read
// as the rows that hold something. Each row is one case: its cells as
// written, and as read (".xls" has no formula of no value: a formula's
// empty result there is its value).
TEST_P(SheetFormats, ReadsCellsAsOtherProgramsLeaveThemAsTheSheetShowsThem) {
  const bool xls = QString::fromLatin1(GetParam()).endsWith(QStringLiteral(".xls"));
  QTemporaryDir dir;
  const QString path = dir.filePath(xls ? QStringLiteral("shown.xls") : QStringLiteral("shown.xlsx"));
  const QString script =
      xls ? QStringLiteral(
                "import sys, datetime, xlwt\nbook = xlwt.Workbook(encoding='utf-8')\nsheet = book.add_sheet('s')\n"
                "sheet.write(0, 0, '성명'); sheet.write(0, 1, '상태'); sheet.write(0, 2, '처리자')\n"
                "sheet.write_merge(1, 3, 1, 1, '진행중')\n"
                "for r in (1, 2, 3): sheet.write(r, 0, '이름%d' % r)\n"
                "sheet.write(4, 0, '오류'); sheet.row(4).set_cell_error(1, 0x2A)\n"
                "clock = xlwt.easyxf(num_format_str='h:mm')\n"
                "sheet.write(5, 0, '시각'); sheet.write(5, 2, datetime.time(12, 30), clock)\n"
                "sheet.write(6, 0, '끝')\n"
                "sheet.write(65535, 3, '', xlwt.easyxf(num_format_str='@'))\n"
                "book.save(sys.argv[1])\n")
          : QStringLiteral(
                "import sys, datetime, openpyxl\nbook = openpyxl.Workbook()\nsheet = book.active\n"
                "sheet.append(['성명', '상태', '처리자'])\n"
                "sheet['B2'] = '진행중'; sheet.merge_cells('B2:B4')\n"
                "for r in (2, 3, 4): sheet.cell(row=r, column=1, value='이름%d' % (r - 1))\n"
                "sheet['A5'] = '오류'; sheet['B5'] = '#N/A'; sheet['C5'] = '=VLOOKUP(A5,Z1:Z9,1,0)'\n"
                "sheet['A6'] = '시각'; sheet['C6'] = datetime.time(12, 30); sheet['C6'].number_format = 'h:mm'\n"
                "sheet['A7'] = '끝'\n"
                "sheet.cell(row=1048576, column=4).number_format = '@'\n"
                "book.save(sys.argv[1])\n");
  const auto [code, output] = runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
  ASSERT_EQ(code, 0) << output.toStdString();
  const QString noValue(QChar(sheet::kNoValueMark));
  const QList<QStringList> expected = {
      {"성명", "상태", "처리자"},
      {"이름1", "진행중"},
      {"이름2", "진행중"},
      {"이름3", "진행중"},
      xls ? QStringList{"오류", noValue + "#N/A"} : QStringList{"오류", noValue + "#N/A", noValue + "=VLOOKUP(A5,Z1:Z9,1,0)"},
      {"시각", "", "12:30"},
      {"끝"},
  };
  const QList<QStringList> rows = sheet::readFirstSheet(path);
  ASSERT_EQ(rows.size(), expected.size()) << "the empty rows down to the last one are no rows of the sheet";
  for (qsizetype row = 0; row < rows.size(); ++row) EXPECT_EQ(rows[row], expected[row]) << "row " << row + 1;
  EXPECT_EQ(sheet::noValueCell(rows[4][1]), QStringLiteral("#N/A"));
  EXPECT_EQ(sheet::noValueCell(rows[4][0]), QString());
}

// A small binary workbook whose first cell, 1,000 characters, is merged
// over the whole sheet is refused by name at its first row, as the ".xlsx"
// of hostile_sheet_test.cpp is: what a merged range would place is judged
// before its cells are handed on.
TEST(SheetReader, RefusesABinaryWorkbookMergedOverItsWholeSheet) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("merged.xls"));
  const QString script = QStringLiteral(
      "import sys, xlwt\nbook = xlwt.Workbook(encoding='utf-8')\nsheet = book.add_sheet('s')\n"
      "sheet.write(0, 0, 'a' * 1000)\n"
      "sheet._Worksheet__merged_ranges.append((0, 65535, 0, 255))\n"
      "book.save(sys.argv[1])\n");
  const auto [code, output] = runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
  ASSERT_EQ(code, 0) << output.toStdString();
  int handedOn = 0;
  try {
    sheet::forEachRow(path, [&handedOn](int, const QStringList&) { return ++handedOn > 0; });
    FAIL() << "read a sheet of copies";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::InvalidArgument);
    EXPECT_TRUE(failure.text().contains(QStringLiteral("16,777,216"))) << failure.text().toStdString();
  }
  EXPECT_EQ(handedOn, 0) << "rows of copies were handed on";
}

// The sheets of a binary workbook are listed with their names and first
// rows, as an ".xlsx"'s are, so that an import finds the sheet of its own
// captions; only the first is read, a later one refused by name.
TEST(SheetReader, ListsEverySheetOfABinaryWorkbookAndReadsOnlyTheFirst) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sheets.xls"));
  const QString script = QStringLiteral(
      "import sys, xlwt\nbook = xlwt.Workbook(encoding='utf-8')\n"
      "notes = book.add_sheet('메모'); notes.write(0, 0, '참고'); notes.write(1, 0, '둘째 줄')\n"
      "data = book.add_sheet('자료'); data.write(0, 0, '코드'); data.write(0, 2, '성명'); data.write(1, 0, 7)\n"
      "book.add_sheet('빈 시트')\n"
      "book.save(sys.argv[1])\n");
  const auto [code, output] = runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
  ASSERT_EQ(code, 0) << output.toStdString();
  const QList<sheet::SheetHead> heads = sheet::sheetHeads(path);
  ASSERT_EQ(heads.size(), 3);
  EXPECT_EQ(heads[0].name, QStringLiteral("메모"));
  EXPECT_EQ(heads[0].rows, QList<QStringList>{{QStringLiteral("참고")}});
  EXPECT_EQ(heads[1].name, QStringLiteral("자료"));
  EXPECT_EQ(heads[1].rows.value(0), (QStringList{QStringLiteral("코드"), QString(), QStringLiteral("성명")}));
  EXPECT_EQ(heads[2].name, QStringLiteral("빈 시트"));
  EXPECT_TRUE(heads[2].rows.isEmpty());
  // Asked for more, each sheet's first rows, as many as it has.
  const QList<sheet::SheetHead> deeper = sheet::sheetHeads(path, 3);
  ASSERT_EQ(deeper.size(), 3);
  EXPECT_EQ(deeper[0].rows, (QList<QStringList>{{QStringLiteral("참고")}, {QStringLiteral("둘째 줄")}}));
  EXPECT_EQ(deeper[1].rows,
            (QList<QStringList>{{QStringLiteral("코드"), QString(), QStringLiteral("성명")}, {QStringLiteral("7")}}));
  EXPECT_TRUE(deeper[2].rows.isEmpty());
  EXPECT_EQ(sheet::readFirstSheet(path).value(1), QStringList{QStringLiteral("둘째 줄")});
  EXPECT_EQ(failureOf([&] { sheet::forEachMarkedRow(path, [](int, const QStringList&, bool) { return true; },
                                                    sheet::kDefaultRowLimit, sheet::RowsBeyond::Refuse, 1); }),
            Failure::Kind::InvalidArgument);
}

// A workbook small enough to lie in the compound file's mini stream has its
// hidden rows read too; a container cut short or no container at all is
// damaged.
TEST(XlsHiddenRows, AreReadFromTheMiniStreamAndRefusedFromADamagedContainer) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("small.xls"));
  const auto [code, output] = runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SMALL_WORKBOOK), path});
  ASSERT_EQ(code, 0) << output.toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray workbook = file.readAll();
  const std::optional<sheet::detail::XlsMarks> marks = sheet::detail::xlsSheetMarks(workbook);
  ASSERT_TRUE(marks);
  EXPECT_EQ(marks->hiddenRows, (QSet<int>{1, 3}));
  for (const QByteArray& damaged : {workbook.left(1536), workbook.left(512), QByteArray("PK\x03\x04")})
    EXPECT_FALSE(sheet::detail::xlsSheetMarks(damaged)) << damaged.size();
}

}  // namespace
