#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The settings keys, in every settings file per-PC or shared, that name
// where the program sends data or what it trusts: hosts, ports, addresses,
// URLs, devices, certificates and trusted files; and those that name whose
// account, number or address a service acts under (the e-tax member's ID,
// business number, e-mail and the invoicer party its invoices name: company,
// CEO, address, phones, contact; the cash-receipt merchant number, the mail
// and SMS senders and accounts, the numbers the members' notices come from,
// the caller-ID boxes' type and ports). Beside them the passwords, keys and
// identifiers that earlier versions kept in clear in the files, and this
// PC's own login switch and data folder.
//
// A restore never takes one of these from an archive: it keeps the office's
// own value (restore_kept_settings.h), so an archive cannot send the
// office's data, money or secrets elsewhere, nor make the services act for
// another office. Only into a data folder with no identity of its own does
// it offer the archive's identity and service keys back, each named, and
// takes them on the user's yes alone. A certificate or trusted file such a key names is never
// taken from inside the data folder (trusted_files.h). A test runs every
// settings reader and checks each key it reads against this list and the
// test's own list of keys a restore may take.

enum class GuardedKind {
  Destination,  // a host, port, address, URL or device the program sends to
  TrustedFile,  // a certificate or another file the program trusts
  Identity,     // whose account, number or address a service acts under
  ClearSecret,  // a password, key or identifier an earlier version kept in clear
  ThisPc,       // this PC's own: the login switch and the data folder
};

struct GuardedSetting {
  QString file;  // the settings file's name, in a LOG folder (the program's or the data folder's)
  QString section;
  QString key;
  GuardedKind kind;
};

// Every guarded key, grouped by file. Names are spelled as the readers
// spell them; files, sections and keys match without regard to letter case.
const QList<GuardedSetting>& guardedSettings();

// The files that hold guarded keys, in the order of guardedSettings().
QStringList guardedSettingsFiles();
