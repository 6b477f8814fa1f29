/*
 * Keeps the carriers' accounts in two places under the per-PC settings folder: plain values in an
 * INI file and secrets in a SecretStore. Reading first moves passwords out of the file and then
 * lowers the raised ids; writing prepares and checks its values before it changes the file and
 * then the store. The login settings functions hash an account with its stored secrets, so that a
 * caller can notice a change by comparing two results. Nothing is held between calls.
 */
#include "callmark/settings/carrier_accounts.h"

#include "platform/ini/ini_file.h"
#include "platform/secret/clear_secret.h"
#include "platform/secret/secret_store.h"
#include "callmark/settings/changed_values.h"
#include "callmark/settings/raised_text.h"
#include "foundation/settings/settings.h"

#include "platform/failure.h"

#include <QCryptographicHash>
#include <QDir>
#include <QList>

#include <algorithm>

namespace {

const QString kCarrierAccountsFile = QStringLiteral("SLUSER.INI");
const QString kKt = QStringLiteral("KT");
const QString kLg = QStringLiteral("LGCEN");
// What earlier versions stored for a field never filled in.
const QString kUnset = QStringLiteral("_");

QString iniPath() { return perPcSettingsFolder() + u'/' + kCarrierAccountsFile; }

// Pads the line to two digits: "PW" and 3 give "PW03". The names of the LG U+ passwords in the
// store are built the same way.
QString lineKey(const char* prefix, int line) {
  return QLatin1String(prefix) + QStringLiteral("%1").arg(line, 2, 10, QLatin1Char('0'));
}

// Passwords are found again by these names, so renaming one would leave the stored value behind
// under the old name.
QString ktSecretKey() { return QStringLiteral("CallerKtPassword"); }
QString ktAuthSecretKey() { return QStringLiteral("CallerKtAuthKey"); }
constexpr int kAuthKeyDigits = 40;

// The typed key as it is kept: trimmed, in lower case.
std::optional<QString> checkedAuthKey(const std::optional<QString>& typed) {
  // No typed key is not an error: it passes through, and the stored key stays.
  if (!typed) return std::nullopt;
  const QString key = typed->trimmed().toLower();
  // Capitals need no test, since toLower() has already run. all_of also holds for an empty text,
  // so a key of blanks only is caught by the length test below.
  const bool hex = std::all_of(key.cbegin(), key.cend(), [](QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
  });
  if (key.size() != kAuthKeyDigits || !hex)
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("KT 인증키는 16진수(0-9, a-f) 40자리입니다. 통신사에서 받은 인증키를 입력하십시오."));
  return key;
}
QString lgSecretKey(int line) { return lineKey("CallerLgPassword", line); }

// The unset mark doubles as the default, so a missing key and a stored "_" both come out empty.
QString read(const QString& section, const QString& key) {
  const QString value = readSettingInFolder(perPcSettingsFolder(), kCarrierAccountsFile, section, key, kUnset);
  return value == kUnset ? QString() : value;
}

bool readFlag(const QString& section, const QString& key) { return read(section, key) == u"Y"; }
// Undoes the raisedText that writeCarrierAccounts applies. Only fields written through raisedText
// may be read with it.
QString readStored(const QString& section, const QString& key) { return loweredText(read(section, key)); }

// Where a password may still stand in the file, and the name it gets in the store.
struct PasswordKey {
  QString section;
  QString iniKey;
  QString secretKey;
};

// Ten entries: one for KT and one for each of the nine LG U+ lines. The KT authentication key is
// not among them, so it is not looked for in the file.
QList<PasswordKey> passwordKeys() {
  QList<PasswordKey> keys{{kKt, QStringLiteral("UserPW"), ktSecretKey()}};
  for (int line = 1; line <= kLgLineCount; ++line) keys.append({kLg, lineKey("PW", line), lgSecretKey(line)});
  return keys;
}

// Earlier versions kept the passwords in the file in their stored form.
void movePasswordsToStore() {
  SecretStore store(perPcSettingsFolder());
  for (const PasswordKey& key : passwordKeys())
    moveClearSecret(iniPath(), {key.section, key.iniKey, key.secretKey}, store,
                    [](const QString& stored) { return stored == kUnset ? QString() : loweredText(stored); });
}

QString flagText(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

// The zero byte closes each part: "1", "23" and "12", "3" would otherwise feed the same bytes. A
// SHA-256 result is 32 bytes long, so it cannot be mistaken for the empty array that stands for an
// unused line.
QByteArray loginSettingsHash(const QStringList& parts) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const QString& part : parts) {
    hash.addData(part.toUtf8());
    hash.addData(QByteArrayView("\0", 1));  // no part runs into the next
  }
  return hash.result();
}

}  // namespace

