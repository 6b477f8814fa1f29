#pragma once

#include <QString>

// The session's user and rights. There is no log-in: the user and the seven
// rights are read at every check from section PASS of the per-PC
// SLSTRING.INI (through xIniRead, so values are upper-cased), which the
// system itself never writes. The shared switch PassNoUse in the data
// folder's LOG/SLUSER.INI turns all checking off; a fresh installation has
// neither file, so every right is granted. A right is refused only by the
// value "N" (or "n"). Nothing is cached: a change counts at the next check.
// I/O failures throw Failure(IoError).

// True when rights are not checked: the shared settings folder does not
// exist, or its SLUSER.INI has no PassNoUse of section PASS, or that value
// is exactly "Y" (a lower-case "y" turns checking on).
bool xPassNoUse();

// The user's name (key NAME), "사용자" when missing.
QString xUserName();

// The user's ID written into the audit log (key ID), "PELNOR" when missing.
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
