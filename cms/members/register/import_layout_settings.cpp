#include "cms/members/register/import_layout_settings.h"

#include "foundation/settings/settings.h"
#include "platform/ini/ini_file.h"

namespace {

const QString kSection = QStringLiteral("CashSet");

QString settingsFile() { return perPcSettingsFile(QStringLiteral("SLCASH.INI")); }

}  // namespace

ImportLayoutSettings readImportLayoutSettings() {
  const ImportLayoutSettings defaults;
  const QStringList values = ini::readValues(settingsFile(), {{kSection, QStringLiteral("CELL"), defaults.cell},
                                                             {kSection, QStringLiteral("PELL"), defaults.pell},
                                                             {kSection, QStringLiteral("DELL"), defaults.dell}});
  return {values[0], values[1], values[2]};
}

void saveImportLayoutSettings(const ImportLayoutSettings& settings) {
  ini::writeValues(settingsFile(), {{kSection, QStringLiteral("CELL"), settings.cell},
                                    {kSection, QStringLiteral("PELL"), settings.pell},
                                    {kSection, QStringLiteral("DELL"), settings.dell}});
}
