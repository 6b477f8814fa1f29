/*
 * Compiles an edit mask once into a list of slots, one per CP949 byte, and answers the other
 * questions from that list. A value reaches the screen through fit() or format() and comes back
 * through strip() or read(). These methods widen the text with toBytePositions(), so that a cell
 * index equals a slot index, and narrow it again with fromBytePositions() before returning.
 * accept() holds the rule for a single typed character, and holds() applies it to a whole display
 * text. After construction nothing changes the slots.
 */
#include "foundation/edit/edit_mask.h"

#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

#include <algorithm>

namespace {

// The system's separators that ":" and "/" stand for in a mask.
constexpr char16_t kTimeSeparator = u':';
constexpr char16_t kDateSeparator = u'/';

enum class MaskChar { Literal, FieldSeparator, Field, Directive, Optional, LocaleLiteral, Required };

// One byte of the mask: a two-byte character gives two, both marked.
struct MaskByte {
  // Both entries of a two-byte character carry the same ch; only secondByte tells them apart.
  QChar ch;
  bool twoByte;
  bool secondByte;
};

// A negative i gives false, so callers may look one or two bytes back without testing for the
// start. The upper end is not checked.
bool isPlain(const QList<MaskByte>& mask, qsizetype i, char16_t ch) {
  return i >= 0 && !mask[i].twoByte && mask[i].ch == ch;
}

// Classifies a byte by its neighbours as well as itself, so the order of tests matters: an escaped
// character is a literal even when it is ";" in the tail. Looking two bytes back keeps an escaped
// backslash from escaping what follows it: in "\\A" the second backslash is the literal and "A" is
// still an input position.
MaskChar kindOf(const QList<MaskByte>& mask, qsizetype i) {
  const qsizetype n = mask.size();
  if (mask[i].twoByte) return MaskChar::Literal;
  if (isPlain(mask, i - 1, u'\\') && !isPlain(mask, i - 2, u'\\')) return MaskChar::Literal;
  // In "99;1;_" (n = 6) the tail starts at byte 2, so both ";" are separators. An earlier ";"
  // stays a literal, as does one in a mask shorter than four bytes.
  const bool inTail = n >= 4 && i >= n - 4;
  const QChar ch = mask[i].ch;
  if (inTail && ch == u';') return MaskChar::FieldSeparator;
  // Without this the "0" of "99;0" would become a required digit. The recursion ends after a few
  // steps because it needs i inside the tail.
  if (inTail && i > 0 && kindOf(mask, i - 1) == MaskChar::FieldSeparator) return MaskChar::Field;
  switch (ch.unicode()) {
    case u'!': case u'<': case u'>': case u'\\':
      return MaskChar::Directive;
    case u'#': case u'9': case u'a': case u'c': case u'l':
      return MaskChar::Optional;
    case u'/': case u':':
      return MaskChar::LocaleLiteral;
    case u'0': case u'A': case u'C': case u'L':
      return MaskChar::Required;
    default:
      return MaskChar::Literal;
  }
}

bool editMaskIsAsciiDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }
bool isAsciiLetter(QChar ch) { return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'); }

}  // namespace

EditMask::EditMask(QStringView mask) : m_text(mask.toString()) {
  QList<MaskByte> bytes;
  for (QChar ch : mask) {
    bytes.append({ch, isTwoByte(ch), false});
    if (isTwoByte(ch)) bytes.append({ch, true, true});
  }
  const qsizetype n = bytes.size();
  QList<MaskChar> kinds;
  for (qsizetype i = 0; i < n; ++i) kinds.append(kindOf(bytes, i));

  bool upper = false, lower = false;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = bytes[i].ch;
    switch (kinds[i]) {
      case MaskChar::Directive:
        if (ch == u'!') {
          m_rightToLeft = true;
        } else if (ch == u'>') {
          // "<>" switches case conversion off.
          if (!(i > 0 && kinds[i - 1] == MaskChar::Directive && bytes[i - 1].ch == u'<')) upper = true;
          // Also runs for "<>": the "<" has already cleared upper, so both flags end up off.
          lower = false;
        } else if (ch == u'<') {
          lower = true;
          upper = false;
        }
        break;
      case MaskChar::Literal:
        m_slots.append({Kind::Literal, ch, bytes[i].secondByte});
        break;
      case MaskChar::LocaleLiteral:
        m_slots.append({Kind::Literal, ch == u':' ? QChar(kTimeSeparator) : QChar(kDateSeparator)});
        break;
      case MaskChar::Optional:
      case MaskChar::Required:
        // Keeps the mask letter in ch, which accept() reads later to know what the position takes.
        m_slots.append({kinds[i] == MaskChar::Required ? Kind::Required : Kind::Optional, ch, false, upper, lower});
        break;
      case MaskChar::FieldSeparator:
      case MaskChar::Field:
        break;
    }
  }

  const qsizetype separator = kinds.indexOf(MaskChar::FieldSeparator);
  // Only "0" right after the first separator drops the literals; "1", another character or an
  // empty field keeps them.
  if (separator >= 0 && separator + 1 < n && bytes[separator + 1].ch == u'0') m_keepsLiterals = false;
  const auto isSeparator = [&](qsizetype i) { return i >= 0 && kinds[i] == MaskChar::FieldSeparator; };
  // The last byte is the blank only when a second separator stands before it: "99;1;_" and "99;;_"
  // give "_", while in "99;0" the last byte is the literals flag and the blank stays a space.
  if (isSeparator(n - 2) && (isSeparator(n - 3) || isSeparator(n - 4))) m_blank = bytes[n - 1].ch;
}

