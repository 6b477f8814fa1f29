/*
 * Moves the program settings between two INI files and plain structs. Every file access goes
 * through serverSettingsFile(), which makes the folder first, so even a read may create it or
 * throw. Nothing is cached here: each call reads the files again. holdsData() works on its
 * arguments alone, without touching the disk.
 */
#include "office/admin/server_settings.h"

#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/settings.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kServer = QStringLiteral("SERVER");
const QString kColor = QStringLiteral("COLOR");
const QString kSiteCode = QStringLiteral("SiteCode");
constexpr quint32 kDefaultColorUser = 15461355;

QString serverSettingsFile(const QString& fileName) {
  const QString folder = perPcSettingsFolder();
  // mkdir() makes one level only, so a missing parent folder ends in the throw. isDir() is asked
  // first because mkdir() returns false for a folder that is already there.
  if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
    throw Failure(Failure::Kind::IoError, QStringLiteral("설정 폴더를 만들 수 없습니다: %1").arg(folder));
  return folder + u'/' + fileName;
}

bool readFlag(const QString& file, const QString& key, bool defaultOn) {
  return ini::readValue(file, kServer, key, defaultOn ? QStringLiteral("1") : QStringLiteral("0")) == u"1";
}

void writeFlag(const QString& file, const QString& key, bool on) {
  ini::writeValue(file, kServer, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

quint32 readColorUser(const QString& file) {
  bool ok = false;
  // Read as a signed 64-bit decimal so that "-1" or "4294967295" parses and is then refused by the
  // range test instead of wrapping. An empty value or hex text such as "EBEBEB" leaves ok false.
  const qint64 value = ini::readValue(file, kColor, QStringLiteral("ColorUser"), {}).trimmed().toLongLong(&ok);
  return ok && value >= 0 && value <= 0xFFFFFF ? quint32(value) : kDefaultColorUser;
}

// The size test guards path[1]. The two separators may differ, so "\/pc" counts as a network path
// too, while "C:\data" and "/data" do not.
bool isNetworkPath(QStringView path) {
  const auto separator = [](QChar c) { return c == u'/' || c == u'\\'; };
  return path.size() >= 2 && separator(path[0]) && separator(path[1]);
}

}  // namespace

ServerSettings LoadSettings(const QString& currentTitle) {
  const QString user = serverSettingsFile(QStringLiteral("SLUSER.INI"));
  ServerSettings settings;
  settings.serverName = ini::readValue(user, kServer, QStringLiteral("ServerName"), programFolder());
  // The default above covers a missing key, this line one stored blank.
  if (settings.serverName.trimmed().isEmpty()) settings.serverName = programFolder();
  settings.appName = ini::readValue(user, kServer, QStringLiteral("AppName"), currentTitle);
  settings.appMode = readFlag(user, QStringLiteral("AppMode"), false);
  settings.homePageMode = readFlag(user, QStringLiteral("HomePageMode"), false);
  settings.autoSaveMode = readFlag(user, QStringLiteral("AutoSaveMode"), true);
  settings.dispFullMode = readFlag(user, QStringLiteral("DispFullMode"), true);
  settings.dateShowMode = readFlag(user, QStringLiteral("DateShowMode"), true);
  settings.autoBackMode = readFlag(user, QStringLiteral("AutoBackMode"), true);
  settings.siteCode = ini::readValue(user, kServer, kSiteCode, {});

  const QString color = serverSettingsFile(QStringLiteral("SLCOLOR.INI"));
  const QString mode = ini::readValue(color, kColor, QStringLiteral("ColorMode"), QStringLiteral("1"));
  settings.colorMode = mode == u"1" ? 1 : mode == u"2" ? 2 : 3;
  settings.colorUser = readColorUser(color);
  return settings;
}

// Each value is written by a call of its own, so a Failure part way leaves the earlier keys
// changed and the later ones as they were.
void SaveSettings(const ServerSettings& settings) {
  const QString user = serverSettingsFile(QStringLiteral("SLUSER.INI"));
  ini::writeValue(user, kServer, QStringLiteral("ServerName"), settings.serverName);
  ini::writeValue(user, kServer, QStringLiteral("AppName"), settings.appName);
  writeFlag(user, QStringLiteral("AppMode"), settings.appMode);
  writeFlag(user, QStringLiteral("HomePageMode"), settings.homePageMode);
  writeFlag(user, QStringLiteral("AutoSaveMode"), settings.autoSaveMode);
  writeFlag(user, QStringLiteral("DispFullMode"), settings.dispFullMode);
  writeFlag(user, QStringLiteral("DateShowMode"), settings.dateShowMode);
  writeFlag(user, QStringLiteral("AutoBackMode"), settings.autoBackMode);
  ini::writeValue(user, kServer, kSiteCode, settings.siteCode);

  const QString color = serverSettingsFile(QStringLiteral("SLCOLOR.INI"));
  ini::writeValue(color, kColor, QStringLiteral("ColorMode"), QString::number(settings.colorMode));
  ini::writeValue(color, kColor, QStringLiteral("ColorUser"), QString::number(settings.colorUser));
}

QString xSiteCode() {
  return ini::readValue(serverSettingsFile(QStringLiteral("SLUSER.INI")), kServer, kSiteCode, {});
}

TServerInformation xServerInformation() {
  const QString user = serverSettingsFile(QStringLiteral("SLUSER.INI"));
  TServerInformation info;
  info.ServerName = ini::readValue(user, kServer, QStringLiteral("ServerName"), programFolder());
  info.AutoBackMode = ini::readValue(user, kServer, QStringLiteral("AutoBackMode"), QStringLiteral("0"));
  info.HoldsData = holdsData(info.ServerName, programFolder());
  return info;
}

bool holdsData(const QString& serverName, const QString& programFolder) {
  // A plain text comparison with no path clean-up: "c:/sl/" matches "C:/SL/", but "C:/SL" or
  // "C:\SL\" does not. A network path fails first, even when it equals programFolder.
  return !isNetworkPath(serverName) && toUpperAscii(serverName) == toUpperAscii(programFolder);
}
