#pragma once

#include <QString>
#include <QStringView>

namespace cp949 {

// The first character of text that CP949 cannot hold, whole (both halves of
// a surrogate pair), for messages that name it; empty when there is none.
// Thread-safe.
QString firstUnencodableCharacter(QStringView text);

}  // namespace cp949
