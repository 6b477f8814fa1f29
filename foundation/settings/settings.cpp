#include "foundation/settings/settings.h"

#include "foundation/settings/data_folder_name.h"

#include "platform/fs/path_case.h"
#include "platform/ini/ini_file.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString serverSetting(const QString& key, const QString& defaultValue) {
  return readSettingInFolder(perPcSettingsFolder(), QStringLiteral("SLUSER.INI"), QStringLiteral("SERVER"), key,
                             defaultValue);
}

}  // namespace

QString perPcSettingsFolder() { return fs::resolveCase(programFolder() + QStringLiteral("LOG")); }

QString perPcSettingsFile(const QString& fileName) {
  const QString folder = perPcSettingsFolder();
  if (!QFileInfo(folder).isDir()) QDir().mkdir(folder);
  return folder + u'/' + fileName;
}

QString sharedSettingsFolder() { return fs::resolveCase(xDataPath() + QStringLiteral("/LOG")); }

QString readSettingInFolder(const QString& folder, const QString& fileName, const QString& section,
                            const QString& key, const QString& defaultValue) {
  const QString found = fs::resolveCase(folder);
  if (!QFileInfo(found).isDir()) return defaultValue;
  return ini::readValue(found + u'/' + fileName, section, key, defaultValue);
}

QString xDataPath() { return dataFolderOf(serverSetting(QStringLiteral("ServerName"), programFolder())); }

QString dataFolderOf(const QString& serverName) {
  const QString path = xIsBlank(serverName) ? programFolder() : serverName;
  // Data folders are named in capitals, as on Windows; on a case-sensitive
  // file system the capitals are mapped back to the folder's real spelling.
  // A folder that exists as configured, and not in capitals, is the one meant
  // even when another folder differs from it only in letter case.
  const QString upper = toUpperAscii(path);
  if (!QFileInfo::exists(upper) && QFileInfo::exists(path)) return path;
  const QString found = fs::resolveCase(upper);
  // A folder not there in any spelling keeps the one given: it is shown in
  // messages, and made, as the user wrote it.
  return QFileInfo::exists(found) ? found : fs::resolveCase(path);
}

bool xAutoSaveMode() {
  return serverSetting(QStringLiteral("AutoSaveMode"), QStringLiteral("1")) != u"0";
}

QString xIniRead(const QString& section, const QString& key, const QString& defaultValue) {
  const QString fallback = xIsBlank(defaultValue) ? QStringLiteral("_") : defaultValue;
  const QString value =
      toUpperAscii(ini::readValue(perPcSettingsFile(QStringLiteral("SLSTRING.INI")), section, key, fallback));
  return key == u"SORT" && value == u"0" ? QStringLiteral("1") : value;
}

bool xIniWrite(const QString& section, const QString& key, const QString& value) {
  ini::writeValue(perPcSettingsFile(QStringLiteral("SLSTRING.INI")), section, key, value);
  return true;
}

int xFoundRead(const QString& key) {
  // toInt() gives 0 for a value that is not an integer.
  return ini::readValue(perPcSettingsFile(QStringLiteral("SLFOUND.INI")), QStringLiteral("SET"), key, {}).toInt();
}

bool xFoundWrite(const QString& key, int value) {
  ini::writeValue(perPcSettingsFile(QStringLiteral("SLFOUND.INI")), QStringLiteral("SET"), key, QString::number(value));
  return true;
}
