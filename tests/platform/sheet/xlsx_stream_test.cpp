/*
 * Checks the two ways of writing a sheet row by row: a stream driven directly by the caller, and a
 * writer that does the same work on its own thread. Both are used in one order: construct on a
 * path, add rows, then complete. The tests read the finished file back with openpyxl or with the
 * project's own reader, and compare the folder listing with the files expected. An object
 * destroyed before completion must leave the folder and any earlier file of that name as they
 * were. Failures are compared by kind, whether they arise in the constructor, on adding a row or
 * on completing.
 */
#include "tests/support/failure_kind.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/threaded_xlsx_writer.h"
#include "platform/sheet/xlsx_stream.h"
#include "tests/support/run_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The cells of the first sheet as openpyxl reads them (None as ""), and the
// widths of its columns A, B, C.
QJsonObject openpyxlSheet(const QString& path) {
  // The script's "c or ''" would also turn a numeric 0 or False into "", so this suits sheets
  // whose cells are all text.
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import json, sys, openpyxl\n"
                               "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                               "rows = [[c or '' for c in r] for r in sheet.iter_rows(values_only=True)]\n"
                               "widths = [sheet.column_dimensions[c].width for c in 'ABC']\n"
                               "sys.stdout.write(json.dumps({'rows': rows, 'widths': widths}))\n"),
                path});
  // These are EXPECT checks because gtest's ASSERT macros cannot be used in a function that
  // returns a value. After a failed run the caller gets whatever parsed, possibly an empty object,
  // and its own size check stops the test.
  EXPECT_TRUE(finishedProgram(python));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  // json.dumps escapes non-ASCII by default, so the Korean text does not depend on Python's output
  // encoding.
  return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// A file that cannot be opened gives the same empty result as an empty one, so callers also check
// the folder listing.
QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden files are listed too, so a leftover temporary file with a dot name would show.
QStringList filesIn(const QTemporaryDir& dir) { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

// Row 7 is {"000007", "구직자7"}: the leading zeros survive only if the cell is kept as text, and the
// number shows any lost or swapped row.
QList<QStringList> numberedRows(int count) {
  QList<QStringList> rows;
  for (int r = 0; r < count; ++r)
    rows.append({QString::number(r).rightJustified(6, u'0'), QStringLiteral("구직자%1").arg(r)});
  return rows;
}

// Widths are set after the rows: the writer only knows them at the end.
TEST(XlsxStream, RowsComeBackAsWrittenWithColumnsAsWideAsTheirTexts) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("stream.xlsx"));
  const QList<QStringList> rows = {{"코드", "성명", QString(100, u'x')}, {"007", "홍길동전", ""}, {"", "", "끝"}};
  sheet::XlsxStream stream(path);
  for (const QStringList& row : rows) stream.addRow(row);
  EXPECT_EQ(stream.rowCount(), 3);
  EXPECT_FALSE(QFileInfo::exists(path));  // not before it is complete
  stream.complete();

  const QJsonObject sheet = openpyxlSheet(path);
  const QJsonArray cells = sheet[QStringLiteral("rows")].toArray();
  ASSERT_EQ(cells.size(), rows.size());
  for (qsizetype r = 0; r < rows.size(); ++r)
    for (qsizetype c = 0; c < rows[r].size(); ++c)
      EXPECT_EQ(cells[r].toArray()[c].toString(), rows[r][c]) << r << "," << c;
  // Column A: the least width; B: "홍길동전" is 8 bytes wide, plus 2; C: capped.
  const QList<double> least = {6, 10, 60};
  const QJsonArray widths = sheet[QStringLiteral("widths")].toArray();
  for (int c = 0; c < 3; ++c) {
    // The range of one unit leaves room for a fraction added to the width. Column C's 100
    // characters must still end at 60 or just above.
    EXPECT_GE(widths[c].toDouble(), least[c]) << "column " << c;
    EXPECT_LT(widths[c].toDouble(), least[c] + 1) << "column " << c;
  }
  EXPECT_EQ(filesIn(dir), QStringList{"stream.xlsx"});
}

