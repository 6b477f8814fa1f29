/*
 * Maps the three layout choices to three keys of one ini section, reading them in one call and
 * writing them in one call.
 */
#include "cms/members/register/import_layout_settings.h"

#include "foundation/settings/settings.h"
#include "platform/ini/ini_file.h"

namespace {

const QString kImportLayoutSettingsSection = QStringLiteral("CashSet");

QString settingsFile() { return perPcSettingsFile(QStringLiteral("SLCASH.INI")); }

}  // namespace

ImportLayoutSettings readImportLayoutSettings() {
  // The fallbacks come from the struct's own member initialisers, so a changed default needs
  // changing there alone.
  const ImportLayoutSettings defaults;
  const QStringList values = ini::readValues(settingsFile(), {{kImportLayoutSettingsSection, QStringLiteral("CELL"), defaults.cell},
                                                             {kImportLayoutSettingsSection, QStringLiteral("PELL"), defaults.pell},
                                                             {kImportLayoutSettingsSection, QStringLiteral("DELL"), defaults.dell}});
  // Values come back in the order of the keys asked for, and the braces fill cell, pell and dell
  // in declaration order. Reordering either list alone would swap layouts silently.
  return {values[0], values[1], values[2]};
}

void saveImportLayoutSettings(const ImportLayoutSettings& settings) {
  ini::writeValues(settingsFile(), {{kImportLayoutSettingsSection, QStringLiteral("CELL"), settings.cell},
                                    {kImportLayoutSettingsSection, QStringLiteral("PELL"), settings.pell},
                                    {kImportLayoutSettingsSection, QStringLiteral("DELL"), settings.dell}});
}
