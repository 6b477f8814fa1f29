/*
 * Walks a fixed key table, reads each key from both settings files and edits only the staged one
 * where they differ. An absent key reads as a marker value, so one comparison covers absence too.
 */
#include "office/backup/pc_own_settings.h"

#include "platform/ini/ini_file.h"

#include <QFileInfo>

namespace {

struct Key {
  const char* section;
  const char* key;
};

// The returned names follow this order; a key added here needs no other change to be kept.
constexpr Key kPcOwnKeys[] = {
    {"PASS", "PassNoUse"},     {"SERVER", "ServerName"},  {"SMS", "NoticeSite"}, {"SMS", "SuremSite"},
    {"SMS", "SuremHome"},      {"SMS", "NamooSite"},      {"SMS", "MSoftSite"},  {"SMS", "MunjaneSite"},
    {"SMS", "MSoftFtpPort"},   {"Mail", "Site"},          {"Mail", "Port"},      {"KT", "Bridge"},
    {"LGCEN", "Bridge"},       {"PORTS", "COM1"},         {"PORTS", "COM2"},     {"PORTS", "COM3"},
    {"PORTS", "COM4"},         {"PORTS", "COM5"},         {"PORTS", "LPT1"},
};

// No value read from a file holds a line break: it marks a missing key.
const QString kMissing = QStringLiteral("\n");

QString read(const QString& file, const Key& key, bool exists) {
  return exists ? ini::readValue(file, QLatin1String(key.section), QLatin1String(key.key), kMissing) : kMissing;
}

}  // namespace

QString pcOwnSettingsFileName() { return QStringLiteral("SLUSER.INI"); }

QStringList keepPcOwnSettings(const QString& staged, const QString& live) {
  const bool liveExists = QFileInfo::exists(live);
  QStringList leftOut;
  for (const Key& key : kPcOwnKeys) {
    const QString archived = read(staged, key, true);
    const QString own = read(live, key, liveExists);
    // Also equal when neither file has the key. A COM1 set only in live differs, so it is written
    // to staged and listed.
    if (archived == own) continue;
    leftOut.append(QStringLiteral("[%1] %2").arg(QLatin1String(key.section), QLatin1String(key.key)));
    // Tested first, or the marker's line break would be written into staged as a value.
    if (own == kMissing)
      ini::removeValue(staged, QLatin1String(key.section), QLatin1String(key.key));
    else
      ini::writeValue(staged, QLatin1String(key.section), QLatin1String(key.key), own);
  }
  return leftOut;
}
