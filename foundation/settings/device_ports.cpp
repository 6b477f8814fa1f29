/*
 * Turns a port name into a device path: a built-in default that section PORTS may override.
 */
#include "foundation/settings/device_ports.h"

#include "foundation/settings/settings.h"

namespace {

QString defaultPath(const QString& portName) {
  const QString name = portName.toUpper();
  if (name == u"LPT1") return QStringLiteral("/dev/lp0");
  if (!name.startsWith(u"COM")) return {};
  bool ok = false;
  const int number = name.mid(3).toInt(&ok);
  // Printing the number back refuses other spellings: "COM01" parses to 1, but "01" differs from
  // "1".
  if (!ok || number < 1 || number > kLastSerialPort || name.mid(3) != QString::number(number)) return {};
  return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

}  // namespace

QString devicePortPath(const QString& portName) {
  const QString fallback = defaultPath(portName);
  // Unknown names stop here, so the settings cannot add ports.
  if (fallback.isEmpty()) return {};
  return readSettingInFolder(perPcSettingsFolder(), QStringLiteral("SLUSER.INI"), QStringLiteral("PORTS"), portName,
                             fallback);
}
