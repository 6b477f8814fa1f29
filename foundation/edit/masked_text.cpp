/*
 * Edits the display of a masked field as a row of cells, one per byte position: a two-byte
 * character fills its own cell and the next one holds a trail marker, so mask positions and cell
 * indexes agree. The constructor spreads the display into cells and display() folds them back.
 * Caret moves and edits share these cells and one anchor and active pair, and placeCaret() turns a
 * position into a selected character. type() and paste() change a copy and assign it back only
 * when everything fits, while erase() and backspace() blank cells in place.
 */
#include "foundation/edit/masked_text.h"

#include <algorithm>

MaskedText::MaskedText(const EditMask& mask, QStringView display)
    : m_mask(mask), m_cells(toBytePositions(display)) {
  if (m_cells.size() < count()) m_cells += QString(count() - m_cells.size(), mask.blank());
}

QString MaskedText::display() const { return fromBytePositions(m_cells); }

QString MaskedText::selectedText() const {
  return fromBytePositions(QStringView(m_cells).mid(selectionStart(), selectionEnd() - selectionStart()));
}

void MaskedText::setSelection(int anchor, int active) {
  const auto align = [this](int p) {
    p = std::clamp(p, 0, int(m_cells.size()));
    return isTrail(p) ? p - 1 : p;
  };
  m_anchor = align(anchor);
  m_active = align(active);
}

bool MaskedText::isTrail(int position) const {
  return position > 0 && position < m_cells.size() && m_cells[position] == kTrailByte;
}

bool MaskedText::isLead(int position) const {
  return position >= 0 && position < m_cells.size() && isTwoByte(m_cells[position]) && !isTrail(position);
}

int MaskedText::widthAt(int position) const { return isLead(position) && isTrail(position + 1) ? 2 : 1; }

bool MaskedText::selectsAtMostOneCharacter() const {
  return selectionEnd() - selectionStart() <= widthAt(selectionStart());
}

// --- Caret -------------------------------------------------------------------

int MaskedText::nextEditPosition(int position) const {
  while (position < count() && m_mask.isLiteral(position)) ++position;
  return position;
}

int MaskedText::previousEditPosition(int position) const {
  while (position >= 0 && m_mask.isLiteral(position)) --position;
  // With only a literal at 0 before it, Left from 1 searches from 0, falls to -1 and lands on 1
  // again.
  return position < 0 ? nextEditPosition(0) : position;
}

void MaskedText::placeCaret(int position) {
  if (isTrail(position)) --position;
  position = std::max(position, 0);
  if (position >= count()) {
    m_anchor = m_active = count();
    return;
  }
  m_anchor = position;
  m_active = position + widthAt(position);
}

void MaskedText::correctCaret() {
  if (m_anchor == m_active) placeCaret(nextEditPosition(m_active));
}

void MaskedText::moveLeft(bool extend) {
  if (!extend) {
    const int caret = selectsAtMostOneCharacter() ? selectionStart() : m_active;
    placeCaret(previousEditPosition(caret - 1));
    return;
  }
  // Keeps the caret's own character selected: with one-byte characters, [5, 6) becomes anchor 6
  // and active 5, and the step below makes it [4, 6).
  if (selectsAtMostOneCharacter()) {
    const int start = selectionStart();
    m_anchor = selectionEnd();
    m_active = start;
  }
  if (m_active > 0) m_active -= isTrail(m_active - 1) ? 2 : 1;
}

void MaskedText::moveRight(bool extend) {
  if (!extend) {
    const int caret = selectsAtMostOneCharacter() ? selectionStart() : m_active;
    placeCaret(caret >= count() ? count() : nextEditPosition(caret + widthAt(caret)));
    return;
  }
  if (selectsAtMostOneCharacter()) {
    const int end = selectionEnd();
    m_anchor = selectionStart();
    m_active = end;
  }
  if (m_active < count()) m_active += widthAt(m_active);
}

void MaskedText::moveHome(bool extend) {
  if (!extend) {
    placeCaret(nextEditPosition(0));
    return;
  }
  m_anchor = selectionEnd();
  m_active = 0;
}

void MaskedText::moveEnd(bool extend) {
  if (!extend) {
    placeCaret(count());
    return;
  }
  m_anchor = selectionStart();
  m_active = count();
}

// --- Edits -------------------------------------------------------------------

bool MaskedText::splitsAt(int position) const { return isTrail(position) || isLead(position + 1); }

