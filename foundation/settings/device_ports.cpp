#include "foundation/settings/device_ports.h"

#include "foundation/settings/settings.h"

namespace {

QString defaultPath(const QString& portName) {
  const QString name = portName.toUpper();
  if (name == u"LPT1") return QStringLiteral("/dev/lp0");
  static const QStringList kSerial{QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                                   QStringLiteral("COM4"), QStringLiteral("COM5")};
  const qsizetype index = kSerial.indexOf(name);
  return index < 0 ? QString() : QStringLiteral("/dev/ttyS%1").arg(index);
}

}  // namespace

QString devicePortPath(const QString& portName) {
  const QString fallback = defaultPath(portName);
  if (fallback.isEmpty()) return {};
  return readSettingInFolder(perPcSettingsFolder(), QStringLiteral("SLUSER.INI"), QStringLiteral("PORTS"), portName,
                             fallback);
}
