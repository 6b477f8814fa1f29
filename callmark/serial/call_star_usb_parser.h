#pragma once

#include "callmark/serial/framed_parser.h"

// The USB box of one or two lines without memory (device "8"): frames STX
// (0x02) ... ETX (0x03) holding the line digit, the frame type and up to 18
// characters of number. Type "I" is a call, stamped with the PC's clock
// (lines 1 to 4 only; characters of the number that are no digits are left
// out); type "P" answers the status query and is noted in the left pane.
class CallStarUsbParser : public FramedParser {
 public:
  explicit CallStarUsbParser(ParserContext context);

 protected:
  void frameEnded(const QByteArray& frame) override;
};
