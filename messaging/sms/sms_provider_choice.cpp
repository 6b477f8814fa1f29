/*
 * Reads the settings afresh at each call, so a provider or sender saved meanwhile counts from the
 * next request on.
 */
#include "messaging/sms/sms_provider_choice.h"

#include "messaging/sms/settings/sms_settings.h"

#include "foundation/settings/settings.h"

#include <QFileInfo>

QString SmsProviderNo() {
  if (!QFileInfo(perPcSettingsFolder()).isDir()) return QStringLiteral("0");
  return SmsSettings().providerNo(QStringLiteral("5"));
}

QString SmsDefaultSender() {
  const SmsSendingOptions options = SmsSettings().sendingOptions();
  return options.useSenderNumber ? options.senderNumber : QString();
}
