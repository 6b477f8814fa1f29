#pragma once

#include "tests/support/run_program.h"

#include <QString>
#include <gtest/gtest.h>

// Writes rows (a Python list of lists, captions first) as an .xlsx sheet at
// path with python3-openpyxl, as another program would; returns path.
inline QString writeResultSheet(const QString& path, const QString& rowsExpression) {
  const QString script = QStringLiteral("import sys, openpyxl\nbook = openpyxl.Workbook(write_only=True)\n"
                                        "sheet = book.create_sheet()\nfor row in %1: sheet.append(row)\n"
                                        "book.save(sys.argv[1])\n")
                             .arg(rowsExpression);
  const auto [code, output] = runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
  EXPECT_EQ(code, 0) << output.toStdString();
  return path;
}
