/*
 * Turns the first character CP949 cannot hold into a failure naming field and character; a value
 * without one simply returns to the caller.
 */
#include "placement/records/unencodable_text.h"

#include "platform/failure.h"
#include "platform/text/unencodable_character.h"

void refuseUnencodable(const QString& label, const QString& value) {
  const QString bad = cp949::firstUnencodableCharacter(value);
  if (bad.isEmpty()) return;
  throw Failure(Failure::Kind::InvalidArgument,
                QStringLiteral("%1 항목의 '%2' 글자는 저장할 수 없습니다. 그 글자를 지우고 다시 저장하십시오.")
                    .arg(label, bad));
}
