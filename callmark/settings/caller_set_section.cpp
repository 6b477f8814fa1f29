#include "callmark/settings/caller_set_section.h"

#include "callmark/settings/changed_values.h"
#include "foundation/settings/settings.h"

#include <QDir>

namespace {

const QString kFile = QStringLiteral("SLCALLER.INI");
const QString kCallerSetSection = QStringLiteral("SET");

CallerSetKey same(const QString& name, const QString& value) { return {name, value, value}; }

QList<CallerSetKey> buildWindowKeys() {
  QList<CallerSetKey> keys{{QStringLiteral("CIDIS"), QStringLiteral("7"), QStringLiteral("3")},
                           {QStringLiteral("SCRIS"), QStringLiteral("1"), QStringLiteral("1")},
                           {QStringLiteral("LINIS"), QStringLiteral("11"), QStringLiteral("11")}};
  for (int port = 1; port <= 5; ++port)
    keys.append({QStringLiteral("CIDP%1").arg(port), QStringLiteral("N"), QLatin1String(port == 1 ? "Y" : "N")});
  // Flags: name, the settings window's default, the call window's.
  static const char* const kFlags[][3] = {
      {"CIDNO", "N", "N"}, {"CIDSH", "Y", "Y"}, {"SCRON", "Y", "Y"}, {"AUTGO", "N", "N"}, {"BIGON", "N", "N"},
      {"DDDNo", "Y", "Y"}, {"CurGO", "N", "N"}, {"TopOn", "N", "Y"}, {"PRTON", "N", "N"}, {"ADDNO", "N", "N"},
      {"CLPON", "N", "N"}, {"MOSON", "N", "N"}, {"COPON", "N", "N"}, {"MEMON", "N", "N"}, {"MEMGO", "N", "N"},
      {"COLON", "Y", "Y"}, {"ENTON", "Y", "Y"}, {"TIMON", "N", "N"}, {"DAYON", "N", "N"}, {"NOBAL", "N", "N"},
      {"NOLEN", "N", "N"}, {"SpmOn", "Y", "N"}, {"OKCALL", "N", "N"}, {"CHKNA", "N", "N"}, {"CHKNB", "N", "N"},
      {"MEMOFF", "N", "N"}};
  for (const auto& flag : kFlags)
    keys.append({QLatin1String(flag[0]), QLatin1String(flag[1]), QLatin1String(flag[2])});
  for (int port = 1; port <= 5; ++port)
    for (int line = 1; line <= 5; ++line)
      keys.append(same(QStringLiteral("CIDN%1%2").arg(port).arg(line), QStringLiteral("회선%1x%2").arg(port).arg(line)));
  keys.append(same(QStringLiteral("MYCALL"), QStringLiteral("010-")));
  keys.append(same(QStringLiteral("FLDNA"), QStringLiteral("신규A")));
  keys.append(same(QStringLiteral("FLDNB"), QStringLiteral("신규B")));
  return keys;
}

QList<CallerSetKey> buildExtraLineKeys() {
  QList<CallerSetKey> keys;
  for (int line = 6; line <= 20; ++line) {
    const QString number = QStringLiteral("%1").arg(line, 2, 10, QLatin1Char('0'));
    keys.append(same(QStringLiteral("CIDx") + number, QStringLiteral("회선") + number));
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

CallerSetValues readCallerSet(const QList<CallerSetKey>& keys, CallerDefaults defaults) {
  CallerSetValues values;
  for (const CallerSetKey& key : keys) values.insert(key.name, readCallerSetKey(key.name, key.defaultFor(defaults)));
  return values;
}

void writeCallerSet(const QList<CallerSetKey>& keys, const CallerSetValues& values) {
  const QString folder = perPcSettingsFolder();
  QDir().mkpath(folder);
  QList<ini::Assignment> assignments;
  for (const CallerSetKey& key : keys)
    if (values.contains(key.name)) assignments.append({kCallerSetSection, key.name, values.value(key.name)});
  writeChangedValues(folder + u'/' + kFile, assignments);
}
