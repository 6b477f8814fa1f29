#pragma once

#include <QString>

// The three ways a masked edit (TxEdit) treats its text, chosen by its text
// format, and what its plain and number modes accept. Every function is
// thread-safe.

enum class EditMode {
  Plain,   // no text format
  Mask,    // an edit mask (edit_mask.h)
  Number,  // a number format: a format that contains ",999"
};

EditMode editModeOf(QStringView textFormat);

// value as a number edit shows it: the digits of value laid into the "9"s
// of the trimmed format from the right (",", "." and "-" of the format
// copied between them, other characters skipped, leading digits that find no
// "9" dropped), "-" in front when trimmed value starts with "-", padded on
// the left with blanks to the length of format, or cut to it keeping the left
// part. "7654321" in "999,999,999" gives "  7,654,321"; a value without
// digits gives blanks only ("-" alone when it starts with "-").
QString formatNumberText(QStringView value, QStringView format);

// True when a plain edit may hold text: no control character, none that
// CP949 cannot hold, and at most maxLength CP949 bytes (0: no limit).
bool acceptsPlainText(QStringView text, int maxLength);

// True when a number edit may hold text: acceptsPlainText, and nothing but
// blanks, digits, "," and one "-" before the first digit, with no more
// digits than format has "9"s, so that formatNumberText keeps every digit
// as typed.
bool acceptsNumberText(QStringView text, QStringView format, int maxLength);
