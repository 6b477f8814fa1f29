#pragma once

#include <QString>

// The cell layouts of the register's spreadsheet imports, kept per PC in
// section CashSet of SLCASH.INI (the per-PC settings folder, created when
// missing): CELL the member-account layout ("1", "2" or "3"), PELL the
// past-withdrawal layout ("1" or "2"), DELL the contract-date layout ("1",
// or empty). Each key defaults to "1". Values are read as stored.

struct ImportLayoutSettings {
  QString cell = QStringLiteral("1");
  QString pell = QStringLiteral("1");
  QString dell = QStringLiteral("1");
};

// Failure(IoError) when the file exists but cannot be read.
ImportLayoutSettings readImportLayoutSettings();

// Writes the three keys in one pass. Failure(IoError) when the file cannot
// be written; it then stays as it was.
void saveImportLayoutSettings(const ImportLayoutSettings& settings);
