/*
 * Reads and writes the e-tax link's settings, which are split between the shared SLETAX.INI and
 * this PC's secret store. One table, kKeys, ties a key's name and default to its field, and
 * reading, the member page, the options and supplierOf() work from it. Reading first checks the
 * file, then moves secrets and identity to where they belong, and only then takes the values.
 * Saving compares the page with the settings as they were opened, so what the person did not
 * change can be told from what they did.
 */
#include "tax/etax/etax_settings.h"

#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "platform/net/transport_rule.h"
#include "platform/secret/clear_secret.h"
#include "platform/secret/secret_store.h"
#include "tax/identity/identity_save.h"
#include "tax/identity/office_identity.h"

#include <QDir>
#include <QUrl>

namespace {

const QString kEtaxSettingsSection = QStringLiteral("ETAX");
// These three name entries of the secret store; they are not keys of the shared file.
const QString kPasswordKey = QStringLiteral("EtaxPassword");
const QString kJuminKey = QStringLiteral("EtaxJumin");
const QString kCertKeyKey = QStringLiteral("EtaxCertKey");
const QString kDefaultPassword = QStringLiteral("5870");
const QString kDefaultJumin = QStringLiteral("000000-0000000");

// The keys of the file with their defaults, in the order of EtaxSettings.
struct Key {
  const char* name;
  const char16_t* defaultValue;
  // The field is a pointer to a member, so the same row can read one settings object and fill
  // another.
  QString EtaxSettings::*field;
  // True where surrounding blanks are dropped on reading; false keeps the value as the file gives
  // it.
  bool trimmed;
};
// Reading goes by position, so a row added here is read without further code. Saving picks rows by
// name, so a new row is not written until sendMemberPage() or saveEtaxOptions() names it.
const Key kKeys[] = {
    {"MODE", u"NO", &EtaxSettings::MODE, false},
    {"NO", u"000-00-00000", &EtaxSettings::NO, true},
    {"COMP", u"회사명", &EtaxSettings::COMP, true},
    {"NAME", u"대표자명", &EtaxSettings::NAME, true},
    {"POST", u"000-000", &EtaxSettings::POST, false},
    {"ADDR1", u"행정주소", &EtaxSettings::ADDR1, true},
    {"ADDR2", u"상세주소", &EtaxSettings::ADDR2, true},
    {"UP", u"업태", &EtaxSettings::UP, true},
    {"JONG", u"종목", &EtaxSettings::JONG, true},
    {"CONTACT", u"담당자명", &EtaxSettings::CONTACT, true},
    {"TEL1", u"대표전화1", &EtaxSettings::TEL1, true},
    {"TEL2", u"대표전화2", &EtaxSettings::TEL2, false},
    {"MOBILE", u"휴대폰", &EtaxSettings::MOBILE, true},
    {"EMAIL", u"이메일주소", &EtaxSettings::EMAIL, true},
    {"ID", u"ABCD", &EtaxSettings::ID, true},
    {"FILE", u"N", &EtaxSettings::FILE, false},
    {"ETC1", u"N", &EtaxSettings::ETC1, false},
    {"ETC2", u"N", &EtaxSettings::ETC2, false},
    {"NOJONG", u"", &EtaxSettings::NOJONG, true},
};

// Older versions kept the password and the contact's resident number in
// the shared file in clear.
void moveClearSecrets(const QString& file, SecretStore& store) {
  moveClearSecret(file, {kEtaxSettingsSection, QStringLiteral("PW"), kPasswordKey}, store);
  moveClearSecret(file, {kEtaxSettingsSection, QStringLiteral("JUMIN"), kJuminKey}, store);
}

}  // namespace

// "000-00-00000" becomes "0000000000". The copy is needed because remove() changes the string it
// works on, and NO must keep its hyphens.
QString EtaxSettings::corpNum() const { return QString(NO).remove(u'-'); }

QString etaxServiceRefusal(const QString& service) {
  if (net::carriesSecretsSafely(QUrl(service))) return {};
  return QStringLiteral("전자세금계산서 서비스 주소(SLETAX.INI의 SERVICE)는 보안 연결(https://) 주소여야 합니다: %1")
      .arg(service);
}

// A store without a key reads as kDefaultCertKey, so a key never set is refused just like an empty
// one. Both comparisons ignore surrounding blanks.
QString etaxCertKeyRefusal(const QString& certKey) {
  if (!certKey.trimmed().isEmpty() && certKey.trimmed() != QLatin1StringView(kDefaultCertKey)) return {};
  return QStringLiteral(
      "전자세금계산서 서비스의 인증키가 설정되지 않아 보내지 않습니다.\n"
      "서비스에서 받은 인증키를 이 PC의 비밀정보 EtaxCertKey로 저장하십시오.\n"
      "(설치 안내 docs/setup.md의 비밀정보 저장소)");
}

// Asking for the path already creates the LOG folder, even when the caller only wants to read.
QString etaxSettingsFile(const QString& dataFolder) {
  const QString folder = QDir(dataFolder).filePath(QStringLiteral("LOG"));
  QDir().mkpath(folder);
  return QDir(folder).filePath(QStringLiteral("SLETAX.INI"));
}

