#include "callmark/serial/burumi_parser.h"

BurumiParser::BurumiParser(ParserContext context) : CallerIdParser(std::move(context)) {}

void BurumiParser::feed(QByteArrayView chunk) {
  if (chunk.size() > 1 && chunk[1] == 'V') {
    noteStatus(QStringLiteral(" 부르미 단말기가"));
    return;
  }
  for (const char byte : chunk) take(static_cast<unsigned char>(byte));
}

void BurumiParser::take(unsigned char byte) {
  int line = 2;
  int value = byte - 0x40;
  if (byte >= 0xD0) {
    line = 4;
    value = byte - 0xC0;
  } else if (byte >= 0x90) {
    line = 3;
    value = byte - 0x80;
  } else if (byte < 0x50) {
    line = 1;
    value = byte;
  }
  Slot& slot = m_lines[line - 1];
  if (value == 0x10) {
    slot.started = true;
    slot.number.clear();
  } else if (value == 0x1F) {
    if (slot.started) report({line, QString::fromLatin1(slot.number), clockText(), QString()});
    slot.started = false;
    slot.number.clear();
  } else if (slot.started) {
    slot.number.append(char(value));
  }
}
