#pragma once

#include <QByteArray>
#include <QString>

// The way to a receipt printer: the serial port or the printer port "LPT1"
// that P1Port names, each reached at the device path the settings give it
// (devicePortPath, foundation/settings/device_ports.h). A port is open only
// while one receipt or one test sheet is sent. Blocks until the bytes are
// written (at most a few seconds). User-interface thread only.

enum class ReceiptPortResult {
  Sent,
  SerialFailed,  // "프린터가 연결되지 않습니다"
  LptFailed,     // "LPT1 프린터가 연결되지 않습니다"
};

inline const QString kSerialPrinterMissing = QStringLiteral("프린터가 연결되지 않습니다");
inline const QString kLptPrinterMissing = QStringLiteral("LPT1 프린터가 연결되지 않습니다");

// Whether port (P1Port) is the printer port: exactly "LPT1".
bool isReceiptLptPort(const QString& port);

// Sends bytes to port: "LPT1" written as its device, any other name opened
// as a serial port (trimmed) at baud (P1Baud, receiptBaudRate) with 8 data
// bits, no parity, 1 stop bit, no flow control, DTR on and RTS off (a port
// without modem lines sends all the same).
ReceiptPortResult sendToReceiptPrinter(const QString& port, const QString& baud, const QByteArray& bytes);

// The message of a failed result; empty for Sent.
QString receiptPortMessage(ReceiptPortResult result);
