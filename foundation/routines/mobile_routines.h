#pragma once

#include <QString>

// A text split into a mobile number it holds and the rest of it.
struct SplitMobile {
  QString remaining;
  QString mobile;  // empty when the text holds no mobile prefix
};

// The mobile number in a phone column that may hold several numbers and
// words: the number starts at a prefix "010-", "011-", "016-", "017-",
// "018-" or "019-" (of those present, the last of this list wins, wherever
// it stands) and runs on over blanks, dashes and digits to at most 15
// characters. The rest is the text without the number (every occurrence),
// the characters before its first digit blanked, trimmed. Without a prefix
// the rest is the whole text.
SplitMobile xSplitMobile(const QString& text);
