#pragma once

#include "callmark/serial/framed_parser.h"

// The digital key-phone system (device "9", no box): text lines BEL (0x07)
// ... LF (0x0A), CRs ignored. A line, trimmed, holds the line number in
// characters 1-3 and the number in 7-17; a line starting "--" holds them in
// 13-15 and 9-19. A line whose line field is not a number, or that ends
// before its number field, is not the system's and is dropped (a withheld
// number is a "?" there); characters of the number that are no digits are
// left out. Calls take the PC's clock; every line number is taken.
class KeyPhoneParser : public FramedParser {
 public:
  explicit KeyPhoneParser(ParserContext context);

 protected:
  void frameEnded(const QByteArray& frame) override;
  bool isSkipped(char byte) const override { return byte == '\r'; }
};
