#include "tests/support/failure_kind.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/sheet_writer.h"
#include "tests/support/run_program.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The cells of the first sheet as openpyxl reads them: None as null.
QJsonArray openpyxlCells(const QString& path) {
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import json, sys, openpyxl\n"
                               "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                               "rows = [[c for c in r] for r in sheet.iter_rows(values_only=True)]\n"
                               "sys.stdout.write(json.dumps(rows, ensure_ascii=False))\n"),
                path});
  EXPECT_TRUE(finishedProgram(python));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

const QList<QStringList> kRows = {
    {"코드", "성명", "입사일", "수식"},
    {"007", "홍길동", "2024-01-05", " =A1"},
    {"0100", "", "09:30", "@합계"},
    {"  앞뒤 공백  ", "줄\n바꿈", "1.50", "TRUE"},
};

TEST(SheetWriter, OpenpyxlReadsEveryCellAsTheTextWritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("내보내기.xlsx"));
  QList<int> progress;
  sheet::writeXlsx(path, kRows, [&](int rows) { progress.append(rows); });
  EXPECT_EQ(progress, (QList<int>{1, 2, 3, 4}));

  const QJsonArray cells = openpyxlCells(path);
  ASSERT_EQ(cells.size(), kRows.size());
  for (qsizetype r = 0; r < kRows.size(); ++r) {
    const QJsonArray row = cells[r].toArray();
    for (qsizetype c = 0; c < kRows[r].size(); ++c) {
      SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
      if (kRows[r][c].isEmpty())
        EXPECT_TRUE(row[c].isNull());
      else
        EXPECT_EQ(row[c].toString(), kRows[r][c]);  // a string, never a number or formula
    }
  }
  EXPECT_EQ(sheet::readFirstSheet(path), kRows);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"내보내기.xlsx"});
}

// Columns past Z (the ledgers export up to 40), markup characters and
// characters outside the basic plane come back as written; control
// characters the format cannot carry are left out, and a cell of nothing
// else stays empty.
TEST(SheetWriter, WideRowsAndMarkupComeBackAsWritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("wide.xlsx"));
  QStringList wide;
  for (int c = 0; c < 30; ++c) wide.append(QStringLiteral("칸%1").arg(c));
  wide[27] = QStringLiteral("<a href=\"x\">&amp;</a>");
  wide[29] = QStringLiteral("𝄞 音");
  QStringList controls = wide;
  controls[28] = QStringLiteral("가\u0001나\u001f");
  const QList<QStringList> rows = {{"첫", QStringLiteral("\u0002")}, controls, {"", "", "끝"}};
  sheet::writeXlsx(path, rows);
  wide[28] = QStringLiteral("가나");

  const QJsonArray cells = openpyxlCells(path);
  ASSERT_EQ(cells.size(), 3);
  const QJsonArray second = cells[1].toArray();
  ASSERT_EQ(second.size(), 30);
  for (int c = 0; c < 30; ++c) EXPECT_EQ(second[c].toString(), wide[c]) << "column " << c;
  EXPECT_EQ(cells[2].toArray()[2].toString(), QStringLiteral("끝"));
  EXPECT_EQ(sheet::readFirstSheet(path), (QList<QStringList>{{"첫"}, wide, {"", "", "끝"}}));
}

// The cells of the first sheet as openpyxl reads them, each as [value,
// number format, wrapped].
QJsonArray openpyxlCellFormats(const QString& path) {
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import json, sys, openpyxl\n"
                               "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                               "rows = [[[c.value, c.number_format, bool(c.alignment.wrap_text)] for c in r]\n"
                               "        for r in sheet.iter_rows()]\n"
                               "sys.stdout.write(json.dumps(rows, ensure_ascii=False))\n"),
                path});
  EXPECT_TRUE(finishedProgram(python));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// An amount column holds numbers a sheet can sum, shown with separators;
