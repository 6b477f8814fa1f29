#pragma once

#include "archive/zip_archive.h"

#include <QString>

// Restoring a backup archive into the data folder. The archive is first
// unpacked whole into a staging folder inside the data folder; the data
// folder's files are replaced only when every entry was read and checked
// with the right password, and entries that would land outside the data
// folder refuse the whole archive. Files the archive does not hold (index
// files among them) stay as they are. User-interface thread only.

enum class RestoreOutcome {
  Restored,       // every file of the archive is in the data folder
  ClientRefused,  // the data folder is on another PC: restore only on the server
  WrongPassword,  // nothing changed
  Damaged,        // not an archive, or an entry failed its check: nothing changed
  UnsafeEntry,    // an entry would land outside the data folder: nothing changed
};

struct RestoreResult {
  RestoreOutcome outcome = RestoreOutcome::Restored;
  int fileCount = 0;   // files restored
  QString entryName;   // the entry that refused the archive
};

// Restores archivePath into dataFolder with password, refused when the data
// folder is a network path (isNetworkDataFolder, system_check.h); progress
// follows the unpacking. Throws Failure(IoError) when the staging folder or
// a file of the data folder cannot be written (files moved before then
// stay).
RestoreResult restoreBackup(const QString& archivePath, const QString& dataFolder, const QString& password,
                            const archive::Progress& progress = {});

// The line of the restore dialog's list for entry: the file name padded
// or cut to 18 bytes, its date and time "YYYY.MM.DD  HH:MM", the compressed
// size through "999,999,999", two blanks and its folder ("COIN/", empty at
// the top) padded or cut to 10 bytes.
QString backupEntryLine(const archive::ZipEntry& entry);

// The message for the user when a restore did not happen; empty for
// Restored.
QString restoreRefusalText(const RestoreResult& result, const QString& archivePath, const QString& dataFolder);