CarrierAccounts readCarrierAccounts() {
  // Must precede any use of ktPassword() or lgPassword(), which do not look in the file
  // themselves.
  movePasswordsToStore();
  CarrierAccounts accounts;
  accounts.kt.used = readFlag(kKt, QStringLiteral("UserOK"));
  accounts.kt.userId = readStored(kKt, QStringLiteral("UserID"));
  // The member's declared address is passed as the default, so a missing Bridge key leaves it
  // unchanged.
  accounts.ktBridge = readSettingInFolder(perPcSettingsFolder(), kCarrierAccountsFile, kKt, QStringLiteral("Bridge"), accounts.ktBridge);
  accounts.lgBridge = readSettingInFolder(perPcSettingsFolder(), kCarrierAccountsFile, kLg, QStringLiteral("Bridge"), accounts.lgBridge);
  accounts.lgUsed = readFlag(kLg, QStringLiteral("UserOK"));
  accounts.lgOwnLine = read(kLg, QStringLiteral("LINE")).trimmed().toInt();
  for (int line = 1; line <= kLgLineCount; ++line) {
    LgLine& lg = accounts.lg[line - 1];
    lg.used = readFlag(kLg, lineKey("US", line));
    lg.number = readStored(kLg, lineKey("ID", line));
    lg.forwardTarget = read(kLg, lineKey("FT", line));
    lg.forwardStart = read(kLg, lineKey("FD", line));
    lg.forwardKind = read(kLg, lineKey("FW", line)).trimmed().toInt();
  }
  return accounts;
}

void writeCarrierAccounts(const CarrierAccounts& accounts, const CarrierPasswords& typed) {
  // Checked before the file is touched, because a throw after writeChangedValues would leave the
  // accounts written without the key.
  const std::optional<QString> authKey = checkedAuthKey(typed.ktAuthKey);
  // Every value as it goes into the file, made before the first write.
  QList<ini::Assignment> values{
      {kKt, QStringLiteral("UserOK"), flagText(accounts.kt.used)},
      {kKt, QStringLiteral("UserID"), raisedText(accounts.kt.userId)},
      {kLg, QStringLiteral("UserOK"), flagText(accounts.lgUsed)},
      {kLg, QStringLiteral("LINE"), QString::number(accounts.lgOwnLine)}};
  // Keys count lines from 1 and the array from 0. raisedText may throw in this loop, while nothing
  // has been written yet.
  for (int line = 1; line <= kLgLineCount; ++line) {
    const LgLine& lg = accounts.lg[line - 1];
    values.append({kLg, lineKey("US", line), flagText(lg.used)});
    values.append({kLg, lineKey("ID", line), raisedText(lg.number)});
    values.append({kLg, lineKey("FT", line), lg.forwardTarget});
    values.append({kLg, lineKey("FD", line), lg.forwardStart});
    values.append({kLg, lineKey("FW", line), QString::number(lg.forwardKind)});
  }

  // The folder has to exist before the file and the store are written in it.
  QDir().mkpath(perPcSettingsFolder());
  writeChangedValues(iniPath(), values);
  SecretStore store(perPcSettingsFolder());
  // Only a typed password is stored; an empty optional leaves the stored one alone.
  if (typed.kt) store.setValue(ktSecretKey(), *typed.kt);
  if (authKey) store.setValue(ktAuthSecretKey(), *authKey);
  for (int line = 1; line <= kLgLineCount; ++line)
    if (typed.lg[line - 1]) store.setValue(lgSecretKey(line), *typed.lg[line - 1]);
}

QString ktPassword() { return SecretStore(perPcSettingsFolder()).value(ktSecretKey(), QString()); }

QString lgPassword(int line) { return SecretStore(perPcSettingsFolder()).value(lgSecretKey(line), QString()); }

QString ktAuthKey() { return SecretStore(perPcSettingsFolder()).value(ktAuthSecretKey(), QString()); }

// The secrets come from the store, not from the settings window's edits, so a newly typed password
// changes the hash only once it is saved.
QByteArray ktLoginSettings(const CarrierAccounts& accounts) {
  if (!accounts.kt.used) return {};
  return loginSettingsHash({accounts.kt.userId, accounts.ktBridge, ktPassword(), ktAuthKey()});
}

QByteArray lgLoginSettings(const CarrierAccounts& accounts) {
  if (!accounts.lgUsed) return {};
  QStringList parts{accounts.lgBridge};
  for (int line = 1; line <= kLgLineCount; ++line)
    if (const LgLine& lg = accounts.lg[line - 1]; lg.used) parts << QString::number(line) << lg.number << lgPassword(line);
  return loginSettingsHash(parts);
}
