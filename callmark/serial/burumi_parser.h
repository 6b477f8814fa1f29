#pragma once

#include "callmark/serial/caller_id_parser.h"

#include <QByteArray>

#include <array>

// The two- and four-line box (device "4"). Every byte carries its line in
// its high bits (from 0xD0 line 4, from 0x90 line 3, below 0x50 line 1, else
// line 2) and a value below them: 0x10 starts a number, 0x1F ends it, the
// values of "0" to "9" are its digits. The lines' numbers may interleave
// byte by byte. The box sends nothing but starts, digits and ends: any
// other byte is line noise, and so is every number under way when it
// comes; an empty number is noise too. Noise is dropped (and told), never
// logged.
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
    bool damaged = false;  // a byte of no number came while it was under way
  };
  void take(unsigned char byte);
  void numberEnded(int line, const Slot& slot);

  std::array<Slot, 4> m_lines;
};
