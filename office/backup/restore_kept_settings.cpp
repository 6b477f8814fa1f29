#include "office/backup/restore_kept_settings.h"

#include "office/settings/guarded_settings.h"
#include "office/settings/identity_rules.h"
#include "platform/fs/path_case.h"
#include "platform/ini/ini_file.h"

#include <QFileInfo>
#include <QMap>
#include <QUrl>

#include <algorithm>

namespace {

// No value read from a file holds a line break: it marks a missing key.
const QString kMissingKeptSetting = QStringLiteral("\n");

// The guarded keys of fileName, each with the missing mark as its default.
QList<ini::Assignment> guardedKeysOf(const QString& fileName) {
  QList<ini::Assignment> keys;
  for (const GuardedSetting& setting : guardedSettings())
    if (setting.file.compare(fileName, Qt::CaseInsensitive) == 0)
      keys.append({setting.section, setting.key, kMissingKeptSetting});
  return keys;
}

}  // namespace

LeftOutSettings keepGuardedSettings(const QString& fileName, const QString& staged, const QString& live,
                                    const QStringList& takenBack) {
  const QList<ini::Assignment> keys = guardedKeysOf(fileName);
  if (keys.isEmpty()) {
    ini::checkReadable(staged);
    return {};
  }
  const QStringList archived = ini::readValues(staged, keys);
  QStringList own;
  if (QFileInfo::exists(live))
    own = ini::readValues(live, keys);
  else
    for (const ini::Assignment& key : keys) own.append(key.value);
  LeftOutSettings leftOut;
  QList<ini::KeptKey> kept;
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const QString name = QStringLiteral("[%1] %2").arg(keys[i].section, keys[i].key);
    if (takenBack.contains(name)) continue;
    // A placeholder of the office's is no value of its own: never "kept".
    const bool ownUnset =
        own[i] == kMissingKeptSetting || isUnsetSetting(fileName, keys[i].section, keys[i].key, own[i]);
    if (archived[i] != own[i]) (ownUnset ? leftOut.absent : leftOut.kept).append(name);
    // Every copy of the key goes, not only the one read today: a copy
    // further down shows once the first is removed.
    kept.append({keys[i].section, keys[i].key,
                 own[i] == kMissingKeptSetting ? std::nullopt : std::optional<QString>(own[i])});
  }
  ini::rewriteKeys(staged, kept);
  return leftOut;
}

namespace {

// The office's shared files whose identity and service keys are offered
// back: the e-tax member and service, the cash-receipt merchant and service.
const QStringList kOfferedFiles = {QStringLiteral("SLETAX.INI"), QStringLiteral("SLECASH.INI")};

QString fileNameOf(const QString& entry) { return entry.mid(entry.lastIndexOf(u'/') + 1); }

bool isLogSettings(const FileSwap::Move& move) {
  const qsizetype slash = move.name.indexOf(u'/');
  return slash > 0 && fs::sameNameIgnoringCase(move.name.left(slash), QStringLiteral("LOG"));
}

// How a person knows key of a shared settings file in a question.
QString captionOf(const QString& fileName, const QString& key) {
  static const QMap<QString, QString> kCaptions = {
      {QStringLiteral("SLETAX.INI SERVICE"), QStringLiteral("전자세금계산서 서비스")},
      {QStringLiteral("SLETAX.INI ID"), QStringLiteral("전자세금계산서 아이디")},
      {QStringLiteral("SLETAX.INI FILE"), QStringLiteral("거래명세서 첨부")},
      {QStringLiteral("SLETAX.INI FTPHOST"), QStringLiteral("거래명세서 받는 서버")},
      {QStringLiteral("SLETAX.INI FTPPORT"), QStringLiteral("거래명세서 받는 서버의 포트")},
      {QStringLiteral("SLECASH.INI SERVER"), QStringLiteral("현금영수증 승인 서버")},
      {QStringLiteral("SLECASH.INI PORT"), QStringLiteral("현금영수증 승인 서버의 포트")},
      {QStringLiteral("SLECASH.INI NO"), QStringLiteral("현금영수증 가맹점 사업자번호")}};
  const QString known = kCaptions.value(fileName.toUpper() + u' ' + key.toUpper());
  if (!known.isEmpty()) return known;
  if (const IdentityField* field = identityField(key)) return QStringLiteral("공급자 ") + QString::fromUtf16(field->caption);
  return key;
}

// What the program reaches under value of setting: an address by the host
// it reaches, the rest trimmed.
QString valueAsUsed(const GuardedSetting& setting, const QString& value) {
  const QString text = value.trimmed();
  if (setting.kind != GuardedKind::Destination || !text.contains(QStringLiteral("://"))) return text;
  const QString host = QUrl(text).host();
  return host.isEmpty() ? text : host;
}

// Whether the program must never take value of setting: an address with a
// user part ("@"), which reads as one host and reaches another, or one that
// reaches no host.
bool isDeceivingAddress(const GuardedSetting& setting, const QString& value) {
  if (setting.kind != GuardedKind::Destination) return false;
  const QString text = value.trimmed();
  if (text.contains(u'@')) return true;
  return text.contains(QStringLiteral("://")) && QUrl(text).host().isEmpty();
}

}  // namespace

