#pragma once

#include "tests/support/run_program.h"

#include <QString>
#include <QTemporaryDir>

// A small ".xlsx" of hostile_sheet.py's kind (named there), written into
// folder: small on disk, huge inflated. Needs python3.
inline QString hostileSheet(const QTemporaryDir& folder, const char* kind) {
  const QString path = folder.filePath(QString::fromLatin1(kind) + QStringLiteral(".xlsx"));
  const auto [code, output] = runProgram(
      QStringLiteral("/usr/bin/python3"),
      {QStringLiteral(PLACEON_SOURCE_DIR "/tests/support/hostile_sheet.py"), QString::fromLatin1(kind), path});
  EXPECT_EQ(code, 0) << kind << ": " << output.toStdString();
  return path;
}
