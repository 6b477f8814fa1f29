#include "callmark/serial/key_phone_parser.h"

KeyPhoneParser::KeyPhoneParser(ParserContext context) : FramedParser(std::move(context), '\x07', '\n') {}

void KeyPhoneParser::frameEnded(const QByteArray& frame) {
  const QString text = QString::fromLatin1(frame).trimmed();
  const bool continued = text.startsWith(u"--");
  const int line = leadingNumber(QStringView(text).mid(continued ? 12 : 0, 3));
  report({line, text.mid(continued ? 8 : 6, 11), clockText(), QString()});
}
