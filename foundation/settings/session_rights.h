#pragma once

#include <QSet>
#include <QString>

// The session's user and rights.
//
// While rights are enforced (the shared switch PassNoUse in the data
// folder's LOG/SLUSER.INI is not "Y") both programs ask for a login at
// start, and the running program holds the user who logged in, with the
// rights of that user's row of the user registry: every check reads them,
// and the user's name and ID come from there too. The session keys of
// section PASS of the per-PC SLSTRING.INI are still written at the login,
// for whatever else reads them, but are not trusted: anyone at the PC can
// edit or delete that file.
//
// Without a logged-in user (rights not enforced at start) the user and the
// seven rights are read at every check from section PASS of SLSTRING.INI
// (through xIniRead, so values are upper-cased); a fresh installation has
// neither file, so every right is granted. A right read there is refused
// only by the value "N" (or "n"). While PassNoUse is "Y" every right is
// granted, logged in or not.
//
// Nothing read from a file is cached: a change counts at the next check.
// User-interface thread only. I/O failures throw Failure(IoError).

// The user who logged in, as the running program holds them.
struct LoggedInUser {
  QString name;          // as xUserName gives it
  QString id;            // as xUserID gives it
  QSet<QString> rights;  // the session keys of the rights granted: "ADD", "REP", "DEL", "PRT", "CMS", "SUP", "COS"
};

// Makes user the logged-in user of the running program, in place of any
// before.
void holdLoggedInUser(const LoggedInUser& user);
// Forgets the logged-in user: the session keys rule again.
void releaseLoggedInUser();

// True when rights are not checked: the shared settings folder does not
// exist, or its SLUSER.INI has no PassNoUse of section PASS, or that value
// is exactly "Y" (a lower-case "y" turns checking on). Read from the data
// folder at each question (readPassNoUse), unless the program keeps it in
// memory (keepPassNoUseInMemory).
bool xPassNoUse();
// The answer of xPassNoUse() as the data folder gives it now.
bool readPassNoUse();
// For a program whose windows must never wait for the data folder (a share
// that may hang): while kept in memory, xPassNoUse() answers what was last
// handed in by rememberPassNoUse(), which the program reads off its
// windows' thread; until the first, rights are checked (as the session
// keys say). Thread-safe.
void keepPassNoUseInMemory(bool inMemory);
void rememberPassNoUse(bool passNoUse);

// The user's name: the logged-in user's, else key NAME, "사용자" when
// missing.
QString xUserName();

// The user's ID written into the audit log: the logged-in user's, else key
// ID, "PELNOR" when missing.
QString xUserID();

// May add records (key ADD).
bool xCanAdd();
// May modify records (key REP).
bool xCanChange();
// May delete records (key DEL).
bool xCanDelete();
// May print and export (key PRT).
bool xCanPrint();
// May use the CMS functions (key CMS).
bool xCanCMS();
// Administrator: settings, system check, backup, user registry (key SUP).
bool xCanSUP();
// May use the money books (key COS).
bool xCanCOS();
