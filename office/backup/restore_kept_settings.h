#pragma once

#include <QString>
#include <QStringList>

// A restore keeps the office's own value of every guarded setting
// (office/settings/guarded_settings.h): the archive's copy of a settings
// file of the LOG folder gets the value the file in the data folder has
// before it is taken, so no archive changes where the program sends data,
// what it trusts, or whose login this PC uses.

// Whether fileName (a file of the LOG folder) holds guarded keys.
bool holdsGuardedSettings(const QString& fileName);

// Gives each guarded key of fileName in staged (the archive's copy) the
// value it has in live (the office's file; a missing file has no keys),
// removing the key where live has none. Returns the keys whose archive value
// was left out, as "[SECTION] Key", in the order of the guarded list.
// Throws Failure as ini_file.h does.
QStringList keepGuardedSettings(const QString& fileName, const QString& staged, const QString& live);
