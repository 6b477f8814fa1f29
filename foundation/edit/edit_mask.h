#pragma once

#include <QList>
#include <QString>

#include <optional>

// The edit masks of the masked edit (TxEdit): the mask language, and the
// rules that turn a value into the text the edit shows and back.
//
// A mask such as "9999.99.99", "999-99-99999" or "##:##" is read character
// by character:
//   "0" a digit, required          "9" a digit, optional
//   "#" a digit, a space, "+" or "-", optional
//   "L" a letter, required         "l" a letter, optional
//   "A" a letter or digit, req.    "a" a letter or digit, optional
//   "C" any character, required    "c" any character, optional
//   ">" upper case from here on    "<" lower case from here on ("<>": neither)
//   "!" blanks and cuts go to the left of the text (right-to-left mode)
//   "\" the next character is a literal
//   ":" and "/" the time and date separator; any other character a literal.
// A ";" among the last four characters of the mask opens its field part:
// "mask;0" keeps the literals out of the value, "mask;1;_" shows unfilled
// positions with "_" instead of a space.
//
// Positions count CP949 bytes from 0, in the mask as in the text: a two-byte
// character (Hangul) takes two positions. The display text of a mask is the
// text the edit shows, positionCount() bytes wide, literals included.
//
// An EditMask is an immutable value; every member is thread-safe.
class EditMask {
 public:
  // The empty mask: no positions.
  EditMask() = default;
  explicit EditMask(QStringView mask);

  // The mask as given.
  const QString& text() const { return m_text; }
  bool isEmpty() const { return m_text.isEmpty(); }
  // The number of text positions: literals and input positions, not
  // directives nor the field part ("9999.99.99": 10).
  int positionCount() const { return int(m_slots.size()); }
  // True unless the field part says the value leaves the literals out.
  bool keepsLiterals() const { return m_keepsLiterals; }
  // The character shown in unfilled positions; a space unless the field
  // part names another.
  QChar blank() const { return m_blank; }
  bool isRightToLeft() const { return m_rightToLeft; }

  // True for the masks of dates and months: four digits, a literal, two
  // digits (and again a literal and two digits), literals kept in the value
  // ("9999.99.99", "####.##.##", "!9999.99.99;1; ", "9999.99").
  bool isDate() const;

  // True when position holds a literal; false outside the positions.
  bool isLiteral(int position) const;
  // The character shown at a literal position (for ":" and "/" the
  // separator); for a two-byte literal, at both of its positions.
  QChar literalAt(int position) const;
  // The first literal position after position, or -1.
  int nextLiteral(int position) const;

  // The character ch typed at position, as it is stored: case-converted as
  // the directives say, or the literal itself at a literal position.
  // nullopt when the position refuses it, outside the positions, and for a
  // control character or one that CP949 cannot hold. A two-byte character
  // needs two input positions of the same letter ("LL", "Cc"); whether it
  // would split a character already in the text is the caller's test.
  std::optional<QChar> accept(int position, QChar ch) const;

  // A raw value (without literals) laid into the mask: literals inserted in
  // their places, blank in the input positions the value does not reach (at
  // the start in right-to-left mode). A value longer than the input
  // positions loses its end (its start in right-to-left mode); a two-byte
  // character that a literal would split goes past the literal. The result
  // is always positionCount() bytes wide.
  QString format(QStringView raw, QChar blank) const;
  // The display text without its literals and without the blanks at its
  // end (at its start in right-to-left mode); blanks left inside become
  // spaces.
  QString strip(QStringView display) const;
  // The value the edit gives its screens: strip(), laid again into the mask
  // with spaces when the mask keeps literals ("2024.1 .05" reads
  // "2024.1 .05", an empty date "    .  .  ").
  QString read(QStringView display) const;
  // The display text for a value a screen writes. With literals kept, the
  // value is split at the mask's literals in order (a literal missing from
  // the value ends its field at the end of the value) and each field is
  // padded with blanks or cut to the width of its part of the mask, never
  // splitting a two-byte character: "2024.1.5" in "9999.99.99" gives
  // "2024.1 .5 ", and "20240105" gives "2024.  .  " (what does not fit its
  // field is lost). Without literals kept: format(value, blank()).
  QString fit(QStringView value) const;
  // The first required position of display left unfilled (the blank, or a
  // space except at "C"), or -1 when every one is filled. An empty text
  // counts as filled.
  int firstUnfilled(QStringView display) const;
  // True when the mask can show display: positionCount() bytes wide, each
  // literal in its place, and in every input position a blank, a space or
  // a character that accept() stores there unchanged.
  bool holds(QStringView display) const;

 private:
  enum class Kind { Literal, Optional, Required };
  struct Slot {
    Kind kind;
    QChar ch;                 // the mask character, or the literal shown
    bool secondByte = false;  // the second position of a two-byte literal
    bool upper = false;       // case conversion of single-byte letters
    bool lower = false;
  };

  bool isInput(int position) const;
  // The display character of the literal slot (kTrailByte for a second byte).
  QChar literalCell(const Slot& slot) const;
  QString fitField(QStringView field, int width) const;

  QString m_text;
  QList<Slot> m_slots;
  bool m_keepsLiterals = true;
  bool m_rightToLeft = false;
  QChar m_blank = u' ';
};

// --- Texts by byte position -------------------------------------------------
//
// The editing rules work on texts laid out one QChar per CP949 byte: a
// two-byte character is followed by kTrailByte, which stands for its second
// byte.

inline constexpr char16_t kTrailByte = 0xFFFF;

// True for a character that takes two bytes (and for kTrailByte).
inline bool isTwoByte(QChar ch) { return ch.unicode() >= 0x80; }
// text laid out by byte position.
QString toBytePositions(QStringView text);
// The text of a byte-position layout (kTrailByte dropped).
QString fromBytePositions(QStringView positions);
// The byte position of the character at index in text.
int bytePosition(QStringView text, int index);
// The index in text of the character at byte position (of the character
// whose second byte it is); text.size() at and past the end.
int charIndex(QStringView text, int position);
