#pragma once

#include "callmark/serial/caller_id_parser.h"

#include <QByteArray>

// A parser of frames between a start byte and an end byte, in one slot per
// port. The start byte opens a frame and forgets an unfinished one; the end
// byte hands the collected bytes to frameEnded(). Bytes outside a frame (an
// end byte without its start byte and what follows it up to the next start
// byte, in this read or the next) are dropped, so where a read happens to
// split the stream changes nothing.
class FramedParser : public CallerIdParser {
 public:
  void feed(QByteArrayView chunk) override;

 protected:
  FramedParser(ParserContext context, char startByte, char endByte);
  // Called for every end byte, before the frame is looked at.
  virtual void endByteSeen() {}
  // The bytes between a start byte and its end byte.
  virtual void frameEnded(const QByteArray& frame) = 0;
  // Bytes that never enter a frame.
  virtual bool isSkipped(char) const { return false; }

 private:
  char m_startByte;
  char m_endByte;
  bool m_started = false;
  QByteArray m_frame;
};
