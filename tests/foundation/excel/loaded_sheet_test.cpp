// A sheet loaded once: its rows read back from the spool are the rows the
// reader gave, whatever became of the file since.
#include "foundation/excel/loaded_sheet.h"

#include "foundation/excel/caption_columns.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/sheet_writer.h"
#include "tests/support/another_program_sheet.h"
#include "tests/support/failure_kind.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Rows = QList<std::pair<int, QStringList>>;

Rows rowsOf(const SheetRows& sheet) {
  Rows rows;
  sheet([&rows](int row, const QStringList& cells) {
    rows.append({row, cells});
    return true;
  });
  return rows;
}

// Rows that cross the spool's chunks, with what a cell can hold: line
// breaks, characters beyond the basic plane, long texts; and empty rows,
// which keep the rows after them at their own numbers.
QList<QStringList> awkwardRows() {
  QList<QStringList> rows{{QStringLiteral("코드"), QStringLiteral("메모"), QStringLiteral("비고")}};
  for (int n = 1; n <= 12001; ++n) {
    if (n % 1000 == 0) {
      rows.append(QStringList());
      continue;
    }
    rows.append({QString::number(n), QStringLiteral("\r\n\r\n  들여쓴줄 %1\n둘째줄").arg(n),
                 n % 7 == 0 ? QStringLiteral("𝄞 %1 ").arg(n) + QString(300, u'가') : QString()});
  }
  return rows;
}

// The spool keeps the number cells marked, for the run to read telephone
// numbers by; what is shown and the digest are of the sheet as it shows.
TEST(LoadedSheet, RowsComeBackFromTheSpoolAsTheReaderGaveThemWhateverBecameOfTheFile) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("sheet.xlsx"));
  sheet::writeXlsx(path, awkwardRows(), {}, {sheet::CellKind::Number});
  const Rows read = rowsOf(sheetFileRows(path));
  ASSERT_EQ(sheet::numberCell(read[4].second[0]), QStringLiteral("4"));
  const SheetSummary reference = summarizeSheet(sheetFileRows(path));

  const LoadedSheet loaded(path, 5);
  EXPECT_EQ(loaded.summary().digest, reference.digest);
  EXPECT_EQ(loaded.summary().digest, summarizeSheet(gridRows(sheet::readFirstSheet(path))).digest);
  EXPECT_EQ(loaded.summary().rows, 12002);
  ASSERT_EQ(loaded.summary().headRows.size(), kCaptionSearchRows);
  EXPECT_EQ(loaded.summary().headRows[4], shownCells(read[4].second));
  ASSERT_EQ(loaded.shownRows().size(), 5);
  EXPECT_EQ(loaded.shownRows()[4], shownCells(read[4].second));
  EXPECT_EQ(loaded.shownRows()[4][0], QStringLiteral("4"));

  struct Change {
    const char* name;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"the file as loaded", [] {}},
      {"the file written anew with other rows",
       [&] { sheet::writeXlsx(path, {{QStringLiteral("코드")}, {QStringLiteral("999")}}); }},
      {"the file removed", [&] { QFile::remove(path); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    change.make();
    EXPECT_EQ(rowsOf(loaded.rows()), read);
  }
  // A visit that stops takes no row after it.
  int visited = 0;
  loaded.rows()([&visited](int, const QStringList&) { return ++visited < 3; });
  EXPECT_EQ(visited, 3);
}

TEST(LoadedSheet, ASheetThatCannotBeReadIsRefusedAndASpoolGoesWithItsSheet) {
  QTemporaryDir folder;
  const QString fixture = folder.filePath(QStringLiteral("sheet.xlsx"));
  sheet::writeXlsx(fixture, {{QStringLiteral("코드")}, {QStringLiteral("1")}});
  const QString damaged = folder.filePath(QStringLiteral("damaged.xlsx"));
  QFile file(damaged);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("PK\x03\x04 not a workbook");
  file.close();
  // The spools go to a folder of the test's own.
  QTemporaryDir temporary;
  const QByteArray temporaryBefore = qgetenv("TMPDIR");
  qputenv("TMPDIR", temporary.path().toLocal8Bit());
  EXPECT_EQ(failureOf([&] { LoadedSheet(damaged, 5); }), Failure::Kind::Corruption);
  EXPECT_EQ(failureOf([&] { LoadedSheet(folder.filePath(QStringLiteral("none.xlsx")), 5); }), Failure::Kind::NotFound);
  {
    const LoadedSheet loaded(fixture, 5);
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::Files).size(), 1);
  }
  EXPECT_EQ(QDir(temporary.path()).entryList(QDir::Files), QStringList());
  qputenv("TMPDIR", temporaryBefore);
}

// Of a workbook whose first sheet is not the one looked for (notes another
// program put first), the sheet whose caption row is the one looked for is
// loaded; with no such sheet, or nothing looked for, the first. A workbook
// with two sheets of that caption row is refused, naming them, also when
// the caption row of one stands under a title.
TEST(LoadedSheet, TheSheetWithTheOwnCaptionsIsLoadedWhereverItStands) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("resaved.xlsx"));
  const QList<QStringList> notes{{QStringLiteral("참고 사항")}, {QStringLiteral("2024-01-05")}};
  const QList<QStringList> data{{QStringLiteral("코드"), QStringLiteral("성명")}, {QStringLiteral("7"), QStringLiteral("가")}};
  const QList<QStringList> more{{QStringLiteral("명단")}, {}, {QStringLiteral("번호"), QStringLiteral("성명")},
                                {QStringLiteral("8"), QStringLiteral("나")}};
  writeAsAnotherProgram(path, {{QStringLiteral("메모"), notes}, {QStringLiteral("자료"), data}, {QStringLiteral("끝"), more}});
  const auto captionsAre = [](const QString& first) {
    return [first](const QStringList& row) { return row.value(0) == first; };
  };
  EXPECT_EQ(LoadedSheet(path, 5, captionsAre(QStringLiteral("코드"))).shownRows(), data);
  EXPECT_EQ(LoadedSheet(path, 5, captionsAre(QStringLiteral("없음"))).shownRows(), notes);
  EXPECT_EQ(LoadedSheet(path, 5).shownRows(), notes);
  EXPECT_EQ(sheet::sheetHeads(path).size(), 3);
  const auto eitherCaptions = [](const QStringList& row) { return row.value(1) == QStringLiteral("성명"); };
  try {
    LoadedSheet(path, 5, eitherCaptions);
    ADD_FAILURE() << "a workbook of two such sheets was loaded";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::InvalidArgument);
    EXPECT_TRUE(failure.text().contains(QStringLiteral("2개('자료', '끝')"))) << failure.text().toStdString();
  }
}

}  // namespace
