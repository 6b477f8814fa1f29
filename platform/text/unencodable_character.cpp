/*
 * Finds the first character CP949 cannot hold and returns it with both surrogate halves.
 */
#include "platform/text/unencodable_character.h"

#include "platform/text/cp949.h"

namespace cp949 {

QString firstUnencodableCharacter(QStringView text) {
  const qsizetype at = firstUnencodable(text);
  return at < 0 ? QString() : text.sliced(at, unitsAt(text, at)).toString();
}

}  // namespace cp949
