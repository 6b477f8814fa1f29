/*
 * Runs spreadsheet imports against a small indexed DBF table and checks the table, the counts and
 * the report text they leave. Sheets are read into grids, and importRows or importRowsReplacing
 * hands their rows to a callback whose one-letter answer says what became of the row. The
 * fixture's callback writes through the same table handle that the replacing import is given, so
 * that handle must be open and in CODE order whenever a row arrives. Results on disk are read back
 * by a separate DBF reader, after the handle is closed.
 */
#include "platform/dbf/table.h"
#include "foundation/excel/import_rows.h"
#include "tests/support/failure_kind.h"
#include "platform/sheet/sheet_reader.h"
#include "tests/support/table_peer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// PLACEON_SOURCE_DIR must be a string literal set by the build, because it is joined to "/tests"
// at compile time.
QString testsFolder() { return QStringLiteral(PLACEON_SOURCE_DIR "/tests"); }
QString fixture(const char* name) {
  return testsFolder() + QStringLiteral("/foundation/excel/fixtures/") + QLatin1String(name);
}

// The rows of a table as python3-dbf reads them: "CODE|NAME" per row, in
// natural order, deleted rows marked "*".
QStringList peerRows(const QString& path) {
  QStringList rows;
  for (const QJsonValue& row :
       tableAsPeerDumps(testsFolder() + QStringLiteral("/platform/dbf/peers/dbf_peer.py"), path)["rows"].toArray()) {
    const QJsonArray values = row["values"].toArray();
    // Both values are trimmed because character fields are padded to their width. A row merely
    // marked deleted would come out as "*0001|예전" and so fail a comparison with the plain row.
    rows.append((row["deleted"].toBool() ? QStringLiteral("*") : QString()) + values[0].toString().trimmed() +
                u'|' + values[1].toString().trimmed());
  }
  return rows;
}

// A seeker table keyed by CODE, holding 0001, 0003 and 0005 under old names,
// and the importer every import screen's caller writes: blank key "E",
// existing record "D" in mode "skip", overwritten in "over", appended in
// "init" (a key met twice in the file is "D").
class ExcelImport : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    makeTable(QStringLiteral("main"));
  }

  // A fresh table in its own folder under the test's folder.
  void makeTable(const QString& folder) {
    // A test may call this again while the table of the last call is still open, as the mode cases
    // do.
    m_table.close();
    m_folder = m_dir.filePath(folder);
    ASSERT_TRUE(QDir().mkpath(m_folder));
    dbf::Table::create(path(), {{QStringLiteral("CODE"), 'C', 4, 0}, {QStringLiteral("NAME"), 'C', 20, 0}});
    m_table.setFolder(m_folder);
    m_table.setTableName(QStringLiteral("SEEK.DBF"));
    // The tag is built under exclusive use, then the table is reopened shared, the state in which
    // the tests hand it to an import.
    m_table.setExclusive(true);
    m_table.open();
    m_table.createTag({QStringLiteral("CODE"), QStringLiteral("CODE"), {}, false, false});
    for (const char* code : {"0001", "0003", "0005"}) {
      m_table.append();
      m_table.setText(QStringLiteral("CODE"), QString::fromLatin1(code));
      // The old name appears nowhere among the imported ones, so an overwritten row can be told
      // from an untouched one.
      m_table.setText(QStringLiteral("NAME"), QStringLiteral("예전"));
      m_table.commit();
    }
    m_table.close();
    m_table.setExclusive(false);
    m_table.open();
    // Order 1 is the CODE tag, the one importRow seeks by.
    m_table.setOrder(1);
  }

  QString path() const { return m_folder + QStringLiteral("/SEEK.DBF"); }

  QString importRow(const QString& mode, const QStringList& cells) {
    // Counted before anything is written: with m_failAt at 5, four calls finish and the fifth
    // throws with its row unwritten. The count starts at 1, so an m_failAt of 0 never matches.
    ++m_calls;
    if (m_failAt == m_calls) throw Failure(Failure::Kind::IoError, QStringLiteral("쓰기 실패"));
    const QString code = cells[0].trimmed();
    if (code.isEmpty()) return QStringLiteral("E");
    // A successful seek leaves the table on the matching record, so in "over" the setText calls
    // below rewrite that record in place. Without a match, append supplies the record they fill.
    const bool exists = m_table.seek(code);
    if (exists && mode != QLatin1StringView("over")) return QStringLiteral("D");
    if (!exists) m_table.append();
    m_table.setText(QStringLiteral("CODE"), code);
    m_table.setText(QStringLiteral("NAME"), cells[1]);
    m_table.commit();
    return QStringLiteral("N");
  }

  // The function holds the fixture's address and must not outlive the test.
  ImportRowFunction importer() {
    return [this](const QString& mode, const QStringList& cells) { return importRow(mode, cells); };
  }

  QTemporaryDir m_dir;
  QString m_folder;
  dbf::Table m_table;
  int m_calls = 0;
  int m_failAt = 0;
};

