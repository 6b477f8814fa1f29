/*
 * Turns two text switches of one INI section into booleans and back. Each read and write asks
 * settingsFile() for the path, which also creates the folder, and no value is kept here between
 * calls.
 */
#include "organiser/money_books/bank_settings.h"

#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"

#include <QDir>

namespace {

QString settingsFile() {
  const QString folder = sharedSettingsFolder();
  QDir().mkpath(folder);
  return folder + QStringLiteral("/SLBANK.INI");
}

// Trimmed because the readers compare exactly: "1 " still counts as "1", while a lower-case "y"
// reads as false.
QString value(const char* key, const char* defaultValue) {
  return ini::readValue(settingsFile(), QStringLiteral("SET"), QLatin1String(key), QLatin1String(defaultValue)).trimmed();
}

}  // namespace

bool ReadBankStat() { return value("BANKSTAT", "1") == u"1"; }

bool ReadBankAuto() { return value("BANKAUTO", "Y") == u"Y"; }

BankSettings readBankSettings() { return {ReadBankStat(), ReadBankAuto()}; }

void writeBankSettings(const BankSettings& settings) {
  // False is stored as "2" or "N", which the readers take as false like any other text.
  ini::writeValues(settingsFile(), {{QStringLiteral("SET"), QStringLiteral("BANKSTAT"), settings.perBank ? "1" : "2"},
                                    {QStringLiteral("SET"), QStringLiteral("BANKAUTO"), settings.automatic ? "Y" : "N"}});
}
