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
    slot = Slot{true, {}, false};
  } else if (value == 0x1F) {
    if (slot.started) numberEnded(line, slot);
    slot = Slot{};
  } else if (value >= '0' && value <= '9') {
    if (slot.started) slot.number.append(char(value));
  } else {
    // The box sends nothing else: every number under way is line noise.
    for (Slot& open : m_lines)
      if (open.started) open.damaged = true;
  }
}

// The box sends starts, digits and ends only, so a number is digits through
// and through, and one with a stray byte before its end (in its band or in
// another line's) is not the box's; nor is an end right after a start.
void BurumiParser::numberEnded(int line, const Slot& slot) {
  if (slot.damaged || slot.number.isEmpty())
    drop(QStringLiteral("회선%1에 숫자가 아닌 바이트, 또는 빈 번호").arg(line));
  else
    report({line, QString::fromLatin1(slot.number), clockText(), QString()});
}
