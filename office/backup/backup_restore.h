#pragma once

#include "foundation/journal/folder_identity.h"
#include "platform/archive/zip_archive.h"
#include "office/backup/backup_contents.h"
#include "office/backup/file_swap.h"
#include "office/backup/restored_documents.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

// Restoring a backup archive into the data folder, so that no archive can
// be turned against the office and nobody's work goes into a replaced file:
// - only what a backup writes is taken (backup_contents.h); the secret
//   store, per-PC settings, the request journal (SLREQ.DBF) and unknown
//   files in an archive are left out and named (the folder's list of
//   identities is merged into the folder's, never taken as a file: the
//   union, before the files move); an archive with none of the system's
//   tables, or with two names that differ only in letter
//   case, is not a backup and changes nothing;
// - entries that would land outside the data folder, entry names with a
//   control or format character and more entries than
//   kRestoreEntryCeiling refuse the archive (restore_entry_checks.h);
// - the archive is unpacked into a staging folder inside the data folder,
//   its bytes counted as they are inflated against a ceiling that no real
//   data folder reaches (restoreCeiling); the staging folder goes whatever
//   the end;
// - every table (".DBF") and memo file (".SMT") taken is read whole: its
//   header, every row it counts, and the fields of the system's layout for
//   its name (restore_table_checks.h), else the archive is refused;
// - the settings keys that say where the program sends data and what it
//   trusts, whose account, number or address the services act under, the
//   secrets earlier versions kept in clear and this PC's own keys
//   (restore_kept_settings.h) keep the office's values, and the restore
//   names the ones it left out; into a folder without an identity of its
//   own (one rule, asked once: holdsOfficeIdentity) it offers the archive's
//   back where the folder has none, naming each value as the program will
//   use it, asking first (RestoreOptions::takeBack);
// - every table it replaces (and the table of every memo file) is then
//   held exclusively (table_holds.h), so no program on any PC has it open:
//   other PCs are told a restore is under way (folder_users.h), callmark
//   lets go, and a table still held after RestoreOptions::letGoWait
//   refuses the restore, naming the table and the programs using the
//   folder;
// - the data folder's files are then replaced all or nothing (file_swap.h):
//   it ends wholly restored or exactly as before, and a journal of the swap
//   in the data folder lets the next start (or the next restore) settle a
//   swap that was cut short (restore_recovery.h). The index files of the
//   replaced tables go with the swap, so every index is rebuilt from its
//   table;
// - once the files are in, each money service brings the documents the
//   request journal (which stays the office's own) knows to the journal's
//   last state, or names them with the way out (restored_documents.h): an
//   archive made before a request the service took holds nothing of it.
// Files the archive does not hold stay as they are. User-interface thread
// only.

enum class RestoreOutcome {
  Restored,        // every file taken from the archive is in the data folder
  ClientRefused,   // the data folder is on another PC: restore only on the server
  WrongPassword,   // nothing changed
  Damaged,         // not an archive, or an entry failed its check: nothing changed
  UnsafeEntry,     // an entry would land outside the data folder: nothing changed
  LinkEntry,       // an entry is stored as a link, which no backup holds: nothing changed
  BadEntryName,    // an entry's name holds a control or format character: nothing changed
  TooManyEntries,  // more entries than kRestoreEntryCeiling: nothing changed
  NotATable,       // a table or memo file is not whole or not of its layout (detail): nothing changed
  NotABackup,      // none of the system's tables, or case twins: nothing changed
  TooLarge,        // unpacking passed the ceiling: nothing changed
  RolledBack,      // a file could not be put in place: the data folder is as before
  RollbackFailed,  // ... and some files could not be put back (keptFolder holds them)
  EarlierUnsettled,  // an earlier restore cut short could not be put back (notPutBack, keptFolder): nothing changed
  Running,         // another restore of the data folder is running: nothing changed
  Stopped,         // the user stopped it while the archive was unpacked: nothing changed
  InUse,           // a table it would replace is open elsewhere (heldBy, detail): nothing changed
  BadSettings,     // a settings file of the archive cannot be read as one: nothing changed
};

