#pragma once

#include <QString>

// The settings of backup and restore. The archive password and the
// web-backup account are secrets: they live in the secret store
// (secret/secret_store.h, the per-PC settings folder), each with its
// built-in value as default, and never in an INI file. The folder of the
// last local backup is key DIRECTORY of section BACKUP of SLBACK.INI in the
// per-PC settings folder; the site code, which names this installation to
// the web-backup server, is key SiteCode of section SERVER of the per-PC
// SLUSER.INI. Failures of the files throw Failure. User-interface thread.

// Keys of the secret store.
inline const QString kBackupPasswordKey = QStringLiteral("BackupPassword");
inline const QString kWebBackupHostKey = QStringLiteral("WebBackupHost");
inline const QString kWebBackupPortKey = QStringLiteral("WebBackupPort");
inline const QString kWebBackupUserKey = QStringLiteral("WebBackupUser");
inline const QString kWebBackupPasswordKey = QStringLiteral("WebBackupPassword");
inline const QString kBackupReportSiteKey = QStringLiteral("BackupReportSite");

// The web-backup server's FTP account.
struct WebBackupAccount {
  QString host;
  int port = 0;
  QString user;
  QString password;
};

// The password every archive is made with: the office's own once the
// administrator set one, else the built-in one, which every copy of the
// program has (so anyone with the program opens such an archive).
inline const QString kBuiltInBackupPassword = QStringLiteral("90817263");
QString backupArchivePassword();

// True while the built-in password is in force.
bool backupPasswordIsBuiltIn();

// Sets the office's own archive password; an empty one puts the built-in
// one back in force. Throws Failure as the secret store does.
void setBackupArchivePassword(const QString& password);

// The web-backup account (port 3387, user "user", password "mint7261"
// unless set).
WebBackupAccount webBackupAccount();

// The web server that receives the web backup's reports: scheme, host and
// port, without a trailing "/". Empty unless the office set one: nothing is
// reported then.
QString backupReportSite();

// Key DIRECTORY of SLBACK.INI: the folder of the last local backup, ending
// in a separator; defaultBackupDirectory() when it was never written.
QString backupDirectory();
// The data folder's "BackUp/", where a PC's first backup is proposed.
QString defaultBackupDirectory();

// Writes folder (given with its final separator) to DIRECTORY, creating the
// settings folder and SLBACK.INI when missing.
void setBackupDirectory(const QString& folder);

// The folder part of a path: everything up to and including its last "/"
// or "\"; empty when it has none.
QString folderPart(const QString& path);
