/*
 * Reads and writes the backup settings in the per-PC settings folder, secrets through the secret
 * store and the last backup folder through an INI file. Nothing is cached here: each call goes
 * back to the store or the file.
 */
#include "office/backup/backup_settings.h"

#include "platform/ini/ini_file.h"
#include "platform/secret/secret_store.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"

#include <QDir>

namespace {

const QString kBackupIni = QStringLiteral("SLBACK.INI");

QString secret(const QString& key, const QString& defaultValue) {
  return SecretStore(perPcSettingsFolder()).value(key, defaultValue);
}

}  // namespace

QString backupArchivePassword() { return secret(kBackupPasswordKey, kBuiltInBackupPassword); }

// Compares the values, so an office that enters the built-in password as its own still counts as
// using it.
bool backupPasswordIsBuiltIn() { return backupArchivePassword() == kBuiltInBackupPassword; }

void setBackupArchivePassword(const QString& password) {
  // An empty password stores the built-in value itself under the key instead of removing the
  // entry.
  SecretStore(perPcSettingsFolder()).setValue(kBackupPasswordKey, password.isEmpty() ? kBuiltInBackupPassword : password);
}

WebBackupAccount webBackupAccount() {
  WebBackupAccount account;
  account.host = secret(kWebBackupHostKey, QStringLiteral("backup.placeon.co.kr"));
  // Text that is not a number gives port 0, not the default.
  account.port = secret(kWebBackupPortKey, QStringLiteral("3387")).trimmed().toInt();
  account.user = secret(kWebBackupUserKey, QStringLiteral("user"));
  account.password = secret(kWebBackupPasswordKey, QStringLiteral("mint7261"));
  return account;
}

QString backupReportSite() { return secret(kBackupReportSiteKey, QString()); }

QString backupDirectory() {
  return readSettingInFolder(perPcSettingsFolder(), kBackupIni, QStringLiteral("BACKUP"),
                             QStringLiteral("DIRECTORY"), defaultBackupDirectory());
}

QString defaultBackupDirectory() { return openerDataFolder() + QStringLiteral("/BackUp/"); }

void setBackupDirectory(const QString& folder) {
  const QString settings = perPcSettingsFolder();
  QDir().mkpath(settings);
  ini::writeValue(QDir(settings).filePath(kBackupIni), QStringLiteral("BACKUP"), QStringLiteral("DIRECTORY"), folder);
}

QString folderPart(const QString& path) {
  // lastIndexOf() gives -1 for a missing separator, so the larger value is the last one of either
  // kind. "D:\Save/a.zip" gives "D:\Save/", and "a.zip" gives an empty string.
  const qsizetype last = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return last < 0 ? QString() : path.left(last + 1);
}
