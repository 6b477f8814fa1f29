/*
 * Holds the fixed table of serial devices and builds the parser that goes with a device's code.
 * Lookups return references to static entries, so SerialCallReceiver can keep a pointer to one
 * between start() and later port events. The table and the chain of codes in makeCallerIdParser()
 * must agree: a row without a branch there gives a port that opens but has no parser, and what it
 * reads is dropped.
 */
#include "callmark/serial/caller_id_devices.h"

#include "callmark/serial/burumi_parser.h"
#include "callmark/serial/call_keeper_parser.h"
#include "callmark/serial/call_star_parser.h"
#include "callmark/serial/call_star_usb_parser.h"
#include "callmark/serial/key_phone_parser.h"

#include <QList>

namespace {

// STX, blank, "P", 18 blanks, ETX.
QByteArray usbStatusQuery() { return '\x02' + QByteArray(" P") + QByteArray(18, ' ') + '\x03'; }

// Rows are filled by position, so they must follow the member order of CallerIdDevice.
const QList<CallerIdDevice>& devices() {
  static const QList<CallerIdDevice> list{
      {QStringLiteral("4"), QStringLiteral(" 부르미 고객관리 CID 단말기가"), 19200, true, true, false, "?", {}},
      {QStringLiteral("5"), QStringLiteral(" 콜키퍼 CID 단말기가"), 1200, false, false, true, {}, {}},
      {QStringLiteral("7"), QStringLiteral(" 콜스타 버퍼기능 단말기가"), 19200, true, true, false, "SME", "SME"},
      {QStringLiteral("8"), QStringLiteral(" 콜스타 USB전용 단말기가"), 19200, true, true, false, usbStatusQuery(), {}},
      {QStringLiteral("9"), QStringLiteral(" 디지탈키폰 LDK50/100 시스템이"), 19200, true, true, false, {}, {}},
  };
  return list;
}

}  // namespace

const CallerIdDevice& callerIdDevice(const QString& code) {
  // Its empty code is what isCallerIdDevice() tests; its default line settings still serve to open
  // the ports.
  static const CallerIdDevice kNone;
  for (const CallerIdDevice& device : devices())
    if (device.code == code) return device;
  return kNone;
}

bool isCallerIdDevice(const QString& code) { return !callerIdDevice(code).code.isEmpty(); }

std::unique_ptr<CallerIdParser> makeCallerIdParser(const CallerIdDevice& device, ParserContext context,
                                                   const ParserOptions& options) {
  const QString& code = device.code;
  if (code == u"4") return std::make_unique<BurumiParser>(std::move(context));
  // callKeeperCheck is dereferenced here, so it must not be null for this code.
  if (code == u"5")
    return std::make_unique<CallKeeperParser>(std::move(context), options.callKeeperKey, *options.callKeeperCheck);
  if (code == u"7") return std::make_unique<CallStarParser>(std::move(context), options.deviceClock);
  if (code == u"8") return std::make_unique<CallStarUsbParser>(std::move(context));
  if (code == u"9") return std::make_unique<KeyPhoneParser>(std::move(context));
  return nullptr;
}
