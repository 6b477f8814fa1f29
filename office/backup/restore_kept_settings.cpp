#include "office/backup/restore_kept_settings.h"

#include "office/settings/guarded_settings.h"
#include "platform/ini/ini_file.h"

#include <QFileInfo>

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

QStringList keepGuardedSettings(const QString& fileName, const QString& staged, const QString& live) {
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
  QStringList leftOut;
  QList<ini::KeptKey> kept;
  for (qsizetype i = 0; i < keys.size(); ++i) {
    if (archived[i] != own[i]) leftOut.append(QStringLiteral("[%1] %2").arg(keys[i].section, keys[i].key));
    // Every copy of the key goes, not only the one read today: a copy
    // further down shows once the first is removed.
    kept.append({keys[i].section, keys[i].key,
                 own[i] == kMissingKeptSetting ? std::nullopt : std::optional<QString>(own[i])});
  }
  ini::rewriteKeys(staged, kept);
  return leftOut;
}
