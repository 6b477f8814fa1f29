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
// copied between them, other characters skipped), "-" in front when trimmed
// value starts with "-", padded on the left with blanks to the length of
// format. Digits that find no "9" are laid into places the format grows by
// on the left, a "," before every fourth, so the text is then wider than the
// format and no digit is lost. "7654321" in "999,999,999" gives
// "  7,654,321", "98765432101" gives "98,765,432,101"; a value without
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

// True when an amount edit may hold text: as acceptsNumberText with places
// for any amount of 64 bits (up to 18 digits), whatever the edit's format,
// so that what is typed or pasted is kept whole and the form that saves it
// refuses it when it passes the field's limit.
bool acceptsAmountText(QStringView text, int maxLength);
