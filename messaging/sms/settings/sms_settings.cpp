/*
 * Turns provider numbers and site names into keys, and keeps their values in two places: plain
 * settings in the INI file, passwords and partner credentials in the secret store. Plain keys pass
 * through value() and setValue(), which fix the folder, file and section. A password read first
 * moves any clear copy out of the file, so password reads can write. Site addresses are stored as
 * given and judged on reading: storedSite() tidies them, site() passes on only one that may carry
 * secrets, and siteRefusal() words the reason for an empty result.
 */
#include "messaging/sms/settings/sms_settings.h"

#include "platform/ini/ini_file.h"
#include "platform/net/transport_rule.h"
#include "platform/secret/clear_secret.h"
#include "platform/secret/secret_store.h"
#include "foundation/settings/settings.h"

#include <QDir>
#include <QUrl>

namespace {

const QString kSmsSettingsSection = QStringLiteral("SMS");
// Doubles as the mark for "nothing stored": hasPassword() compares with it, so a password that
// really is "_" counts as missing.
const QString kUnset = QStringLiteral("_");

struct AccountKeys {
  const char* id;
  const char* password;  // in SLUSER.INI of earlier versions; "Sms" + this in the secret store
};

// Providers 1 to 5.
constexpr AccountKeys kAccountKeys[SmsSettings::kProviders] = {
    {"UserSID", "UserSPASS"}, {"UserMID", "UserMPASS"}, {"UserNID", "UserNPASS"},
    {"User4ID", "User4PASS"}, {"User5ID", "User5PASS"},
};

// The table starts at 0 and providers at 1, so provider 4 reads entry 3, "User4ID". Q_ASSERT
// vanishes from release builds, so callers must keep to the range themselves.
const AccountKeys& keysOf(int provider) {
  Q_ASSERT(provider >= 1 && provider <= SmsSettings::kProviders);
  return kAccountKeys[provider - 1];
}

// Provider 1 gives "SmsUserSPASS". Stored passwords are found by this name, so changing the prefix
// or the table orphans them.
QString secretKeyOf(int provider) { return QStringLiteral("Sms") + QLatin1String(keysOf(provider).password); }

struct SiteKeys {
  const char* key;
  QString name;  // who the site belongs to, in messages
};

// There is no default label, so a compiler can warn about a new site without a case. Until it gets
// one, such a site would fall through to the Munjane entry at the end.
SiteKeys siteKeys(SmsSite which) {
  switch (which) {
    case SmsSite::Notice:
      return {"NoticeSite", QStringLiteral("제작사 웹서비스")};
    case SmsSite::Surem:
      return {"SuremSite", QStringLiteral("슈어엠")};
    case SmsSite::SuremHome:
      return {"SuremHome", QStringLiteral("슈어엠 홈페이지")};
    case SmsSite::Namoonet:
      return {"NamooSite", QStringLiteral("나무넷")};
    case SmsSite::MSoft:
      return {"MSoftSite", QStringLiteral("엠소프트")};
    case SmsSite::Munjane:
      break;
  }
  return {"MunjaneSite", QStringLiteral("문자네2012")};
}

QString smsSettingsFile() { return QDir(perPcSettingsFolder()).filePath(QStringLiteral("SLUSER.INI")); }

SecretStore secrets() { return SecretStore(perPcSettingsFolder()); }

}  // namespace

QString SmsSettings::value(const QString& key, const QString& defaultValue) const {
  // Reads name the folder and file separately while writes use smsSettingsFile(); both must go on
  // meaning the same SLUSER.INI.
  return readSettingInFolder(perPcSettingsFolder(), QStringLiteral("SLUSER.INI"), kSmsSettingsSection, key, defaultValue);
}

void SmsSettings::setValue(const QString& key, const QString& value) const {
  QDir().mkpath(perPcSettingsFolder());
  ini::writeValue(smsSettingsFile(), kSmsSettingsSection, key, value);
}

QString SmsSettings::providerNo(const QString& defaultValue) const {
  return value(QStringLiteral("SMS"), defaultValue);
}

void SmsSettings::setProviderNo(const QString& providerNo) const { setValue(QStringLiteral("SMS"), providerNo); }

QString SmsSettings::accountId(int provider) const {
  return value(QLatin1String(keysOf(provider).id), kUnset);
}

QString SmsSettings::password(int provider) const {
  // Earlier versions kept the password in SLUSER.INI.
  SecretStore store = secrets();
  // The move comes before the read, and on the same store object, so a password still in the file
  // is already found by this first call.
  moveClearSecret(smsSettingsFile(), {kSmsSettingsSection, QLatin1String(keysOf(provider).password), secretKeyOf(provider)},
                  store);
  return store.value(secretKeyOf(provider), kUnset);
}

bool SmsSettings::hasPassword(int provider) const { return password(provider) != kUnset; }

void SmsSettings::setAccountId(int provider, const QString& id) const {
  setValue(QLatin1String(keysOf(provider).id), id);
}

