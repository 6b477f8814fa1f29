#pragma once

#include "office/backup/file_swap.h"

#include <QList>
#include <QString>
#include <QStringList>

// A restore keeps the office's own value of every guarded setting
// (office/settings/guarded_settings.h): the archive's copy of a settings
// file of the LOG folder gets the value the file in the data folder has
// before it is taken, so no archive changes where the program sends data,
// what it trusts, or whose login this PC uses; only a folder that has no
// identity of its own is offered the archive's back (offeredBack).

// What a restore did with the guarded keys of one settings file whose
// archive value it did not take, each as "[SECTION] Key" in the order of
// the guarded list.
struct LeftOutSettings {
  QStringList kept;    // the office's own value stands in place of the archive's
  QStringList absent;  // the office has none: the key stays unset
};

// Takes the archive's copy (staged) of fileName, a settings file of the
// LOG folder, as a restore may: it must be a settings file the readers read
// (a regular file of at most 1 MiB), and each guarded key of it gets the
// value it has in live (the office's file; a missing file has no keys):
// every copy of the key in the archive's file goes, and the office's value
// stands once where it has one, in one rewrite of the archive's copy
// whatever the number of copies. takenBack ("[SECTION] Key") names keys
// the user took back from the archive (offeredBack): those keep the
// archive's value. Returns the keys whose archive value was left out.
// Throws Failure as ini_file.h does, naming the file that fails.
LeftOutSettings keepGuardedSettings(const QString& fileName, const QString& staged, const QString& live,
                                    const QStringList& takenBack = {});

// A guarded setting of the archive offered back to a data folder that has
// none: its entry ("LOG/SLETAX.INI"), section, key and the archive's value.
struct OfferedSetting {
  QString entry;
  QString section;
  QString key;
  QString value;
};

// What a restore offers back when the data folder holds no identity of
// its own (no business number in its LOG/SLETAX.INI: a new PC, a disk
// replaced): the archive's values of the shared files' identity and
// service keys (the e-tax member, its service, the cash-receipt merchant
// and service) that the data folder lacks. Never a secret, a certificate
// or this PC's own key; nothing when the folder has an identity. moves:
// the restore's files (entry, unpacked copy, the data folder's file).
QList<OfferedSetting> offeredBack(const QList<FileSwap::Move>& moves);

// The question that names every offered value before any is taken.
QString offeredBackQuestion(const QList<OfferedSetting>& offered);