// a text that is no plain amount stays text there, and the other columns
// (codes, phone numbers) stay text whatever they hold. Each number reads
// back as the amount written.
TEST(SheetWriter, NumberColumnsHoldNumbersAndEveryOtherCellText) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("amounts.xlsx"));
  const struct {
    const char* text;
    QJsonValue value;  // as openpyxl reads it
    const char* format;
    const char* readBack;
  } cases[] = {
      {"5500", 5500, "#,##0", "5500"},
      {"-20000", -20000, "#,##0", "-20000"},
      {"0", 0, "#,##0", "0"},
      {"1,234,567", 1234567, "#,##0", "1234567"},
      {"3.25", 3.25, "#,##0.00", "3.25"},
      {"999999999999999", 999999999999999.0, "#,##0", "999999999999999"},
      // Texts that would not read back as written stay text.
      {"007", "007", "@", "007"},
      {"1.50", "1.50", "@", "1.50"},
      {"-0", "-0", "@", "-0"},
      {"12,34", "12,34", "@", "12,34"},
      {"1234567890123456", "1234567890123456", "@", "1234567890123456"},
      {"1e5", "1e5", "@", "1e5"},
      {"  5500 ", 5500, "#,##0", "5500"},  // as a report pads it
      {"오천", "오천", "@", "오천"},
  };
  QList<QStringList> rows = {{"코드", "금액", "전화"}};
  for (const auto& c : cases) rows.append({QStringLiteral("0100"), QString::fromUtf8(c.text), QStringLiteral("0101234567")});
  sheet::writeXlsx(path, rows, {}, {sheet::CellKind::Text, sheet::CellKind::Number});

  const QJsonArray cells = openpyxlCellFormats(path);
  ASSERT_EQ(cells.size(), rows.size());
  EXPECT_EQ(cells[0].toArray()[1].toArray()[0], QJsonValue(QStringLiteral("금액")));
  const QList<QStringList> readBack = sheet::readFirstSheet(path);
  for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].text);
    const QJsonArray row = cells[i + 1].toArray();
    EXPECT_EQ(row[0].toArray()[0], QJsonValue(QStringLiteral("0100")));
    EXPECT_EQ(row[1].toArray()[0], cases[i].value);
    EXPECT_EQ(row[1].toArray()[1].toString(), QString::fromLatin1(cases[i].format));
    EXPECT_EQ(row[2].toArray()[0], QJsonValue(QStringLiteral("0101234567")));
    EXPECT_EQ(readBack[i + 1][1], QString::fromUtf8(cases[i].readBack));
  }
}

// Line breaks of every kind read back as written: LF is the cell's own
// (shown on several lines), CR travels as the format's escape "_x000D_",
// which a plain XML reader would otherwise turn into LF; a text that looks
// like an escape is written escaped, so it reads back as written (openpyxl
// leaves escapes as they stand; Excel decodes them).
TEST(SheetWriter, LineBreaksOfEveryKindReadBackAsWrittenAndEscapeLookalikesStayText) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("memo.xlsx"));
  const QStringList written = {"메모 첫줄\r\n둘째줄", "a\rb\n\nc", "한 줄", "_x000D_ 그대로", "끝\r"};
  sheet::writeXlsx(path, {written});

  const QJsonArray row = openpyxlCellFormats(path)[0].toArray();
  const QStringList inFile = {"메모 첫줄_x000D_\n둘째줄", "a_x000D_b\n\nc", "한 줄", "_x005F_x000D_ 그대로", "끝_x000D_"};
  for (qsizetype c = 0; c < inFile.size(); ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(row[c].toArray()[0].toString(), inFile[c]);
    EXPECT_EQ(row[c].toArray()[2].toBool(), inFile[c].contains(u'\n'));
  }
  EXPECT_EQ(sheet::readFirstSheet(path), QList<QStringList>{written});
}

TEST(SheetWriter, AFailedWriteLeavesNoFileAndKeepsTheOldOne) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("old.xlsx"));
  sheet::writeXlsx(path, {{"old"}});
  const QByteArray before = [&] {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();

  EXPECT_THROW(sheet::writeXlsx(path, kRows,
                                [](int rows) {
                                  if (rows == 2)
                                    throw Failure(Failure::Kind::IoError, QStringLiteral("stopped"));
                                }),
               Failure);
  QFile after(path);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.xlsx"});
}

TEST(SheetWriter, RefusesTargetsAndCellsItCannotWrite) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir(QStringLiteral("folder.xlsx"));
  EXPECT_EQ(failureOf([&] { sheet::writeXlsx(dir.filePath(QStringLiteral("no/such/x.xlsx")), kRows); }),
            Failure::Kind::IoError);
  EXPECT_EQ(failureOf([&] { sheet::writeXlsx(dir.filePath(QStringLiteral("folder.xlsx")), kRows); }),
            Failure::Kind::IoError);
  EXPECT_EQ(failureOf([&] {
              sheet::writeXlsx(dir.filePath(QStringLiteral("long.xlsx")),
                               {{QString(sheet::kMaxCellLength + 1, u'가')}});
            }),
            Failure::Kind::InvalidArgument);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

}  // namespace
