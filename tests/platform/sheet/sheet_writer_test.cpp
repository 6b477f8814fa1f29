#include "tests/support/failure_kind.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/sheet_writer.h"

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
  EXPECT_TRUE(python.waitForFinished(30000));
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