void SmsSettings::setPassword(int provider, const QString& password) const {
  // The store is written first: if that throws, the copy in the file has not been removed yet.
  secrets().setValue(secretKeyOf(provider), password);
  // A password written by an earlier version would otherwise come back.
  ini::removeValue(smsSettingsFile(), kSmsSettingsSection, QLatin1String(keysOf(provider).password));
}

SmsAccount SmsSettings::account(int provider) const {
  // Both fields are strings, so their order here must follow SmsAccount. A missing ID or password
  // arrives as "_", not as empty text.
  return {accountId(provider).trimmed(), password(provider).trimmed()};
}

SmsSendingOptions SmsSettings::sendingOptions() const {
  SmsSendingOptions options;
  options.senderNumber = value(QStringLiteral("UserTele"), QStringLiteral("0"));
  // Only an exact "Y" switches an option on; "y" counts as off. The default decides for a missing
  // key alone, so skipRepeats is on without a key but off for a stored value such as "1".
  options.useSenderNumber = value(QStringLiteral("OKTele"), QStringLiteral("N")) == u"Y";
  options.askBeforeSend = value(QStringLiteral("Answ"), QStringLiteral("N")) == u"Y";
  options.skipRepeats = value(QStringLiteral("Dupe"), QStringLiteral("Y")) == u"Y";
  return options;
}

void SmsSettings::setSendingOptions(const SmsSendingOptions& options) const {
  const auto yesNo = [](bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); };
  setValue(QStringLiteral("UserTele"), options.senderNumber);
  setValue(QStringLiteral("OKTele"), yesNo(options.useSenderNumber));
  setValue(QStringLiteral("Answ"), yesNo(options.askBeforeSend));
  setValue(QStringLiteral("Dupe"), yesNo(options.skipRepeats));
}

bool SmsSettings::rechargeAllowed() const { return value(QStringLiteral("UserCash"), kUnset) == u"Y"; }

void SmsSettings::settleRecharge() const {
  // A missing key reads as "_", so it too is written as "N"; an existing "Y" is left untouched.
  if (!rechargeAllowed()) setValue(QStringLiteral("UserCash"), QStringLiteral("N"));
}

QString SmsSettings::storedSite(SmsSite which) const {
  // Request paths start with "/", so every closing slash is dropped, not just one, to keep the
  // joined address from doubling it.
  QString address = value(QLatin1String(siteKeys(which).key), QString()).trimmed();
  while (address.endsWith(u'/')) address.chop(1);
  return address;
}

QString SmsSettings::site(SmsSite which) const {
  const QString address = storedSite(which);
  return net::carriesSecretsSafely(QUrl(address)) ? address : QString();
}

void SmsSettings::setSite(SmsSite which, const QString& address) const {
  setValue(QLatin1String(siteKeys(which).key), address);
}

QString SmsSettings::siteRefusal(SmsSite which) const {
  // Does not test whether the address is usable: any stored address gets the "not https" wording,
  // so call it only after site() came back empty.
  const SiteKeys keys = siteKeys(which);
  const QString stored = storedSite(which);
  const QString why = stored.isEmpty()
                          ? QStringLiteral("%1의 인터넷 주소가 설정되어 있지 않아 연결하지 않았습니다.").arg(keys.name)
                          : QStringLiteral("%1의 인터넷 주소(%2)가 보안 연결(https://) 주소가 아니어서 연결하지 "
                                           "않았습니다.\r아이디와 비밀번호는 암호화되지 않은 연결로 보내지 않습니다.")
                                .arg(keys.name, stored);
  // arg() binds to this second text alone, so a percent sign in the stored address, already part
  // of why, is not taken for a placeholder. %1 is filled in twice, as the key to set and in the
  // example.
  return why + QStringLiteral("\r\r프로그램 폴더의 %2, [SMS] 항목의 %1에\r"
                              "주소를 적어 주십시오 (예: %1=https://sms.example.co.kr).")
                   .arg(QLatin1String(keys.key), QDir::toNativeSeparators(QStringLiteral("LOG/SLUSER.INI")));
}

SmsPictureFtpAccount SmsSettings::pictureFtpAccount() const {
  SmsPictureFtpAccount account;
  // toInt() gives 0 for text that is no number, so "abc", "0" and "-5" all keep the default port
  // 21, while " 2121 " gives 2121.
  const int port = value(QStringLiteral("MSoftFtpPort"), QStringLiteral("21")).trimmed().toInt();
  if (port > 0) account.port = port;
  account.user = secrets().value(QStringLiteral("SmsPictureFtpUser"), QStringLiteral("ijujrqm"));
  account.password = secrets().value(QStringLiteral("SmsPictureFtpPassword"), QStringLiteral("upl5867"));
  return account;
}

SmsNamoonetPartner SmsSettings::namoonetPartner() const {
  return {secrets().value(QStringLiteral("SmsNamooAgentCode"), QStringLiteral("463")),
          secrets().value(QStringLiteral("SmsNamooPartnerKey"), QStringLiteral("3C71A0F2-5E8D-4B69-A1D7-2F04C8E9B356"))};
}
