/*
 * Collects the main window's start-up values from two settings folders and builds the title and
 * caption from them. readStartupSettings() fills a StartupSettings; title(), maximised() and
 * mainCaption() then work from that record without reading files, so a changed setting shows only
 * after a new read.
 */
#include "shell/start/startup_settings.h"

#include "foundation/settings/settings.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The same file name is used in both the per-PC and the shared folder; they are two separate
// files.
const QString kSluser = QStringLiteral("SLUSER.INI");

}  // namespace

QString StartupSettings::title() const { return appMode == u"1" ? appName : kProgramTitle; }

bool StartupSettings::maximised() const { return dispFullMode == u"1"; }

StartupSettings readStartupSettings() {
  const QString folder = perPcSettingsFolder();
  // The per-PC settings folder is the program's own; it is made at start so
  // that the settings screens find it.
  if (!QFileInfo(folder).isDir()) QDir().mkpath(folder);

  StartupSettings settings;
  const auto server = [&](const QString& key, const QString& defaultValue) {
    return readSettingInFolder(folder, kSluser, QStringLiteral("SERVER"), key, defaultValue);
  };
  // Each field is passed as its own default, so the initialiser in the struct stays in force when
  // the key is missing and is written down only once.
  settings.dispFullMode = server(QStringLiteral("DispFullMode"), settings.dispFullMode);
  settings.appMode = server(QStringLiteral("AppMode"), settings.appMode);
  settings.appName = server(QStringLiteral("AppName"), settings.appName);
  settings.dateShowMode = server(QStringLiteral("DateShowMode"), settings.dateShowMode);
  settings.dataPath = xDataPath();
  settings.sharedUserName = readSettingInFolder(sharedSettingsFolder(), kSluser, QStringLiteral("SET"),
                                                QStringLiteral("USERNAME"), settings.sharedUserName);
  return settings;
}

QString mainCaption(const StartupSettings& settings, QDate today, const QString& userName) {
  QString caption;
  if (settings.dateShowMode == u"1") {
    // One letter for each day, used by index: Sunday's 7 % 7 gives 0, "일", and Saturday's 6 gives
    // "토".
    static const QString kWeekdays = QStringLiteral("일월화수목금토");
    // Qt counts Monday as 1 and Sunday as 7; the letters start on Sunday.
    caption = QStringLiteral("【 ") + today.toString(QStringLiteral("yyyy.MM.dd")) + u'/' +
              kWeekdays.at(today.dayOfWeek() % 7) + QStringLiteral(" 】 ");
  }
  return caption + settings.title() + QStringLiteral("   사용자명: ") + settings.sharedUserName +
         QStringLiteral(" / ") + userName;
}
