#pragma once

#include "callmark/serial/framed_parser.h"

// The four-line box with call memory (device "7"): ASCII frames "S" ... "E".
// After "S" come the frame type, the line digit, the time "mmddhhnn" and the
// number (up to 15 characters):
// - "I" a call now: dated in the current year, at the frame's time or,
//   with the PC's clock chosen (deviceClock), at the PC's;
// - "M" a call the box kept in its memory: at the frame's time, in the
//   current year unless its month and day lie after today's, then in the
//   year before; logged with the buffer mark "B";
// - "B" the answer to a status query: noted in the left pane.
// Calls on lines other than 1 to 4 are dropped, and so is a call frame too
// short to hold its time. A time that is no real date and time gives way to
// the PC's clock, and characters of the number that are no digits are left
// out: the call is logged all the same. Every "E" asks for an
// acknowledgement ("SIE") on every port, before the frame is looked at.
class CallStarParser : public FramedParser {
 public:
  CallStarParser(ParserContext context, bool deviceClock);

 protected:
  void endByteSeen() override;
  void frameEnded(const QByteArray& frame) override;

 private:
  bool m_deviceClock;
};
