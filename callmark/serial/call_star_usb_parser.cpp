/*
 * Splits each STX to ETX frame by position into a line digit, a type and a number; types other
 * than "P" and "I" are ignored.
 */
#include "callmark/serial/call_star_usb_parser.h"

CallStarUsbParser::CallStarUsbParser(ParserContext context) : FramedParser(std::move(context), '\x02', '\x03') {}

void CallStarUsbParser::frameEnded(const QByteArray& frame) {
  const QString text = QString::fromLatin1(frame);
  const QChar type = text.size() > 1 ? text[1] : QChar();
  if (type == u'P') {
    noteStatus(QStringLiteral(" USB 전용 콜스타 CID 단말기가"));
  } else if (type == u'I') {
    // A blank or a letter reads as 0 and fails the range test.
    const int line = leadingNumber(text.left(1));
    if (line >= 1 && line <= 4) report({line, text.mid(2, 18), clockText(), QString()});
  }
}
