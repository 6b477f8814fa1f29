/*
 * Moves CmsLinkSettings between the struct, SLUSER.INI and the secret store. Two tables tie each
 * NH key to its member and drive both reading and writing, while CMS in section SERVER and the
 * password are handled separately. Reads go over values already in the struct, so the caller's
 * starting values, be they defaults or the contents of a dialog, act as the fallback for absent
 * texts. The old notice keys are read by the same routine from another file and section.
 */
#include "cms/billing/settings/cms_link_settings.h"

#include "cms/billing/settings/collection_settings.h"
#include "foundation/settings/settings.h"
#include "platform/ini/ini_file.h"
#include "platform/secret/clear_secret.h"
#include "platform/secret/secret_store.h"

#include <QFileInfo>

namespace {

const QString kServer = QStringLiteral("SERVER");
const QString kNH = QStringLiteral("NH");

// A row ties a key to a struct member. A member without a row here or in FlagKey is neither read
// nor written by the NH code, so a new setting needs one.
struct TextKey {
  const char* key;
  QString CmsLinkSettings::*field;
};
struct FlagKey {
  const char* key;
  bool CmsLinkSettings::*field;
};

// The NH keys in the order the dialog writes them.
const TextKey kCmsLinkSettingsTexts[] = {
    {"UserID", &CmsLinkSettings::UserID},         {"CashMsg1", &CmsLinkSettings::CashMsg1},
    {"CashMsg2", &CmsLinkSettings::CashMsg2},     {"CashMsg3", &CmsLinkSettings::CashMsg3},
    {"CashMobile", &CmsLinkSettings::CashMobile}, {"VirtBase", &CmsLinkSettings::VirtBase},
    {"VirtMsg1", &CmsLinkSettings::VirtMsg1},     {"VirtMsg2", &CmsLinkSettings::VirtMsg2},
    {"VirtMsg3", &CmsLinkSettings::VirtMsg3},     {"VirtMobile", &CmsLinkSettings::VirtMobile},
};
const FlagKey kFlags[] = {
    {"CashMsgOk1", &CmsLinkSettings::CashMsgOk1}, {"CashMsgOk2", &CmsLinkSettings::CashMsgOk2},
    {"CashMsgOk3", &CmsLinkSettings::CashMsgOk3}, {"VirtBankOK", &CmsLinkSettings::VirtBankOK},
    {"VirtBaseOK", &CmsLinkSettings::VirtBaseOK}, {"VirtMsgOk1", &CmsLinkSettings::VirtMsgOk1},
    {"VirtMsgOk2", &CmsLinkSettings::VirtMsgOk2}, {"VirtMsgOk3", &CmsLinkSettings::VirtMsgOk3},
};

// A key that reads as this when it is absent.
const QString kAbsent = QStringLiteral("\x01");

// Every call makes a new store object on the same folder; code that must move a secret and then
// read it uses one object for both.
SecretStore secrets() { return SecretStore(perPcSettingsFolder()); }

// Texts read over their fields unless absent; flags set by "Y" only.
void readOver(const QString& file, const QList<std::pair<QString, QString*>>& texts,
              const QList<std::pair<QString, bool*>>& flags, const QString& section) {
  // All keys are fetched in one call before any target is assigned, so a read that throws leaves
  // the targets untouched.
  QList<ini::Assignment> keys;
  for (const auto& [key, target] : texts) keys.append({section, key, kAbsent});
  for (const auto& [key, target] : flags) keys.append({section, key, QStringLiteral("N")});
  const QStringList values = ini::readValues(file, keys);
  // The index runs on through both loops, so they must follow the order in which the keys were
  // appended. For the NH tables, values 0 to 9 are the ten texts and 10 to 17 the eight flags.
  qsizetype i = 0;
  for (const auto& [key, target] : texts) {
    const QString& value = values[i++];
    // Comparing with kAbsent keeps a key that is present but empty apart from a missing one: the
    // empty text overwrites the target, the missing key does not.
    if (value != kAbsent) *target = value;
  }
  // The match is exact: "y" or "1" switches a flag off, just like an absent key.
  for (const auto& [key, target] : flags) *target = values[i++] == u"Y";
}

QString page(const char* key, const QString& defaultAddress) {
  // Trimming first means that an address of blanks alone counts as missing and gives the default.
  const QString address = ini::readValue(cmsPerPcSettingsFile(), kNH, QString::fromLatin1(key), QString()).trimmed();
  return address.isEmpty() ? defaultAddress : address;
}

}  // namespace

