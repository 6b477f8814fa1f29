/*
 * Maps the settings struct to text keys in one INI file. Each function gets the path from
 * settingsFile first, so the folder exists before a key is read or written. A new setting needs a
 * row in the load table and, if the program is to store it, one in the save table.
 */
#include "office/public_ip/public_ip_settings.h"

#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"

#include <QDir>

namespace {

const QString kSection = QStringLiteral("SET");

QString settingsFile() {
  const QString folder = perPcSettingsFolder();
  // mkpath also returns true for a folder that already exists, so false means it could not be
  // made.
  if (!QDir().mkpath(folder))
    throw Failure(Failure::Kind::IoError, QStringLiteral("설정 폴더 %1 을(를) 만들지 못했습니다.").arg(folder));
  return folder + QStringLiteral("/SLIP.INI");
}

}  // namespace

PublicIpSettings loadPublicIpSettings() {
  const QString file = settingsFile();
  PublicIpSettings settings;
  // Each row pairs a key with a pointer to its member, whose default is passed to readValue as the
  // fallback.
  for (auto [key, value] : {std::pair{"OKIP", &settings.OKIP}, {"PHONE", &settings.PHONE}, {"IP", &settings.IP},
                            {"DATE", &settings.DATE}, {"MSG", &settings.MSG}, {"URL", &settings.URL}})
    *value = ini::readValue(file, kSection, QLatin1String(key), *value);
  return settings;
}

void savePublicIpSettings(const PublicIpSettings& settings) {
  const QString file = settingsFile();
  for (auto [key, value] : {std::pair{"OKIP", &settings.OKIP}, {"PHONE", &settings.PHONE}, {"IP", &settings.IP},
                            {"DATE", &settings.DATE}, {"MSG", &settings.MSG}})
    ini::writeValue(file, kSection, QLatin1String(key), *value);
}

void saveNotifiedAddress(const PublicIpSettings& settings) {
  const QString file = settingsFile();
  ini::writeValue(file, kSection, QStringLiteral("IP"), settings.IP);
  ini::writeValue(file, kSection, QStringLiteral("DATE"), settings.DATE);
}