TEST(XlsxStream, ARowTheSheetCannotHoldIsRefusedAndTheRestWritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("refused.xlsx"));
  sheet::XlsxStream stream(path);
  stream.addRow({"첫"});
  // The first cell is valid, so a row refused at its second cell must not leave "a" behind or a
  // gap between the rows around it.
  EXPECT_EQ(failureOf([&] { stream.addRow({"a", QString(sheet::kMaxCellLength + 1, u'가')}); }),
            Failure::Kind::InvalidArgument);
  stream.addRow({"둘"});
  stream.complete();
  EXPECT_EQ(sheet::readFirstSheet(path), (QList<QStringList>{{"첫"}, {"둘"}}));
}

TEST(XlsxStream, AnAbandonedStreamLeavesNoFileAndKeepsTheOldOne) {
  QTemporaryDir dir;
  const QString fresh = dir.filePath(QStringLiteral("fresh.xlsx"));
  const QString old = dir.filePath(QStringLiteral("old.xlsx"));
  sheet::writeXlsx(old, {{"old"}});
  const QByteArray before = contents(old);
  // Each stream goes out of scope without complete(), once where no file exists and once over an
  // existing one.
  for (const QString& path : {fresh, old}) {
    sheet::XlsxStream stream(path);
    for (const QStringList& row : numberedRows(100)) stream.addRow(row);
  }
  EXPECT_EQ(contents(old), before);
  EXPECT_EQ(filesIn(dir), QStringList{"old.xlsx"});
  EXPECT_EQ(failureOf([&] { sheet::XlsxStream stream(dir.filePath(QStringLiteral("no/such/x.xlsx"))); }),
            Failure::Kind::IoError);
}

// --- On a thread of its own --------------------------------------------------

// Enough rows for many handovers, and for the caller to wait for room.
TEST(ThreadedXlsxWriter, WritesEveryRowInOrderAndReportsTheCount) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("threaded.xlsx"));
  const QList<QStringList> rows = numberedRows(20'000);
  // Declared outside the block because the callback appends to it by reference, so it must outlive
  // the writer.
  QList<int> shown;
  {
    sheet::ThreadedXlsxWriter writer(path);
    for (const QStringList& row : rows) writer.addRow(row);
    writer.complete([&](int written) { shown.append(written); });
  }
  // last() on an empty list is undefined, so the test has to stop here.
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.last(), rows.size());
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(sheet::readFirstSheet(path), rows);
  EXPECT_EQ(filesIn(dir), QStringList{"threaded.xlsx"});
}

// A row the sheet cannot hold fails the writing thread: the caller hears of
// it at its next handover or at the end, and no file is left.
TEST(ThreadedXlsxWriter, AFailureOfTheWritingThreadReachesTheCaller) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("failed.xlsx"));
  for (const int badRow : {10, 5'000}) {
    SCOPED_TRACE(badRow);
    const Failure::Kind kind = failureOf([&] {
      // The writer lives inside the lambda, so the exception destroys it before the folder is
      // listed. Either addRow or complete() may throw.
      sheet::ThreadedXlsxWriter writer(path);
      QList<QStringList> rows = numberedRows(20'000);
      rows[badRow][1] = QString(sheet::kMaxCellLength + 1, u'가');
      for (const QStringList& row : rows) writer.addRow(row);
      writer.complete();
    });
    EXPECT_EQ(kind, Failure::Kind::InvalidArgument);
    EXPECT_EQ(filesIn(dir), QStringList{});
  }
  EXPECT_EQ(failureOf([&] { sheet::ThreadedXlsxWriter writer(dir.filePath(QStringLiteral("no/such/x.xlsx"))); }),
            Failure::Kind::IoError);
}

TEST(ThreadedXlsxWriter, AWriterStoppedBeforeTheEndLeavesNothingAndKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("old.xlsx"));
  sheet::writeXlsx(path, {{"old"}});
  const QByteArray before = contents(path);
  // Stops with no row added, with a few, and with many.
  for (const int rows : {0, 3, 20'000}) {
    sheet::ThreadedXlsxWriter writer(path);
    for (const QStringList& row : numberedRows(rows)) writer.addRow(row);
  }
  EXPECT_EQ(contents(path), before);
  EXPECT_EQ(filesIn(dir), QStringList{"old.xlsx"});
}

}  // namespace