// What the restore did with the archive's list of identities.
struct FolderListMerge {
  ArchivedListMerge merge;
  QString failure;  // why the list could not be merged; empty when it was (or there was none)
};

// A name of the archive that the restore left out, and why.
struct LeftOutEntry {
  QString name;
  BackupEntryKind kind = BackupEntryKind::Other;
};

struct RestoreResult {
  RestoreOutcome outcome = RestoreOutcome::Restored;
  int fileCount = 0;               // files restored
  QString entryName;               // the entry that refused the archive, passed the ceiling, could not be put in
                                   // place or is held elsewhere
  QString detail;                  // the case twins; the file system's reason; the ceiling in bytes; the entry
                                   // count; why a table or settings file failed; every entry held elsewhere
  QStringList heldBy;              // InUse: the programs using the data folder (FolderUser::shown)
  QList<LeftOutEntry> leftOut;     // names of the archive not taken
  QStringList keptSettings;        // "LOG/FILE.INI [SECTION] Key" whose archive value gave way to the office's own
  QStringList absentSettings;      // ... whose archive value was left out where the office has none
  QStringList takenBackSettings;   // ... taken back from the archive as the user said (RestoreOptions::takeBack)
  FolderListMerge folderList;      // the archive's list of identities, merged into the folder's
  QList<RestoredDocuments> documents;  // what each money service's step did with the restored documents
  FileSwap::Settled earlier;       // an earlier restore cut short, settled before this one
  QStringList notPutBack;          // RollbackFailed: files of the data folder left changed
  QString keptFolder;              // RollbackFailed: where the replaced files are kept
};

// How long a restore waits for the programs told of it (callmark) to let
// go of the tables it replaces: callmark looks every 3 seconds.
inline constexpr std::chrono::milliseconds kLetGoWait{8000};

struct RestoreOptions {
  // Follows the unpacking (and is called as the restore waits for tables).
  archive::Progress progress;
  // Lowers the ceiling of unpacked bytes further.
  std::optional<qint64> maxBytes;
  // Asked as the restore goes: true stops it before the data folder is touched.
  archive::Stop stopped;
  std::chrono::milliseconds letGoWait = kLetGoWait;
  // Called once when the restore starts waiting for tables held elsewhere.
  std::function<void()> waiting;
  // Asked, into a data folder without an identity of its own, whether the
  // archive's values offered back (offeredBack) are taken; none: never.
  std::function<bool(const QString& question)> takeBack;
};

// How many times its archive a restore may unpack. Tables of long, mostly
// blank records pack up to about 200 to 1; only an archive made to (a zip
// bomb) packs near deflate's limit of about 1000 to 1.
inline constexpr qint64 kRestoreCeilingFactor = 256;

// The most bytes a restore unpacks: kRestoreCeilingFactor times the
// archive's size or the free space of the data folder's disk, whichever is
// smaller (free space unknown: negative).
qint64 restoreCeiling(qint64 archiveSize, qint64 freeBytes);

// Restores archivePath into dataFolder with password, refused when the data
// folder is a network path (isNetworkDataFolder, system_check.h).
// Throws Failure(NotFound) when the archive does not exist, Failure(IoError)
// when the staging folder cannot be made or written or a table cannot be
// opened to be held (the data folder is then unchanged).
RestoreResult restoreBackup(const QString& archivePath, const QString& dataFolder, const QString& password,
                            const RestoreOptions& options = {});

// Restores as restoreBackup with each of passwords in turn while the
// archive refuses the password, then with each password ask() gives (an
// archive of another office, or of this one made before its password
// changed) until it gives none. Throws as restoreBackup.
RestoreResult restoreBackupAsking(const QString& archivePath, const QString& dataFolder, const QStringList& passwords,
                                  const std::function<std::optional<QString>()>& ask,
                                  const RestoreOptions& options = {});
