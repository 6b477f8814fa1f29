#include "office/backup/restore_kept_settings.h"

#include "office/settings/guarded_settings.h"
#include "platform/ini/ini_file.h"

#include <QFileInfo>

namespace {

// No value read from a file holds a line break: it marks a missing key.
const QString kMissingKeptSetting = QStringLiteral("\n");

QString keptValueOf(const QString& file, const GuardedSetting& setting, bool exists) {
  return exists ? ini::readValue(file, setting.section, setting.key, kMissingKeptSetting) : kMissingKeptSetting;
}

}  // namespace

bool holdsGuardedSettings(const QString& fileName) {
  return guardedSettingsFiles().contains(fileName, Qt::CaseInsensitive);
}

QStringList keepGuardedSettings(const QString& fileName, const QString& staged, const QString& live) {
  const bool liveExists = QFileInfo::exists(live);
  QStringList leftOut;
  for (const GuardedSetting& setting : guardedSettings()) {
    if (setting.file.compare(fileName, Qt::CaseInsensitive) != 0) continue;
    const QString archived = keptValueOf(staged, setting, true);
    const QString own = keptValueOf(live, setting, liveExists);
    if (archived == own) continue;
    leftOut.append(QStringLiteral("[%1] %2").arg(setting.section, setting.key));
    if (own == kMissingKeptSetting)
      // A key written twice would show its second value once the first went.
      while (keptValueOf(staged, setting, true) != kMissingKeptSetting)
        ini::removeValue(staged, setting.section, setting.key);
    else
      ini::writeValue(staged, setting.section, setting.key, own);
  }
  return leftOut;
}
