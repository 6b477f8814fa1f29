#pragma once

#include <QString>

// Small routines on texts. Texts stand for CP949 byte strings: widths and
// positions count CP949 bytes (a Hangul letter is two) and start at 1, and
// no routine that cuts a text splits a two-byte character.

// s with the ASCII letters a-z made capitals; every other character, CP949
// letters included, unchanged.
QString toUpperAscii(QStringView s);

// True when s trimmed is empty, or s is exactly the empty date "    .  .  ".
bool xIsBlank(QStringView s);
