#include "platform/text/cp949.h"

#include "platform/failure.h"

#include <QList>

#include <array>
#include <cstdint>
#include <memory>

namespace cp949 {
namespace {

constexpr unsigned kLeadFirst = 0x81, kLeadLast = 0xFE;
constexpr unsigned kTrailFirst = 0x41, kTrailLast = 0xFE;
constexpr unsigned kTrailCount = kTrailLast - kTrailFirst + 1;

// Two-byte pairs to UTF-16 code units; 0 where CP949 defines nothing.
const std::uint16_t kDecode[][kTrailCount] = {
#include "platform/text/cp949_table.inc"
};
static_assert(std::size(kDecode) == kLeadLast - kLeadFirst + 1);

constexpr char16_t kReplacement = 0xFFFD;

std::uint16_t decodePair(unsigned char lead, unsigned char trail) {
  if (trail < kTrailFirst || trail > kTrailLast) return 0;
  return kDecode[lead - kLeadFirst][trail - kTrailFirst];
}

// Whether the byte after a lead byte that it does not complete is read again
// on its own: an ASCII byte (a CR, a digit) is text of its own, and 0xFF
// belongs to no character. Any other byte goes with the lead byte.
constexpr bool isReadAgain(unsigned char next) { return next < 0x80 || next == 0xFF; }

// The width in CP949 bytes of the character whose first UTF-16 unit is first.
constexpr qsizetype widthOf(char16_t first) { return first < 0x80 ? 1 : 2; }

// The reverse table, built once on first use: UTF-16 code unit to the
// two-byte code (lead << 8 | trail), 0 where CP949 has no such character.
const std::array<std::uint16_t, 0x10000>& encodeTable() {
  static const auto table = [] {
    auto t = std::make_unique<std::array<std::uint16_t, 0x10000>>();
    t->fill(0);
    for (unsigned lead = kLeadFirst; lead <= kLeadLast; ++lead)
      for (unsigned trail = kTrailFirst; trail <= kTrailLast; ++trail)
        if (std::uint16_t ch = kDecode[lead - kLeadFirst][trail - kTrailFirst])
          (*t)[ch] = static_cast<std::uint16_t>(lead << 8 | trail);
    return t;
  }();
  return *table;
}

// The code of one UTF-16 unit: the byte itself for ASCII, the pair for a
// two-byte character, 0 when CP949 cannot hold it (a NUL is ASCII and
// handled before the table is asked).
std::uint16_t codeOf(char16_t ch) {
  if (ch < 0x80) return ch;
  return encodeTable()[ch];
}

}  // namespace

qsizetype firstUnencodable(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i].unicode();
    if (ch >= 0x80 && codeOf(ch) == 0) return i;
  }
  return -1;
}

QByteArray encode(QStringView text) {
  // Written through a pointer into room for the widest result: encoding
  // fills every field of every row a table writes.
  QByteArray out(text.size() * 2, Qt::Uninitialized);
  char* next = out.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i].unicode();
    if (ch < 0x80) {
      *next++ = static_cast<char>(ch);
      continue;
    }
    const std::uint16_t code = codeOf(ch);
    if (code == 0) {
      const char32_t point = text.mid(i).toUcs4().value(0);
      throw Failure(Failure::Kind::InvalidArgument,
                    QStringLiteral("'%1' (U+%2) 문자는 CP949로 저장할 수 없습니다.")
                        .arg(QString::fromUcs4(&point, 1),
                             QString::number(point, 16).toUpper().rightJustified(4, u'0')));
    }
    *next++ = static_cast<char>(code >> 8);
    *next++ = static_cast<char>(code & 0xFF);
  }
  out.truncate(next - out.constData());
  return out;
}

QString decode(QByteArrayView bytes) {
  // Written through a pointer into room for the longest result (one unit a
  // byte), as encode() does: every field a grid or an export shows passes.
  const qsizetype n = bytes.size();
  if (n == 0) return {};
  QString out(n, Qt::Uninitialized);
  char16_t* next = reinterpret_cast<char16_t*>(out.data());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      *next++ = char16_t(b);
    } else if (isLeadByte(b) && i + 1 < n) {
      const std::uint16_t ch = decodePair(b, p[i + 1]);
      if (ch || !isReadAgain(p[i + 1])) ++i;
      *next++ = ch ? char16_t(ch) : kReplacement;
    } else {
      *next++ = kReplacement;
    }
  }
  out.truncate(next - reinterpret_cast<const char16_t*>(out.constData()));
  return out;
}

QString decodeReplacing(QByteArrayView bytes, bool* replaced) {
  QString text = decode(bytes);
  for (QChar& ch : text) {
    if (ch.unicode() < 0x80 || codeOf(ch.unicode()) != 0) continue;
    ch = u'?';
    if (replaced) *replaced = true;
  }
  return text;
}

qsizetype unitsAt(QStringView text, qsizetype at) {
  return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
}

QString markUnencodable(QString text) {
  for (qsizetype at; (at = firstUnencodable(text)) >= 0;) text.replace(at, unitsAt(text, at), u'?');
  return text;
}

qsizetype byteWidth(QStringView text) {
  qsizetype width = 0;
  for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i)) width += widthOf(text[i].unicode());
  return width;
}

qsizetype cutPoint(QByteArrayView bytes, qsizetype width) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype limit = std::min(width, bytes.size());
  qsizetype i = 0;
  while (i < limit) {
    const qsizetype step = isLeadByte(p[i]) ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

QString cutToWidth(QStringView text, qsizetype width) {
  qsizetype used = 0, i = 0;
  for (; i < text.size(); i += unitsAt(text, i)) {
    const qsizetype w = widthOf(text[i].unicode());
    if (used + w > width) break;
    used += w;
  }
  return text.left(i).toString();
}

}  // namespace cp949
