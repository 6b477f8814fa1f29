/*
 * Decides whether a text can serve as a record code and words the refusal; both work on the
 * trimmed text, so the padding of a stored code neither counts nor fails.
 */
#include "foundation/records/record_code.h"

#include "platform/text/cp949.h"

#include <algorithm>

bool isRecordCode(QStringView code) {
  const QStringView trimmed = code.trimmed();
  // The limit counts CP949 bytes, not characters: five Hangul syllables of two bytes each already
  // fill the 10.
  return !trimmed.isEmpty() && cp949::byteWidth(trimmed) <= kRecordCodeBytes &&
         cp949::firstUnencodable(trimmed) < 0 && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) {
           return c.isLetterOrNumber() || c == u'-' || c == u'_';
         });
}

QString recordCodeRefusal(const QString& code) {
  return QStringLiteral("'%1'은(는) 고유번호로 쓸 수 없습니다.\r고유번호에는 글자와 숫자(와 -, _)만 %2바이트까지 "
                        "쓸 수 있습니다.")
      .arg(code.trimmed())
      .arg(kRecordCodeBytes);
}