bool EditMask::isDate() const {
  const int count = positionCount();
  if (!m_keepsLiterals || (count != 7 && count != 10)) return false;
  for (int position = 0; position < count; ++position) {
    // A seven-position mask ends before position 7, so one test serves both lengths.
    const bool separator = position == 4 || position == 7;
    if (separator != isLiteral(position)) return false;
    if (!separator && !QStringView(u"09#").contains(m_slots[position].ch)) return false;
  }
  return true;
}

bool EditMask::isLiteral(int position) const {
  return position >= 0 && position < positionCount() && m_slots[position].kind == Kind::Literal;
}

bool EditMask::isInput(int position) const {
  return position >= 0 && position < positionCount() && m_slots[position].kind != Kind::Literal;
}

QChar EditMask::literalAt(int position) const { return isLiteral(position) ? m_slots[position].ch : QChar(); }

QChar EditMask::literalCell(const Slot& slot) const { return slot.secondByte ? QChar(kTrailByte) : slot.ch; }

int EditMask::nextLiteral(int position) const {
  // Any negative position searches from the first slot.
  for (int p = std::max(position + 1, 0); p < positionCount(); ++p)
    if (isLiteral(p)) return p;
  return -1;
}

std::optional<QChar> EditMask::accept(int position, QChar ch) const {
  if (position < 0 || position >= positionCount()) return std::nullopt;
  if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) return std::nullopt;
  if (isTwoByte(ch) && cp949::firstUnencodable(QStringView(&ch, 1)) >= 0) return std::nullopt;
  const Slot& slot = m_slots[position];
  // The typed character is ignored here; the caller gets the literal whatever was typed.
  if (slot.kind == Kind::Literal) return slot.ch;

  // Folds the optional letters into the required ones, since both take the same characters;
  // whether a position must be filled is firstUnfilled()'s test.
  const QChar kind = slot.ch.toUpper();
  const bool takesLetters = kind == u'L' || kind == u'A' || kind == u'C';
  if (isTwoByte(ch)) {
    // isInput() comes first because it also guards the index at the last position.
    if (takesLetters && isInput(position + 1) && m_slots[position + 1].ch.toUpper() == kind) return ch;
    return std::nullopt;
  }
  bool ok = false;
  switch (kind.unicode()) {
    case u'0': case u'9': ok = editMaskIsAsciiDigit(ch); break;
    case u'#': ok = editMaskIsAsciiDigit(ch) || ch == u' ' || ch == u'+' || ch == u'-'; break;
    case u'L': ok = isAsciiLetter(ch); break;
    case u'A': ok = isAsciiLetter(ch) || editMaskIsAsciiDigit(ch); break;
    case u'C': ok = true; break;
  }
  if (!ok) return std::nullopt;
  if (takesLetters && isAsciiLetter(ch)) {
    if (slot.upper) return ch.toUpper();
    if (slot.lower) return ch.toLower();
  }
  return ch;
}

// Walks slots and value together from the side the text is anchored to. "2024" in "9999.99" gives
// "2024.  "; in "!9999.99" it fills from the right and gives "  20.24".
QString EditMask::format(QStringView raw, QChar blank) const {
  const QString in = toBytePositions(raw);
  const int n = positionCount();
  QString out(n, blank);
  const int step = m_rightToLeft ? -1 : 1;
  int p = m_rightToLeft ? n - 1 : 0;
  int j = m_rightToLeft ? int(in.size()) - 1 : 0;
  for (; p >= 0 && p < n; p += step) {
    if (isLiteral(p)) {
      out[p] = literalCell(m_slots[p]);
    } else if (j >= 0 && j < in.size()) {
      if (!isTwoByte(in[j])) {
        out[p] = in[j];
        j += step;
      } else if (isInput(p + step)) {
        // A two-byte character takes this position and the next one.
        const int first = m_rightToLeft ? p - 1 : p;
        const int firstIn = m_rightToLeft ? j - 1 : j;
        if (firstIn < 0 || firstIn + 1 >= in.size()) break;
        out[first] = in[firstIn];
        out[first + 1] = kTrailByte;
        // The loop adds the other step, which makes two positions in all.
        p += step;
        j += 2 * step;
      }
      // Otherwise a literal follows: the character waits for the next input
      // position.
    }
  }
  return fromBytePositions(out);
}

