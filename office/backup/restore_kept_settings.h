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
// identity of its own (holdsOfficeIdentity, office/settings/identity_rules.h)
// is offered the archive's back (offeredBack). A value of the office's that
// is a placeholder of its box counts as none: it is never said to be kept.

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
// whatever the number of copies; a placeholder of the office's is named
// absent, not kept. takenBack ("[SECTION] Key") names keys
// the user took back from the archive (offeredBack): those keep the
// archive's value. Returns the keys whose archive value was left out.
// Throws Failure as ini_file.h does, naming the file that fails.
LeftOutSettings keepGuardedSettings(const QString& fileName, const QString& staged, const QString& live,
                                    const QStringList& takenBack = {});

// A guarded setting of the archive offered back to a data folder that has
// no identity of its own: its entry ("LOG/SLETAX.INI"), section, key, the
// archive's value, how a person knows it ("전자세금계산서 서비스") and the
// value as the program will use it (an address by the host it reaches,
// "evil.example" for "https://good.example@evil.example/").
struct OfferedSetting {
  QString entry;
  QString section;
  QString key;
  QString value;
  QString caption;
  QString shown;
};

// What a restore offers back to a data folder that has no identity of its
// own (holdsOfficeIdentity false: a new PC, a disk replaced, a folder of
// placeholders), as a question names it before any is taken.
struct RestoreOffer {
  // The archive's values of the shared files' identity and service keys
  // (the e-tax member, its service, the cash-receipt merchant and service)
  // where the data folder has none of its own (no key, or a placeholder)
  // and the archive one that is no placeholder. Never a secret, a
  // certificate or this PC's own key.
  QList<OfferedSetting> offered;
  // Such values the program must never use: an address with a user part
  // ("https://good.example@evil.example/", which reads as one host and
  // reaches another), or one that reaches no host. Named, never taken.
  QList<OfferedSetting> refused;
};

// The offer of moves (the restore's files: entry, unpacked copy, the data
// folder's file). REQUIRES: the data folder has no identity of its own;
// the caller asks holdsOfficeIdentity once and offers nothing to a folder
// that has one.
RestoreOffer offeredBack(const QList<FileSwap::Move>& moves);

// The question that names every offered value as the program will use it,
// and every refused one, before any is taken.
QString offeredBackQuestion(const RestoreOffer& offer);
