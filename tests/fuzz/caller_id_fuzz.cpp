// Fuzz target for the serial caller-ID devices' parsers: the first byte
// chooses the device, the second the size of the reads; the rest is the
// line's bytes, fed read by read. Every call the parser reports must have a
// line the device has, a number of digits (or withheld) and a real date
// and time: what is left of a damaged frame is a call the log can hold. A
// crash, a sanitizer report, an exception or a hang is a fault.
#include "callmark/calls/date_time_text.h"
#include "callmark/serial/caller_id_devices.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kDevices[] = {"4", "5", "7", "8", "9"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const CallerIdDevice& device = callerIdDevice(QString::fromLatin1(kDevices[data[0] % 5]));
  const qsizetype readSize = 1 + data[1] % 32;
  bool check = data[0] & 0x80;
  ParserContext context;
  context.port = 1 + data[0] / 5 % 5;
  context.clock = [] { return QDateTime(QDate(2024, 2, 29), QTime(23, 59)); };
  context.call = [](const ParsedCall& call) {
    if (call.line < 0 || call.line > 999) {  // the widest line field, the key phone's, has 3 digits
      std::fprintf(stderr, "a call on line %d\n", call.line);
      std::abort();
    }
    if (call.number != u"?" && !isAsciiDigits(call.number)) {
      std::fprintf(stderr, "a number that is not digits: %s\n", qPrintable(shownFrameText(call.number)));
      std::abort();
    }
    if (!isRealDateTimeText(call.dateTimeText)) {
      std::fprintf(stderr, "a time that is none: %s\n", qPrintable(shownFrameText(call.dateTimeText)));
      std::abort();
    }
  };
  context.note = [](const QStringList&) {};
  context.acknowledge = [] {};
  const std::unique_ptr<CallerIdParser> parser = makeCallerIdParser(
      device, context, {bool(data[0] & 0x40), QByteArray("\x11\x22\x33\x44\x55"), &check});
  if (!parser) return 0;
  const QByteArrayView line(data + 2, qsizetype(size - 2));
  for (qsizetype at = 0; at < line.size(); at += readSize) parser->feed(line.sliced(at, qMin(readSize, line.size() - at)));
  return 0;
}
