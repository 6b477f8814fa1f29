/*
 * Collects bytes between the two markers, keeping its state in members so that a frame can span
 * several reads.
 */
#include "callmark/serial/framed_parser.h"

FramedParser::FramedParser(ParserContext context, char startByte, char endByte)
    : CallerIdParser(std::move(context)), m_startByte(startByte), m_endByte(endByte) {}

void FramedParser::feed(QByteArrayView chunk) {
  for (const char byte : chunk) {
    if (byte == m_startByte) {
      m_started = true;
      m_frame.clear();
    } else if (isSkipped(byte)) {
      continue;
    } else if (byte == m_endByte) {
      endByteSeen();
      if (!m_started) continue;
      // Copied and reset first, so frameEnded() runs with the parser already outside a frame.
      const QByteArray frame = m_frame;
      m_started = false;
      m_frame.clear();
      frameEnded(frame);
    } else if (m_started) {
      m_frame.append(byte);
    }
  }
}
