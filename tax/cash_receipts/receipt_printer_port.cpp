/*
 * Delivers finished bytes to a receipt printer and tells which kind of port failed.
 * sendToReceiptPrinter routes by name: exactly "LPT1" is written as a file at its device path, and
 * every other name is opened as a serial port. Each call opens and closes its own port, so no
 * connection is shared between receipts. receiptPortMessage then turns the result into the text
 * for the user.
 */
#include "tax/cash_receipts/receipt_printer_port.h"

#include "foundation/settings/device_ports.h"
#include "tax/cash_receipts/receipt_printer_bytes.h"

#include <QFile>
#include <QSerialPort>

namespace {

constexpr int kWriteMs = 5000;

bool sendSerial(const QString& port, const QString& baud, const QByteArray& bytes) {
  const QString path = devicePortPath(port.trimmed());
  if (path.isEmpty()) return false;
  QSerialPort serial;
  serial.setPortName(path);
  if (!serial.open(QIODevice::ReadWrite)) return false;
  const bool set = serial.setBaudRate(receiptBaudRate(baud)) && serial.setDataBits(QSerialPort::Data8) &&
                   serial.setParity(QSerialPort::NoParity) && serial.setStopBits(QSerialPort::OneStop) &&
                   serial.setFlowControl(QSerialPort::NoFlowControl);
  if (!set) return false;
  // A port without modem lines (an adapter, a pseudo-terminal) refuses
  // them; the data lines work all the same.
  serial.setDataTerminalReady(true);
  serial.setRequestToSend(false);
  // Drops the error a refused modem line may have left behind, so it is not mistaken for a failure
  // of the write.
  serial.clearError();
  if (serial.write(bytes) != bytes.size()) return false;
  // The limit of 5000 ms applies to each wait, not to the whole receipt.
  while (serial.bytesToWrite() > 0)
    if (!serial.waitForBytesWritten(kWriteMs)) return false;
  serial.flush();
  serial.close();
  return true;
}

bool sendLpt(const QByteArray& bytes) {
  QFile lpt(devicePortPath(QStringLiteral("LPT1")));
  if (!lpt.open(QIODevice::WriteOnly)) return false;
  // QFile buffers writes, so the flush is part of the test: a device error may show only there.
  const bool written = lpt.write(bytes) == bytes.size() && lpt.flush();
  lpt.close();
  return written;
}

}  // namespace

bool isReceiptLptPort(const QString& port) { return port == u"LPT1"; }

ReceiptPortResult sendToReceiptPrinter(const QString& port, const QString& baud, const QByteArray& bytes) {
  if (isReceiptLptPort(port)) return sendLpt(bytes) ? ReceiptPortResult::Sent : ReceiptPortResult::LptFailed;
  return sendSerial(port, baud, bytes) ? ReceiptPortResult::Sent : ReceiptPortResult::SerialFailed;
}

QString receiptPortMessage(ReceiptPortResult result) {
  switch (result) {
    case ReceiptPortResult::SerialFailed: return kSerialPrinterMissing;
    case ReceiptPortResult::LptFailed: return kLptPrinterMissing;
    case ReceiptPortResult::Sent: break;
  }
  return {};
}
