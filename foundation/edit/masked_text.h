#pragma once

#include "foundation/edit/edit_mask.h"

#include <QString>

#include <algorithm>

// The text of a masked edit while the user edits it: the display text, the
// selection, and what each key, paste or composed text does to them.
//
// Positions are CP949 byte positions (edit_mask.h). The caret stands on one
// input position with its character selected (both bytes of a two-byte
// character), so typing overwrites; it never rests on a literal. At
// positionCount() the selection is empty. The selection runs from the
// anchor to the active end, where the edit shows its cursor.
//
// Every edit either applies whole or is refused and changes nothing: a text
// the mask cannot hold is never cut or half stored.
//
// A MaskedText is a value; not thread-safe (one per edit).
class MaskedText {
 public:
  // display as the edit shows it, made positionCount() bytes wide with
  // blanks when it is narrower; the selection starts empty at 0.
  MaskedText(const EditMask& mask, QStringView display);

  QString display() const;
  int anchor() const { return m_anchor; }
  int active() const { return m_active; }
  int selectionStart() const { return std::min(m_anchor, m_active); }
  int selectionEnd() const { return std::max(m_anchor, m_active); }
  QString selectedText() const;
  // Sets the selection; each end is moved back to the start of the
  // character it falls in and kept within the text.
  void setSelection(int anchor, int active);

  // --- Caret ---------------------------------------------------------------

  // The first position at or after position that is not a literal
  // (positionCount() when there is none).
  int nextEditPosition(int position) const;
  // The last position at or before position that is not a literal; when
  // there is none, nextEditPosition(0).
  int previousEditPosition(int position) const;
  // Puts the caret on position (on the first byte of a two-byte character;
  // below 0 taken as 0), selecting its character.
  void placeCaret(int position);
  // With an empty selection, places the caret on the next edit position.
  void correctCaret();
  // Left, Right, Home and End; extend (Shift) moves the active end only.
  // Home goes to the first edit position, End to positionCount().
  void moveLeft(bool extend);
  void moveRight(bool extend);
  void moveHome(bool extend);
  void moveEnd(bool extend);

  // --- Edits ---------------------------------------------------------------

  // Types each character of text, as typed keys or a text composed by the
  // input method: a selection of more than one character is blanked first;
  // the character must fit the position under the caret (and not split a
  // two-byte character beside it) and the caret moves to the next edit
  // position after it; a character that does not fit but is the next
  // literal of the mask moves the caret past that literal. False, and
  // nothing changed, when any character fits neither way.
  bool type(QStringView text);
  // Pastes text at the selection: the selection is blanked, then the text
  // fills the positions from its start, each character checked for the
  // position it lands on; a literal of the mask is passed over (and taken
  // from the text when the text has it there); a space or the blank leaves
  // its position unfilled. One line break at the end of text is ignored.
  // False, and nothing changed, when a character does not fit its position
  // or the text runs past the last position. The caret goes to the edit
  // position after the pasted text.
  bool paste(QStringView text);
  // Delete: blanks the input positions of the selection (literals stay,
  // nothing shifts). The caret stays on a single deleted character, or
  // goes to the first edit position of a wider selection.
  void erase();
  // Backspace: with at most one character selected, first moves back to the
  // previous edit position (nothing at the first one), then erases.
  void backspace();

 private:
  enum class Typed { Stored, SkippedLiteral, Refused };
  Typed typeOne(QChar ch);
  int count() const { return m_mask.positionCount(); }
  bool isTrail(int position) const;
  bool isLead(int position) const;
  // 2 on the first byte of a two-byte character, else 1.
  int widthAt(int position) const;
  bool selectsAtMostOneCharacter() const;
  // True when a two-byte character stored at position would split one
  // already in the text.
  bool splitsAt(int position) const;
  // Blanks the input positions in [from, to).
  void blank(int from, int to);
  // Stores ch at position; a two-byte character it overwrites half of is
  // blanked whole.
  void write(int position, QChar ch);

  EditMask m_mask;
  QString m_cells;  // the display text by byte position
  int m_anchor = 0;
  int m_active = 0;
};
