/*
 * Reads call lines by fixed column, counted after trimming, so blanks before the text do not shift
 * the fields.
 */
#include "callmark/serial/key_phone_parser.h"

KeyPhoneParser::KeyPhoneParser(ParserContext context) : FramedParser(std::move(context), '\x07', '\n') {}

namespace {

// A line field of the system: digits, blanks around them allowed.
bool isLineField(QStringView field) { return !field.trimmed().isEmpty() && isAsciiDigits(field.trimmed()); }

}  // namespace

void KeyPhoneParser::frameEnded(const QByteArray& frame) {
  const QString text = QString::fromLatin1(frame).trimmed();
  const bool continued = text.startsWith(u"--");
  const qsizetype numberAt = continued ? 8 : 6;
  const QStringView lineField = QStringView(text).mid(continued ? 12 : 0, 3);
  if (text.size() <= numberAt || !isLineField(lineField)) {
    drop(QStringLiteral("키폰 회선 번호가 숫자가 아님 \"") + shownFrameText(text.left(24)) + u'"');
    return;
  }
  report({leadingNumber(lineField), text.mid(numberAt, 11), clockText(), QString()});
}