void MaskedText::blank(int from, int to) {
  for (int p = std::max(from, 0); p < std::min(to, count()); ++p)
    if (!m_mask.isLiteral(p)) m_cells[p] = m_mask.blank();
}

void MaskedText::write(int position, QChar ch) {
  const auto clearAt = [this](int p) {
    if (isTrail(p)) blank(p - 1, p + 1);
    else if (isLead(p)) blank(p, p + widthAt(p));
  };
  // Clear before storing: a pair is recognized only while both its cells are intact, and a
  // leftover half would be a trail marker without its character.
  clearAt(position);
  if (isTwoByte(ch)) clearAt(position + 1);
  m_cells[position] = ch;
  if (isTwoByte(ch)) m_cells[position + 1] = kTrailByte;
}

MaskedText::Typed MaskedText::typeOne(QChar ch) {
  if (!selectsAtMostOneCharacter()) {
    blank(selectionStart(), selectionEnd());
    placeCaret(nextEditPosition(selectionStart()));
  }
  const int position = nextEditPosition(selectionStart());
  std::optional<QChar> stored = m_mask.accept(position, ch);
  // A two-byte character also needs the cell after position, so it must not cut one that starts
  // there; the literal test below still follows.
  if (stored && isTwoByte(*stored) && splitsAt(position)) stored.reset();
  if (stored) {
    write(position, *stored);
    placeCaret(nextEditPosition(position + (isTwoByte(*stored) ? 2 : 1)));
    return Typed::Stored;
  }
  // When "." is refused at 2 of "9999.99.99", the next literal is found at 4, so the caret goes to
  // 5 and cells 2 and 3 keep their content.
  const int literal = m_mask.nextLiteral(position);
  if (position < count() && literal >= 0 && m_mask.literalAt(literal) == ch) {
    placeCaret(nextEditPosition(literal + 1));
    return Typed::SkippedLiteral;
  }
  return Typed::Refused;
}

bool MaskedText::type(QStringView text) {
  MaskedText edited = *this;
  for (QChar ch : text)
    if (edited.typeOne(ch) == Typed::Refused) return false;
  *this = edited;
  return true;
}

bool MaskedText::paste(QStringView text) {
  if (text.endsWith(u"\r\n")) text.chop(2);
  else if (text.endsWith(u'\n') || text.endsWith(u'\r')) text.chop(1);
  if (text.isEmpty()) return true;

  MaskedText edited = *this;
  // Blanked first so that splitsAt() below does not trip over characters the paste replaces.
  edited.blank(selectionStart(), selectionEnd());
  int p = selectionStart();
  for (qsizetype i = 0; i < text.size();) {
    if (p >= count()) return false;
    const QChar ch = text[i];
    // In "9999.99.99", "20240131" and "2024.01.31" give the same text: at position 4 the first
    // keeps its "0" for position 5, the second uses up its ".".
    if (m_mask.isLiteral(p)) {
      // The second byte of a two-byte literal was matched with its first.
      if (!edited.isTrail(p) && ch == m_mask.literalAt(p)) ++i;
      ++p;
      continue;
    }
    std::optional<QChar> stored = m_mask.accept(p, ch);
    if (!stored && (ch == u' ' || ch == m_mask.blank())) stored = m_mask.blank();
    if (!stored || (isTwoByte(*stored) && edited.splitsAt(p))) return false;
    edited.write(p, *stored);
    p += isTwoByte(*stored) ? 2 : 1;
    ++i;
  }
  edited.placeCaret(edited.nextEditPosition(p));
  *this = edited;
  return true;
}

void MaskedText::erase() {
  if (m_anchor == m_active) return;
  // Measured before blank(): a blanked two-byte character is one cell wide, so its two-cell
  // selection would then count as several characters.
  const bool single = selectsAtMostOneCharacter();
  const int start = selectionStart();
  blank(start, selectionEnd());
  placeCaret(single ? start : nextEditPosition(start));
}

void MaskedText::backspace() {
  if (selectsAtMostOneCharacter()) {
    // From 5 in "9999.99.99" the search skips the literal at 4 and stops at 3; from the end, 10,
    // it stops at 9.
    int p = selectionStart() - 1;
    while (p >= 0 && m_mask.isLiteral(p)) --p;
    if (p < 0) return;
    // If p is a trail cell, placeCaret() selects both bytes, so erase() removes the whole
    // character.
    placeCaret(p);
  }
  erase();
}