EtaxSettings readEtaxSettings(const QString& dataFolder, const QString& secretFolder) {
  const QString file = etaxSettingsFile(dataFolder);
  // This check must stay ahead of the steps below, which may change the file: a file that is
  // refused is left untouched.
  if (const QString refusal = identityFileRefusal(file); !refusal.isEmpty())
    throw Failure(Failure::Kind::InvalidArgument, refusal);
  SecretStore store(secretFolder);
  moveClearSecrets(file, store);
  // Must run before the values are read, so that an identity carried over from this PC is part of
  // the settings returned.
  takeIdentityFromThisPc(file, QDir(secretFolder).filePath(QStringLiteral("SLTYPE.INI")));

  // The order of this list is a contract with the code below, which takes the answers by position:
  // the 19 rows of kKeys first, then SERVICE, FTPHOST and FTPPORT.
  QList<ini::Assignment> wanted;
  for (const Key& key : kKeys)
    wanted.append({kEtaxSettingsSection, QString::fromLatin1(key.name), QString::fromUtf16(key.defaultValue)});
  wanted.append({kEtaxSettingsSection, QStringLiteral("SERVICE"), QString()});
  wanted.append({kEtaxSettingsSection, QStringLiteral("FTPHOST"), QString()});
  wanted.append({kEtaxSettingsSection, QStringLiteral("FTPPORT"), QStringLiteral("9030")});
  const QStringList values = ini::readValues(file, wanted);

  EtaxSettings settings;
  qsizetype i = 0;
  for (const Key& key : kKeys) {
    const QString& value = values[i++];
    settings.*key.field = key.trimmed ? value.trimmed() : value;
  }
  settings.SERVICE = values[i++].trimmed();
  settings.FTPHOST = values[i++].trimmed();
  // Only the host part of SERVICE is taken, without scheme or path. With SERVICE empty as well,
  // the host stays empty.
  if (settings.FTPHOST.isEmpty()) settings.FTPHOST = QUrl(settings.SERVICE).host();
  bool ok = false;
  const int port = values[i++].trimmed().toInt(&ok);
  // Text that is no number, 0, a negative number or 70000 falls back to 9030; 21 is taken as it
  // is.
  settings.FTPPORT = ok && port > 0 && port < 65536 ? port : 9030;
  settings.PW = store.value(kPasswordKey, kDefaultPassword).trimmed();
  settings.JUMIN = store.value(kJuminKey, kDefaultJumin);
  settings.CERTKEY = store.value(kCertKeyKey, QString::fromLatin1(kDefaultCertKey)).trimmed();
  return settings;
}

IdentitySend sendMemberPage(const QString& dataFolder, const QString& secretFolder, const EtaxSettings& page,
                            const EtaxSettings& opened, bool setMode, const ClashQuestion& ask,
                            const std::function<bool()>& send) {
  // Pairs the value as opened with the value on the page, field by field. The names are looked up
  // in kKeys; MODE, FILE, ETC1, ETC2 and NOJONG are left out of the list and so are not treated as
  // edits of this page.
  QList<FieldEdit> fields;
  for (const char* key : {"NO", "COMP", "NAME", "POST", "ADDR1", "ADDR2", "UP", "JONG", "TEL1", "TEL2", "CONTACT",
                          "MOBILE", "EMAIL", "ID"})
    for (const Key& known : kKeys)
      if (qstrcmp(known.name, key) == 0) fields.append({QString::fromLatin1(key), opened.*known.field, page.*known.field});
  // Assignments that do not depend on a difference between page and opened; without setMode the
  // list stays empty.
  QList<ini::Assignment> always;
  if (setMode) always.append({kEtaxSettingsSection, QStringLiteral("MODE"), QStringLiteral("OK")});
  const IdentitySend sent =
      sendAndKeepIdentity(etaxSettingsFile(dataFolder), kEtaxSettingsSection, fields, always, ask, send);
  // Secrets are stored only after the service took the page and the file was kept. In any other
  // outcome the store keeps the old password, which still fits what the service knows.
  if (sent != IdentitySend::Kept) return sent;
  SecretStore store(secretFolder);
  // Comparing with the opened value keeps a default that was merely displayed from being stored as
  // if the person had chosen it.
  if (page.PW != opened.PW) store.setValue(kPasswordKey, page.PW);
  if (page.JUMIN != opened.JUMIN) store.setValue(kJuminKey, page.JUMIN);
  return sent;
}

void saveEtaxOptions(const QString& dataFolder, const EtaxSettings& page, const EtaxSettings& opened) {
  QList<FieldEdit> edits;
  // The views compare the characters; a plain == on the two char pointers would compare addresses.
  for (const Key& key : kKeys)
    if (QByteArrayView(key.name) == "FILE" || QByteArrayView(key.name) == "ETC1" || QByteArrayView(key.name) == "ETC2")
      edits.append({QString::fromLatin1(key.name), opened.*key.field, page.*key.field});
  saveIdentityFields(etaxSettingsFile(dataFolder), kEtaxSettingsSection, edits, personsChangeWins);
}

// identityField() decides which rows count as identity, so options such as FILE stay out unless it
// names them.
QMap<QString, QString> supplierOf(const EtaxSettings& settings) {
  QMap<QString, QString> supplier;
  for (const Key& key : kKeys)
    if (identityField(key.name)) supplier.insert(QString::fromLatin1(key.name), settings.*key.field);
  return supplier;
}
