/*
 * Shifts each CP949 byte of a text up by one for storing and down again for reading, refusing
 * beforehand what would not come back the same.
 */
#include "callmark/settings/raised_text.h"

#include "platform/failure.h"
#include "platform/text/cp949.h"

namespace {

QByteArray shifted(QByteArray bytes, int by) {
  for (char& byte : bytes) byte = char(static_cast<unsigned char>(byte) + by);
  return bytes;
}

}  // namespace

QString raisedText(const QString& text) {
  const QByteArray raised = shifted(cp949::encode(text), 1);
  const QString stored = cp949::decode(raised);
  // "A1" is stored as "B2" and passes; a tab would become a line feed and is refused.
  if (stored.contains(u'\r') || stored.contains(u'\n') || cp949::firstUnencodable(stored) >= 0 ||
      cp949::encode(stored) != raised)
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("아이디와 전화번호는 영문자, 숫자와 기호로 입력하십시오: ") + text);
  return stored;
}

QString loweredText(const QString& stored) {
  QString text;
  for (qsizetype at = 0; at < stored.size();) {
    const qsizetype units = cp949::unitsAt(stored, at);
    // Goes by whole characters, so that both bytes of a double-byte one are lowered together.
    const QStringView character = QStringView(stored).mid(at, units);
    at += units;
    if (cp949::firstUnencodable(character) >= 0)
      text += character;
    else
      text += cp949::decode(shifted(cp949::encode(character), -1));
  }
  return text;
}
