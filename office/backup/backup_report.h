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
// body as text; "-21|접속오류|0" when the request fails, and a reply of code
// -21 naming the secret BackupReportSite, without a connection, when site
// is not https (nor http of this PC). Never throws for the network.
QString sendBackupReport(const QString& site, const BackupReport& report);

// The integer before the first "|" of reply; -21 when there is no "|" or
// no integer before it.
int backupReplyCode(const QString& reply);