QString cmsPerPcSettingsFile() { return perPcSettingsFile(QStringLiteral("SLUSER.INI")); }

QString cmsSharedSettingsFile() { return sharedSettingsFolder() + QStringLiteral("/SLUSER.INI"); }

void readCmsLinkSettings(const QString& file, CmsLinkSettings& into) {
  if (!QFileInfo::exists(file)) return;
  QList<std::pair<QString, QString*>> texts;
  QList<std::pair<QString, bool*>> flags;
  // The lists hold pointers into the caller's struct, so they are used only within this call.
  for (const TextKey& key : kCmsLinkSettingsTexts) texts.append({QString::fromLatin1(key.key), &(into.*key.field)});
  for (const FlagKey& key : kFlags) flags.append({QString::fromLatin1(key.key), &(into.*key.field)});
  readOver(file, texts, flags, kNH);
  // A second call is needed because readOver() takes a single section. If this one throws, the NH
  // values have already been changed, so callers that must not see half a read pass a local copy.
  readOver(file, {{QStringLiteral("CMS"), &into.CMS}}, {}, kServer);
}

CmsLinkSettings loadCmsLinkSettings() {
  const QString file = cmsPerPcSettingsFile();
  SecretStore store = secrets();
  // An earlier version kept the password here in clear.
  moveClearSecret(file, {kNH, QStringLiteral("UserPW"), QString::fromLatin1(kCmsPasswordKey)}, store);
  CmsLinkSettings settings;
  readCmsLinkSettings(file, settings);
  // Has to follow the move above, or a password just taken from the file would be missed. It also
  // replaces the default that the struct starts with.
  settings.UserPW = store.value(QString::fromLatin1(kCmsPasswordKey), QString::fromLatin1(kCmsDefaultPassword));
  return settings;
}

void saveCmsLinkSettings(const CmsLinkSettings& settings) {
  // Values go to the file in a single call, CMS first, then the texts and the flags in table
  // order.
  QList<ini::Assignment> values{{kServer, QStringLiteral("CMS"), settings.CMS}};
  for (const TextKey& key : kCmsLinkSettingsTexts) values.append({kNH, QString::fromLatin1(key.key), settings.*key.field});
  for (const FlagKey& key : kFlags)
    values.append({kNH, QString::fromLatin1(key.key), settings.*key.field ? QStringLiteral("Y") : QStringLiteral("N")});
  ini::writeValues(cmsPerPcSettingsFile(), values);
  // Comes last, so a file that cannot be written leaves the stored password as it was. UserPW is
  // written even when empty; a caller that wants to keep the old one must put it in first.
  secrets().setValue(QString::fromLatin1(kCmsPasswordKey), settings.UserPW);
}

void importOldCashSettings(CmsLinkSettings& into) {
  // The texts take values 0 to 3 and the flags 4 to 6. A flag missing from the old file clears the
  // one in the struct, whereas a missing text leaves its own.
  readOver(cashBillSettingsFile(),
           {{QStringLiteral("WMessage"), &into.CashMsg1},
            {QStringLiteral("YMessage"), &into.CashMsg2},
            {QStringLiteral("FMessage"), &into.CashMsg3},
            {QStringLiteral("Mobile"), &into.CashMobile}},
           {{QStringLiteral("WMessageOK"), &into.CashMsgOk1},
            {QStringLiteral("YMessageOK"), &into.CashMsgOk2},
            {QStringLiteral("FMessageOK"), &into.CashMsgOk3}},
           QStringLiteral("SET"));
}

QString cmsMemberPage(const QString& defaultAddress) { return page("MemberPage", defaultAddress); }

QString cmsJoinPage(const QString& defaultAddress) { return page("JoinPage", defaultAddress); }

// A key that is not in the store reads as an empty text, so callers can test for emptiness and
// need no separate lookup.
QString cmsManagerCode() { return secrets().value(QString::fromLatin1(kCmsManagerCodeKey), QString()); }

void setCmsManagerCode(const QString& code) { secrets().setValue(QString::fromLatin1(kCmsManagerCodeKey), code); }
