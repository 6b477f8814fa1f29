/*
 * Keeps the mail account in two places: plain settings in SLUSER.INI, the password in the secret
 * store. Reading first moves over a password still in the file. Texts stay as typed in MailAccount
 * and are trimmed only when smtpAccountOf() prepares them for the client.
 */
#include "messaging/mail/mail_account.h"

#include "foundation/settings/settings.h"

#include "platform/ini/ini_file.h"
#include "platform/net/smtp_client.h"
#include "platform/secret/clear_secret.h"
#include "platform/secret/secret_store.h"

#include <QDir>

namespace {

const QString kUserIni = QStringLiteral("SLUSER.INI");
const QString kSection = QStringLiteral("Mail");
const QString kPassKey = QStringLiteral("Pass");
const QString kDefaultPassword = QStringLiteral("5803");

QString iniPath() { return QDir(perPcSettingsFolder()).filePath(kUserIni); }

QString read(const QString& key, const QString& defaultValue) {
  return readSettingInFolder(perPcSettingsFolder(), kUserIni, kSection, key, defaultValue);
}

}  // namespace

MailAccount readMailAccount() {
  SecretStore store(perPcSettingsFolder());
  // Earlier versions kept the password in clear in SLUSER.INI.
  moveClearSecret(iniPath(), {kSection, kPassKey, kMailPasswordKey}, store);
  MailAccount account;
  account.Site = read(QStringLiteral("Site"), QString());
  account.Port = read(QStringLiteral("Port"), QStringLiteral("25"));
  account.User = read(QStringLiteral("User"), QString());
  // Read after the move above, so a password just taken from the file is found at once.
  account.Pass = store.value(kMailPasswordKey, kDefaultPassword);
  account.Addr = read(QStringLiteral("Addr"), QString());
  return account;
}

void writeMailAccount(const MailAccount& account, bool storePassword) {
  // The folder has to exist before the first value is written.
  QDir().mkpath(perPcSettingsFolder());
  const QString path = iniPath();
  ini::writeValue(path, kSection, QStringLiteral("Site"), account.Site);
  ini::writeValue(path, kSection, QStringLiteral("Port"), account.Port);
  ini::writeValue(path, kSection, QStringLiteral("User"), account.User);
  ini::writeValue(path, kSection, QStringLiteral("Addr"), account.Addr);
  // Without storePassword the stored password stays as it is and account.Pass is ignored.
  if (storePassword) SecretStore(perPcSettingsFolder()).setValue(kMailPasswordKey, account.Pass);
}

net::SmtpAccount smtpAccountOf(const MailAccount& account) {
  // toInt gives 0 for text that is no number, so "abc" does not fail here.
  return {account.Site.trimmed(), account.Port.trimmed().toInt(), account.User.trimmed(), account.Pass.trimmed()};
}
