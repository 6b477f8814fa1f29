#pragma once

#include <QString>

// The device behind each port the settings name as an office PC does: the
// serial ports "COM1" to "COM30" (caller-ID boxes, receipt printers) and the
// printer port "LPT1" (receipt printers). Each is key of its name in section
// PORTS of the per-PC SLUSER.INI, holding a device path; the defaults are
// "/dev/ttyS0" to "/dev/ttyS29" and "/dev/lp0". Port names are matched without regard to
// letter case. Read at every call, so a path changed by hand is seen by the
// next port opened. I/O failures throw Failure(IoError).

inline constexpr int kLastSerialPort = 30;

// The device path of portName; an empty text for a name that is none of
// these.
QString devicePortPath(const QString& portName);