// What peerRows gives for a table no import has changed.
const QStringList kOriginal = {"0001|예전", "0003|예전", "0005|예전"};

TEST_F(ExcelImport, ModesOverTheFixtureTable) {
  struct Case {
    const char* mode;
    const char* file;
    int existing;
    // Expected rows in natural order: overwritten records keep their place and new ones follow at
    // the end, so 0002 comes after 0005 in "skip" and "over".
    QStringList table;
  };
  const QStringList imported = {"0001|김민수", "0002|이영희", "0003|박지훈", "0004|최수진",
                                "0005|정우성", "0006|한가람", "0007|윤서연", "0008|강하늘"};
  const Case cases[] = {
      {"skip",
       "seekers.xlsx",
       3,
       {"0001|예전", "0003|예전", "0005|예전", "0002|이영희", "0004|최수진", "0006|한가람", "0007|윤서연",
        "0008|강하늘"}},
      {"over",
       "seekers.xls",
       0,
       {"0001|김민수", "0003|박지훈", "0005|정우성", "0002|이영희", "0004|최수진", "0006|한가람",
        "0007|윤서연", "0008|강하늘"}},
      {"init", "seekers.xlsx", 0, imported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each mode starts from the three old records; rows left by the case before would be counted
    // as existing.
    makeTable(QString::fromLatin1(c.mode));
    const QList<QStringList> grid = sheet::readFirstSheet(fixture(c.file));
    const QString mode = QString::fromLatin1(c.mode);
    const ImportCounts counts = mode == QLatin1StringView("init")
                                    ? importRowsReplacing(m_table, grid, importer())
                                    : importRows(grid, mode, importer());
    EXPECT_EQ(counts.rows, 10);
    EXPECT_EQ(counts.empty, 2);
    EXPECT_EQ(counts.existing, c.existing);
    // Ten rows less two empty leave eight; "skip" also leaves out the three existing codes, so
    // five are processed.
    EXPECT_EQ(counts.processed(), 8 - c.existing);
    m_table.close();
    EXPECT_EQ(peerRows(path()), c.table);
  }
}

TEST_F(ExcelImport, TheSpreadsheetExampleIsReportedAsCounted) {
  ImportCounts counts;
  counts.rows = 10;
  counts.empty = 2;
  counts.existing = 3;
  EXPECT_EQ(importReport(counts),
            QStringLiteral("전체 자료갯수 10중에 \r자료가 공백이라서 제외된 자료가 2개 이고\r"
                           "기존에 존재하는 자료라서 제외된 자료가 3개 입니다.\r\r"
                           "정상적으로 5개의 자료가 처리되었습니다."));
}

// A filter may hide most of a sheet: the box counts every hidden row and
// lists the first fifty.
TEST_F(ExcelImport, ManyHiddenRowsAreCountedAndTheFirstListed) {
  ImportCounts counts;
  counts.rows = 100;
  // Rows 2 to 61 make 60 hidden rows. The first fifty end at 51, so 52 is the first that must not
  // be listed.
  for (int row = 2; row <= 61; ++row) counts.hiddenRows.append(row);
  const QString report = importReport(counts);
  EXPECT_TRUE(report.contains(QStringLiteral("숨겨진 행이 60개 있어서"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("(엑셀 행: 2, 3, ")));
  EXPECT_TRUE(report.contains(QStringLiteral(", 50, 51, ...)")));
  // This searches the whole report, so the counts chosen above must not put the digits 52 in it
  // either.
  EXPECT_FALSE(report.contains(QStringLiteral("52")));
}

// A limit every row after it meets (numbers of a day run out) refuses
// thousands of rows for one reason: the box counts them once, beside the
// reasons of single rows, in the order first given.
TEST_F(ExcelImport, RowsRefusedForOneReasonAreCountedOnce) {
  const QString limit = QStringLiteral("오늘 만들 수 있는 번호 9999개를 모두 사용했습니다.\r내일 다시 하세요.");
  ImportCounts counts;
  counts.rows = 12'100;
  counts.invalidRows.append({3, QStringLiteral("약정일(32)을 읽을 수 없습니다")});
  // Rows 40 to 12,100 are 12,061 refusals for the limit; with the single ones at 3 and 12,101 the
  // total is 12,063.
  for (int row = 40; row < 12'101; ++row) counts.invalidRows.append({row, limit});
  counts.invalidRows.append({12'101, QStringLiteral("시작년월(2024.13)을 읽을 수 없습니다")});
  const QString report = importReport(counts);
  // The line break inside the limit's text becomes a space, so the reason stays on one line,
  // followed by its first five rows.
  EXPECT_TRUE(report.contains(QStringLiteral(
      "제외된 자료가 12063개 입니다.\r  엑셀 3행 약정일(32)을 읽을 수 없습니다\r"
      "  오늘 만들 수 있는 번호 9999개를 모두 사용했습니다. 내일 다시 하세요. - 12,061건 (엑셀 행: 40, 41, 42, 43, 44, ...)\r"
      "  엑셀 12101행 시작년월(2024.13)을 읽을 수 없습니다\r\r")))
      << report.toStdString();
}

TEST_F(ExcelImport, AnInitImportFailingHalfWayPutsTheTableBack) {
  // The filter hides one of three records, so a visible count of 2 afterwards shows that it was
  // put back.
  m_table.setFilter(QStringLiteral("CODE <> \"0003\""));
  const QByteArray before = [&] {
    QFile f(path());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  m_failAt = 5;
  EXPECT_EQ(failureOf([&] {
              importRowsReplacing(m_table, sheet::readFirstSheet(fixture("seekers.xlsx")), importer());
            }),
            Failure::Kind::IoError);

  // Open shared again, in its order and filter, with every row back.
  EXPECT_TRUE(m_table.isOpen());
  EXPECT_FALSE(m_table.isExclusive());
  EXPECT_EQ(m_table.order(), 1);
  EXPECT_EQ(m_table.visibleCount(), 2);
  EXPECT_TRUE(m_table.seek(QStringLiteral("0005")));
  m_table.close();
  QFile after(path());
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  // Comparing bytes also catches changes that peerRows does not show, such as in the header.
  EXPECT_EQ(after.readAll(), before);
  EXPECT_EQ(peerRows(path()), kOriginal);
  EXPECT_EQ(QDir(m_folder).entryList(QDir::Files).size(), 2);  // the table and its index, no copies
}

// An import that reads the new table in its order only has the tags after
// that order built once its rows are written: the new table carries every
// tag of the old, in the old one's order, each holding every row.
TEST_F(ExcelImport, AnInitImportReadingInItsOrderLeavesEveryTagCurrent) {
  m_table.close();
  m_table.setExclusive(true);
  m_table.open();
  const QList<dbf::TagDef> later = {{QStringLiteral("NAME"), QStringLiteral("NAME"), {}, false, false},
                                    {QStringLiteral("BOTH"), QStringLiteral("NAME+CODE"), {}, false, false}};
  m_table.createTags(later);
  // Taken before the import, as the list to hold the new table's tags against.
  const QList<dbf::TagDef> tags = m_table.tags();
  m_table.close();
  m_table.setExclusive(false);
  m_table.open();
  m_table.setOrder(1);
  const QList<QStringList> grid = sheet::readFirstSheet(fixture("seekers.xlsx"));
  // The option fits this importer because it seeks by CODE alone, which is order 1.
  importRowsReplacing(m_table, gridRows(grid), importer(), {.readsInItsOrder = true});
  ASSERT_EQ(m_table.tags().size(), tags.size());
  for (qsizetype i = 0; i < tags.size(); ++i) {
    EXPECT_EQ(m_table.tags()[i].name, tags[i].name);
    EXPECT_EQ(m_table.tags()[i].key, tags[i].key);
  }
  EXPECT_EQ(m_table.order(), 1);
  m_table.setOrder(m_table.orderOf(u"NAME"));
  for (const char* name : {"김민수", "박지훈", "강하늘"}) EXPECT_TRUE(m_table.seek(QString::fromUtf8(name))) << name;
  m_table.setOrder(m_table.orderOf(u"BOTH"));
  QStringList walked;
  // The walk follows the BOTH tag, so a row missing from that tag would make it shorter than the
  // eight imported.
  for (m_table.goTop(); !m_table.eof(); m_table.skip()) walked.append(m_table.text(u"CODE"));
  EXPECT_EQ(walked.size(), 8);
}

TEST_F(ExcelImport, AnInitImportWhileAnotherHoldsTheTableChangesNothing) {
  dbf::Table other;
  other.setFolder(m_folder);
  other.setTableName(QStringLiteral("SEEK.DBF"));
  // This second open handle is what keeps the import from getting the table to itself.
  other.open();
  bool emptied = false;
  EXPECT_EQ(failureOf([&] {
              importRowsReplacing(m_table, sheet::readFirstSheet(fixture("seekers.xlsx")), importer(),
                                  [&] { emptied = true; });
            }),
            Failure::Kind::Busy);
  // Neither the emptying callback nor the importer may have run: the refusal has to come before
  // the first change.
  EXPECT_FALSE(emptied);
  EXPECT_EQ(m_calls, 0);
  EXPECT_TRUE(m_table.isOpen());
  EXPECT_EQ(m_table.order(), 1);
  other.close();
  m_table.close();
  EXPECT_EQ(peerRows(path()), kOriginal);
}

TEST_F(ExcelImport, RowsCP949CannotHoldAreReportedNotPassed) {
  QStringList names;
  const ImportCounts counts =
      importRows(sheet::readFirstSheet(fixture("unencodable.xlsx")), QStringLiteral("skip"),
                 [&](const QString&, const QStringList& cells) {
                   // This callback accepts whatever reaches it, so the names show exactly which
                   // rows were passed on, and row 4 is missing from them.
                   names.append(cells[1]);
                   return QStringLiteral("N");
                 });
  EXPECT_EQ(names, (QStringList{"김민수", "이영희", "박지훈"}));
  EXPECT_EQ(counts.refusedRows, QList<int>{4});
  EXPECT_EQ(counts.processed(), 3);
  EXPECT_TRUE(importReport(counts).contains(QStringLiteral("(엑셀 행: 4)")));
}

TEST(ExcelImportCells, OnlyTheFirstHundredColumnsArePassed) {
  const QList<QStringList> grid = sheet::readFirstSheet(fixture("wide.xlsx"));
  QStringList passed;
  importRows(grid, QStringLiteral("skip"), [&](const QString&, const QStringList& cells) {
    passed = cells;
    return QStringLiteral("N");
  });
  // Stops the test before the indexing below if no row was passed. The list keeps its full length
  // of kImportCells, with index 99 holding the hundredth column and the slot after it blank.
  ASSERT_EQ(passed.size(), kImportCells);
  EXPECT_EQ(passed[99], QStringLiteral("v100"));
  EXPECT_TRUE(passed[100].isEmpty());
}

}  // namespace
