/*
 * Reads the addresses and login of the bank-link services from the NH section of this PC's
 * settings file and from its secret store. Host and port lookups go through one reader of that
 * section, and ports are also checked for range. Nothing is cached, so an edited setting takes
 * effect at the next call.
 */
#include "cms/members/link/bank_link_settings.h"

#include "foundation/settings/settings.h"
#include "platform/ini/ini_file.h"
#include "platform/secret/clear_secret.h"
#include "platform/secret/secret_store.h"

namespace {

QString nhValue(const char* key, const QString& defaultValue) {
  return ini::readValue(perPcSettingsFile(QStringLiteral("SLUSER.INI")), QStringLiteral("NH"),
                        QString::fromLatin1(key), defaultValue);
}

int portValue(const char* key, int defaultPort) {
  bool ok = false;
  // A missing key reads as an empty text, which fails to parse and so gives the default; "70000"
  // parses but is out of range and gives it too.
  const int port = nhValue(key, QString()).trimmed().toInt(&ok);
  return ok && port > 0 && port <= 65535 ? port : defaultPort;
}

}  // namespace

BankLinkEndpoint bankLinkEndpoint(BankService service) {
  switch (service) {
    case BankService::Cash:
      return {nhValue("CmsHost", QString()).trimmed(), portValue("CmsPort", 21000)};
    case BankService::Virtual:
      return {nhValue("CmsHost", QString()).trimmed(), portValue("VirtPort", 26000)};
    case BankService::Card:
      break;
  }
  return {nhValue("CardHost", QString()).trimmed(), portValue("CardPort", 51000)};
}

BankLinkLogin bankLinkLogin() {
  SecretStore secrets(perPcSettingsFolder());
  // An earlier version kept the password in clear beside the user ID.
  moveClearSecret(perPcSettingsFile(QStringLiteral("SLUSER.INI")),
                  {QStringLiteral("NH"), QStringLiteral("UserPW"), QStringLiteral("CmsPassword")}, secrets);
  // Read after the move above, so that a password still in the file is found in the store.
  return {nhValue("UserID", QStringLiteral("pelnor")),
          secrets.value(QStringLiteral("CmsPassword"), QStringLiteral("pelnor")),
          secrets.value(QStringLiteral("CmsCredential"), QStringLiteral("vandul38"))};
}
