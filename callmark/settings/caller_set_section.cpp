/*
 * Keeps the tables of caller-ID keys with their defaults, and moves their values between the
 * settings file and a hash by key name. Both tables are built at the first call and then handed
 * out by reference. Reading goes key by key through readCallerSetKey, which supplies the folder,
 * file and section; writing collects its assignments first and passes them on in one call.
 */
#include "callmark/settings/caller_set_section.h"

#include "callmark/settings/changed_values.h"
#include "foundation/settings/settings.h"

#include <QDir>

namespace {

const QString kFile = QStringLiteral("SLCALLER.INI");
const QString kCallerSetSection = QStringLiteral("SET");

QList<CallerSetKey> buildWindowKeys() {
  // No device ("3" is none of them).
  QList<CallerSetKey> keys{{QStringLiteral("CIDIS"), QStringLiteral("3")},
                           {QStringLiteral("SCRIS"), QStringLiteral("1")},
                           {QStringLiteral("LINIS"), QStringLiteral("11")}};
  // The first port alone starts in use: CIDP1 defaults to "Y", CIDP2 to CIDP5 to "N".
  for (int port = 1; port <= 5; ++port)
    keys.append({QStringLiteral("CIDP%1").arg(port), QLatin1String(port == 1 ? "Y" : "N")});
  static const char* const kFlags[][2] = {
      {"CIDNO", "N"}, {"CIDSH", "Y"}, {"SCRON", "Y"}, {"AUTGO", "N"}, {"BIGON", "N"}, {"DDDNo", "Y"},
      {"CurGO", "N"}, {"TopOn", "Y"}, {"PRTON", "N"}, {"ADDNO", "N"}, {"CLPON", "N"}, {"MOSON", "N"},
      {"COPON", "N"}, {"MEMON", "N"}, {"MEMGO", "N"}, {"COLON", "Y"}, {"ENTON", "Y"}, {"TIMON", "N"},
      {"DAYON", "N"}, {"NOBAL", "N"}, {"NOLEN", "N"}, {"SpmOn", "N"}, {"OKCALL", "N"}, {"CHKNA", "N"},
      {"CHKNB", "N"}, {"MEMOFF", "N"}};
  for (const auto& flag : kFlags) keys.append({QLatin1String(flag[0]), QLatin1String(flag[1])});
  for (int port = 1; port <= 5; ++port)
    for (int line = 1; line <= 5; ++line)
      keys.append({QStringLiteral("CIDN%1%2").arg(port).arg(line), QStringLiteral("회선%1x%2").arg(port).arg(line)});
  keys.append({QStringLiteral("MYCALL"), QStringLiteral("010-")});
  keys.append({QStringLiteral("FLDNA"), QStringLiteral("신규A")});
  keys.append({QStringLiteral("FLDNB"), QStringLiteral("신규B")});
  return keys;
}

QList<CallerSetKey> buildExtraLineKeys() {
  QList<CallerSetKey> keys;
  for (int line = 6; line <= 20; ++line) {
    const QString number = QStringLiteral("%1").arg(line, 2, 10, QLatin1Char('0'));
    keys.append({QStringLiteral("CIDx") + number, QStringLiteral("회선") + number});
  }
  return keys;
}

}  // namespace

const QList<CallerSetKey>& settingsWindowKeys() {
  static const QList<CallerSetKey> keys = buildWindowKeys();
  return keys;
}

const QList<CallerSetKey>& extraLineNameKeys() {
  static const QList<CallerSetKey> keys = buildExtraLineKeys();
  return keys;
}

QString readCallerSetKey(const QString& name, const QString& defaultValue) {
  return readSettingInFolder(perPcSettingsFolder(), kFile, kCallerSetSection, name, defaultValue);
}

CallerSetValues readCallerSet(const QList<CallerSetKey>& keys) {
  CallerSetValues values;
  for (const CallerSetKey& key : keys) values.insert(key.name, readCallerSetKey(key.name, key.defaultValue));
  return values;
}

void writeCallerSet(const QList<CallerSetKey>& keys, const CallerSetValues& values) {
  const QString folder = perPcSettingsFolder();
  // mkpath also creates missing parent folders and leaves an existing folder alone; the file can
  // only be made once its folder is there.
  QDir().mkpath(folder);
  QList<ini::Assignment> assignments;
  // The table is walked, not the hash: QHash has no fixed order, and a name in values that keys
  // lacks is left out.
  for (const CallerSetKey& key : keys)
    if (values.contains(key.name)) assignments.append({kCallerSetSection, key.name, values.value(key.name)});
  writeChangedValues(folder + u'/' + kFile, assignments);
}
