#include "office/backup/restore_kept_settings.h"

#include "office/settings/guarded_settings.h"
#include "platform/fs/path_case.h"
#include "platform/ini/ini_file.h"

#include <QFileInfo>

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
    if (archived[i] != own[i]) (own[i] == kMissingKeptSetting ? leftOut.absent : leftOut.kept).append(name);
    // Every copy of the key goes, not only the one read today: a copy
    // further down shows once the first is removed.
    kept.append({keys[i].section, keys[i].key,
                 own[i] == kMissingKeptSetting ? std::nullopt : std::optional<QString>(own[i])});
  }
  ini::rewriteKeys(staged, kept);
  return leftOut;
}

namespace {

const QString kIdentityFile = QStringLiteral("SLETAX.INI");
// The office's shared files whose identity and service keys are offered
// back: the e-tax member and service, the cash-receipt merchant and service.
const QStringList kOfferedFiles = {kIdentityFile, QStringLiteral("SLECASH.INI")};

QString fileNameOf(const QString& entry) { return entry.mid(entry.lastIndexOf(u'/') + 1); }

bool isLogSettings(const FileSwap::Move& move) {
  const qsizetype slash = move.name.indexOf(u'/');
  return slash > 0 && fs::sameNameIgnoringCase(move.name.left(slash), QStringLiteral("LOG"));
}

// Whether the data folder's identity file (live) names a business number:
// one digit other than 0.
bool holdsIdentity(const QString& live) {
  if (!QFileInfo(live).isFile()) return false;
  const QString number = ini::readValue(live, QStringLiteral("ETAX"), QStringLiteral("NO"), QString());
  return std::any_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit() && c.digitValue() != 0; });
}

}  // namespace

QList<OfferedSetting> offeredBack(const QList<FileSwap::Move>& moves) {
  for (const FileSwap::Move& move : moves)
    if (isLogSettings(move) && fs::sameNameIgnoringCase(fileNameOf(move.name), kIdentityFile) &&
        holdsIdentity(move.target))
      return {};
  QList<OfferedSetting> offered;
  for (const FileSwap::Move& move : moves) {
    if (!isLogSettings(move)) continue;
    const QString fileName = fileNameOf(move.name);
    QList<ini::Assignment> keys;
    for (const GuardedSetting& setting : guardedSettings())
      if (setting.file.compare(fileName, Qt::CaseInsensitive) == 0 && kOfferedFiles.contains(fileName, Qt::CaseInsensitive) &&
          (setting.kind == GuardedKind::Identity || setting.kind == GuardedKind::Destination))
        keys.append({setting.section, setting.key, kMissingKeptSetting});
    if (keys.isEmpty()) continue;
    const QStringList archived = ini::readValues(move.staged, keys);
    const QStringList own = QFileInfo::exists(move.target) ? ini::readValues(move.target, keys)
                                                           : QStringList(archived.size(), kMissingKeptSetting);
    for (qsizetype i = 0; i < keys.size(); ++i)
      if (own[i] == kMissingKeptSetting && archived[i] != kMissingKeptSetting && !archived[i].trimmed().isEmpty())
        offered.append({move.name, keys[i].section, keys[i].key, archived[i]});
  }
  return offered;
}

QString offeredBackQuestion(const QList<OfferedSetting>& offered) {
  QStringList lines;
  for (const OfferedSetting& setting : offered)
    lines.append(QStringLiteral("  %1 [%2] %3=%4").arg(setting.entry, setting.section, setting.key, setting.value));
  return QStringLiteral(
             "이 자료폴더에는 사무소의 공급자정보(사업자등록번호)가 없습니다.\r"
             "백업파일에 든 다음 값을 이 사무소의 것으로 다시 쓸까요?\r%1\r"
             "이 사무소의 백업파일이 맞을 때만 [예]를 누르십시오. [아니오]: 쓰지 않고 비워 둡니다.")
      .arg(lines.join(u'\r'));
}
