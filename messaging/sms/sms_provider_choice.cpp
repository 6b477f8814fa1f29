#include "sms/sms_provider_choice.h"

#include "settings/settings.h"

#include <QFileInfo>

namespace {

QString smsSetting(const QString& key, const QString& defaultValue) {
  return readSettingInFolder(perPcSettingsFolder(), QStringLiteral("SLUSER.INI"), QStringLiteral("SMS"), key,
                             defaultValue);
}

}  // namespace

QString SmsProviderNo() {
  if (!QFileInfo(perPcSettingsFolder()).isDir()) return QStringLiteral("0");
  return smsSetting(QStringLiteral("SMS"), QStringLiteral("5"));
}

QString SmsDefaultSender() {
  if (smsSetting(QStringLiteral("OKTele"), QStringLiteral("N")) != u"Y") return {};
  return smsSetting(QStringLiteral("UserTele"), QStringLiteral("0"));
}
