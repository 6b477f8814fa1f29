#pragma once

#include "platform/net/http_client.h"

#include <QByteArray>
#include <QString>

// The report of a finished backup to the web-backup server's page
// "/call/csprogram/csBak.asp": a form post whose reply is
// "code|message|..."; code 9 means accepted.

// What a report tells about one backup.
struct BackupReport {
  QString siteCode;      // SERI, sent untrimmed
  QString date;          // "YYYY.MM.DD"
  QString time;          // "HH:MM"
  QString computerName;  // USER
  QString location;      // FILE: SLBACK04 of the history row
  QString sizeText;      // SIZE: megabytes as in SLBACK05
  qint64 jobSeekerCount = 0;
};

// The form fields SERI, DATE, TIME, USER, FILE, SIZE, GCNT, HCNT in that
// order, as CP949 bytes; USER and FILE are URL-encoded (net::formUrlEncode),
// the others sent as they are.
net::FormFields backupReportFields(const BackupReport& report);

// Posts the report to site (scheme, host and port) and returns the reply
// body as text; "-21|<why>|0" when the request fails (the HTTP client's
// words), and when site is not https (nor http of this PC), without a
// connection, naming the secret BackupReportSite. Never throws for the
// network.
QString sendBackupReport(const QString& site, const BackupReport& report);

// Why the report of reply was not taken, in words; empty when it was
// (code 9). A request that failed says why; a server's other reply is
// quoted.
QString backupReportFailure(const QString& reply);

// The integer before the first "|" of reply; -21 when there is no "|" or
// no integer before it.
int backupReplyCode(const QString& reply);
