#include "messaging/sms/settings/sms_settings_form.h"

#include "messaging/sms/web/sms_web_post.h"

#include "office/admin/server_settings.h"

#include "platform/failure.h"

SmsSettingsForm loadSmsSettingsForm() {
  const SmsSettings settings;
  SmsSettingsForm form;
  const QString providerNo = settings.providerNo(QStringLiteral("5"));
  bool isNumber = false;
  const int provider = providerNo.toInt(&isNumber);
  form.provider = isNumber && providerNo.size() == 1 && provider >= 1 && provider <= SmsSettings::kProviders ? provider : 5;
  for (int n = 1; n <= SmsSettings::kProviders; ++n) {
    form.ids[n - 1] = settings.accountId(n);
    form.passwordStored[n - 1] = settings.hasPassword(n);
  }
  form.options = settings.sendingOptions();
  return form;
}

void saveSmsSettingsForm(const SmsSettingsForm& form) {
  const SmsSettings settings;
  settings.setProviderNo(QString::number(form.provider));
  for (int n = 1; n <= SmsSettings::kProviders; ++n) {
    settings.setAccountId(n, form.ids[n - 1]);
    if (!form.passwords[n - 1].isEmpty()) settings.setPassword(n, form.passwords[n - 1]);
  }
  settings.setSendingOptions(form.options);
  settings.settleRecharge();
}

void sendSmsUsageNotice(int provider, const QString& id) {
  // Told only to a site the office set.
  const QString site = SmsSettings().site(SmsSite::Notice);
  if (id.trimmed().isEmpty() || site.isEmpty()) return;
  try {
    SmsWebForm form;
    form.add("MODE", QStringLiteral("GUEST"))
        .add("SERI", xSiteCode())
        .add("MSMSIS", QString::number(provider))
        .add("MSMSID", id);
    // The reply says nothing the program uses.
    smsWebPost(site, QStringLiteral("/call/csprogram/csMemCall.asp"), form, QString(),
               std::chrono::seconds(10));
  } catch (const Failure&) {
    // A notice that cannot be made (a site code CP949 cannot hold, settings
    // that cannot be read) is dropped like one that does not arrive.
  }
}