QString EditMask::strip(QStringView display) const {
  const QString in = toBytePositions(display);
  QString kept;
  for (int p = 0; p < in.size(); ++p)
    if (!isLiteral(p)) kept += in[p];
  if (m_rightToLeft) {
    while (!kept.isEmpty() && kept.front() == m_blank) kept.remove(0, 1);
  } else {
    while (!kept.isEmpty() && kept.back() == m_blank) kept.chop(1);
  }
  // Must follow the trimming: with "_" as blank, "12 _" loses the "_" but keeps the space that was
  // typed.
  kept.replace(m_blank, u' ');
  return fromBytePositions(kept);
}

QString EditMask::read(QStringView display) const {
  const QString raw = strip(display);
  // Lays the value out with spaces rather than the blank, so a "_" shown for unfilled positions
  // does not reach the value.
  return m_keepsLiterals ? format(raw, u' ') : raw;
}

QString EditMask::fitField(QStringView field, int width) const {
  if (!m_rightToLeft) return xPadRight(field, width);
  // Keep the last characters that fit.
  qsizetype from = field.size();
  int used = 0;
  // Counts bytes back from the end, so "105" in a width of 2 keeps "05". A two-byte character that
  // would pass the width is left out whole and xPadLeft() fills the gap.
  while (from > 0 && used + (isTwoByte(field[from - 1]) ? 2 : 1) <= width)
    used += isTwoByte(field[--from]) ? 2 : 1;
  return xPadLeft(field.mid(from), width);
}

QString EditMask::fit(QStringView value) const {
  if (!m_keepsLiterals) return format(value, m_blank);
  QString out;
  qsizetype v = 0;
  int width = 0;
  for (int p = 0; p < positionCount(); ++p) {
    if (!isLiteral(p)) {
      ++width;
      continue;
    }
    // The literal was already added whole at its first byte.
    if (m_slots[p].secondByte) continue;
    const QChar literal = m_slots[p].ch;
    qsizetype end = value.indexOf(literal, v);
    // "1230" in "##:##" has no ":", so the first field takes all four digits, is cut to "12", and
    // the result is "12:  ".
    if (end < 0) end = value.size();
    out += fitField(value.mid(v, end - v), width);
    out += literal;
    v = std::min(end + 1, value.size());
    width = 0;
  }
  out += fitField(value.mid(v), width);

  QString cells = toBytePositions(out);
  // strip() trims only the blank character, so padding spaces have to become blanks; spaces that
  // are literals of the mask stay.
  for (int p = 0; p < cells.size(); ++p)
    if (!isLiteral(p) && cells[p] == u' ') cells[p] = m_blank;
  return fromBytePositions(cells);
}

int EditMask::firstUnfilled(QStringView display) const {
  if (display.isEmpty()) return -1;
  const QString in = toBytePositions(display);
  for (int p = 0; p < positionCount(); ++p) {
    if (m_slots[p].kind != Kind::Required) continue;
    // A text shorter than the mask counts as unfilled from its end on.
    const QChar ch = p < in.size() ? in[p] : m_blank;
    if (ch == m_blank || (ch == u' ' && m_slots[p].ch != u'C')) return p;
  }
  return -1;
}

bool EditMask::holds(QStringView display) const {
  if (cp949::firstUnencodable(display) >= 0) return false;
  const QString in = toBytePositions(display);
  if (in.size() != positionCount()) return false;
  for (int p = 0; p < in.size(); ++p) {
    const QChar ch = in[p];
    if (isLiteral(p)) {
      if (ch != literalCell(m_slots[p])) return false;
    } else if (ch != m_blank && ch != u' ') {
      // A trail byte is refused here because a valid one is skipped along with its first byte
      // below. Comparing with accept() also refuses a letter in the wrong case, such as "a" after
      // ">".
      if (ch == kTrailByte || accept(p, ch) != ch) return false;
      if (isTwoByte(ch)) ++p;  // its second byte
    }
  }
  return true;
}

QString toBytePositions(QStringView text) {
  QString out;
  out.reserve(text.size() * 2);
  for (QChar ch : text) {
    out += ch;
    if (isTwoByte(ch)) out += QChar(kTrailByte);
  }
  return out;
}

QString fromBytePositions(QStringView positions) {
  QString out;
  for (QChar ch : positions)
    if (ch != kTrailByte) out += ch;
  return out;
}

int bytePosition(QStringView text, int index) {
  int position = 0;
  // An index past the end gives the byte width of the whole text.
  for (qsizetype i = 0; i < index && i < text.size(); ++i) position += isTwoByte(text[i]) ? 2 : 1;
  return position;
}

int charIndex(QStringView text, int position) {
  int start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    start += isTwoByte(text[i]) ? 2 : 1;
    // start is now the end of character i, so the first end beyond position marks its owner: in
    // "가1" positions 0 and 1 give 0, and 2 gives 1.
    if (start > position) return int(i);
  }
  return int(text.size());
}