RestoreOffer offeredBack(const QList<FileSwap::Move>& moves) {
  RestoreOffer offer;
  for (const FileSwap::Move& move : moves) {
    if (!isLogSettings(move)) continue;
    const QString fileName = fileNameOf(move.name);
    if (!kOfferedFiles.contains(fileName, Qt::CaseInsensitive)) continue;
    QList<const GuardedSetting*> settings;
    QList<ini::Assignment> keys;
    for (const GuardedSetting& setting : guardedSettings())
      if (setting.file.compare(fileName, Qt::CaseInsensitive) == 0 &&
          (setting.kind == GuardedKind::Identity || setting.kind == GuardedKind::Destination)) {
        settings.append(&setting);
        keys.append({setting.section, setting.key, kMissingKeptSetting});
      }
    const QStringList archived = ini::readValues(move.staged, keys);
    const QStringList own = QFileInfo::exists(move.target) ? ini::readValues(move.target, keys)
                                                           : QStringList(archived.size(), kMissingKeptSetting);
    const auto unset = [&](const QString& value, qsizetype i) {
      return value == kMissingKeptSetting || isUnsetSetting(fileName, keys[i].section, keys[i].key, value);
    };
    for (qsizetype i = 0; i < keys.size(); ++i) {
      if (!unset(own[i], i) || unset(archived[i], i)) continue;  // the office has one, or the archive none
      const OfferedSetting setting{move.name, keys[i].section, keys[i].key, archived[i],
                                   captionOf(fileName, keys[i].key), valueAsUsed(*settings[i], archived[i])};
      (isDeceivingAddress(*settings[i], archived[i]) ? offer.refused : offer.offered).append(setting);
    }
  }
  return offer;
}

QString offeredBackQuestion(const RestoreOffer& offer) {
  const auto where = [](const OfferedSetting& setting) {
    return QStringLiteral("(%1 [%2] %3)").arg(setting.entry, setting.section, setting.key);
  };
  QStringList offered, refused;
  for (const OfferedSetting& setting : offer.offered)
    offered.append(QStringLiteral("  %1: %2   %3").arg(setting.caption, setting.shown, where(setting)));
  for (const OfferedSetting& setting : offer.refused)
    refused.append(QStringLiteral("  %1: %2 -> 실제로 연결하는 곳 %3   %4")
                       .arg(setting.caption, setting.value.trimmed(), setting.shown, where(setting)));
  QString question = QStringLiteral(
                         "이 자료폴더에는 사무소의 공급자정보(올바른 사업자등록번호)가 없습니다.\r"
                         "백업파일에 든 다음 값을 이 사무소의 것으로 다시 쓸까요? 주소는 실제로 연결하는 곳으로 "
                         "적었습니다.\r%1\r")
                         .arg(offered.join(u'\r'));
  if (!refused.isEmpty())
    question += QStringLiteral("다음 값은 적힌 이름과 실제로 연결하는 곳이 달라 어느 쪽이든 쓰지 않습니다.\r%1\r")
                    .arg(refused.join(u'\r'));
  return question + QStringLiteral("이 사무소의 백업파일이 맞을 때만 [예]를 누르십시오. [아니오]: 쓰지 않고 비워 둡니다.");
}
