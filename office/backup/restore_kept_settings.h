#pragma once

#include <QString>
#include <QStringList>

// A restore keeps the office's own value of every guarded setting
// (office/settings/guarded_settings.h): the archive's copy of a settings
// file of the LOG folder gets the value the file in the data folder has
// before it is taken, so no archive changes where the program sends data,
// what it trusts, or whose login this PC uses.

// Takes the archive's copy (staged) of fileName, a settings file of the
// LOG folder, as a restore may: it must be a settings file the readers read
// (a regular file of at most 1 MiB), and each guarded key of it gets the
// value it has in live (the office's file; a missing file has no keys):
// every copy of the key in the archive's file goes, and the office's value
// stands once where it has one, in one rewrite of the archive's copy
// whatever the number of copies. Returns the keys whose archive value was left out,
// as "[SECTION] Key", in the order of the guarded list.
// Throws Failure as ini_file.h does, naming the file that fails.
QStringList keepGuardedSettings(const QString& fileName, const QString& staged, const QString& live);
