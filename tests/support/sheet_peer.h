#pragma once

#include "tests/support/run_program.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

// The rows of the first sheet of the workbook at path as python3-openpyxl
// reads them, each an array of its cells; an empty cell reads as "". An
// unreadable workbook fails the test and gives no rows.
inline QJsonArray sheetAsPeerReads(const QString& path) {
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import json, sys, openpyxl\n"
                               "rows = openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True)\n"
                               "print(json.dumps([[c or '' for c in row] for row in rows]))\n"),
                path});
  EXPECT_TRUE(finishedProgram(python));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}
