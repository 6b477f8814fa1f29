#pragma once

#include "callmark/serial/caller_id_parser.h"

#include <QByteArray>

#include <array>

// The two- and four-line box (device "4"). Every byte carries its line in
// its high bits (from 0xD0 line 4, from 0x90 line 3, below 0x50 line 1, else
// line 2) and a value below them: 0x10 starts a number, 0x1F ends it, any
// other value is a character of it. The lines' numbers may interleave byte
// by byte.
//
// A read whose second byte is "V" is the box's answer to the status query
// ("?"): it is noted in the left pane and nothing else of the read is
// looked at.
class BurumiParser : public CallerIdParser {
 public:
  explicit BurumiParser(ParserContext context);
  void feed(QByteArrayView chunk) override;

 private:
  struct Slot {
    bool started = false;
    QByteArray number;
  };
  void take(unsigned char byte);

  std::array<Slot, 4> m_lines;
};
