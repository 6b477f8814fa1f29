/*
 * Translates between the raw header bytes of a DBF table and a list of field definitions, and
 * checks both directions. For reading, announcedHeaderLength() takes the first 32 bytes and tells
 * how many parse() needs; parse() then computes where each field lies in a row. For a new table,
 * checkedFieldList() must come first, since build() writes what it is given without checking.
 * Damaged bytes throw Corruption, while a caller's bad field throws InvalidArgument. Nothing here
 * touches a file: the functions work on bytes in memory.
 */
#include "platform/dbf/dbf_header.h"

#include "platform/failure.h"

#include <QSet>

namespace dbf::header {
namespace {

constexpr int kNameBytes = 11;  // the name, NUL-padded
constexpr int kTypeOffset = 11;
constexpr int kWidthOffset = 16;
constexpr int kDecimalsOffset = 17;
// The record length is stored in two bytes, so 65535 is the largest that fits.
constexpr int kMaxRecordLength = 0xFFFF;

// Goes from the highest byte down: 0x41 0x01 gives 0x01 << 8 | 0x41 = 321. The quint8 cast keeps
// bytes from 0x80 up from being sign-extended into the higher bits.
quint32 readLe(const char* p, int bytes) {
  quint32 value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | quint8(p[i]);
  return value;
}

// Bits beyond the given number of bytes are dropped silently, so callers keep the value in range.
void writeLe(char* p, quint32 value, int bytes) {
  for (int i = 0; i < bytes; ++i, value >>= 8) p[i] = char(value & 0xFF);
}

// dBASE III and IV (0x03, 0x83, 0x8B ...), dBASE V, FoxBASE and the
// later xBase writers (0x30 .. 0x32, 0xF5) all use 32-byte descriptors.
bool knownVersion(quint8 version) {
  // The low three bits carry the level: 0x83 and 0x8B give 3, 0xF5 gives 5. 0x30 to 0x32 give 0 to
  // 2 and so need the range test of their own.
  const int level = version & 0x07;
  return level == 3 || level == 5 || version == 0x02 || (version >= 0x30 && version <= 0x32);
}

[[noreturn]] void corrupt(const QString& text) { throw Failure(Failure::Kind::Corruption, text); }

[[noreturn]] void badField(const FieldDef& field, const QString& reason) {
  throw Failure(Failure::Kind::InvalidArgument,
                QStringLiteral("필드 '%1': %2").arg(field.name, reason));
}

bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// ASCII only, so each character is one byte in the descriptor, and ten at most, so the 11-byte
// name slot keeps at least one NUL.
bool isValidName(const QString& name) {
  if (name.isEmpty() || name.size() > kMaxNameLength || !isAsciiLetter(name[0])) return false;
  for (QChar c : name)
    if (!isAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_') return false;
  return true;
}

// The width a type always has, or 0 for the types whose width is chosen.
int fixedWidth(char type) {
  switch (type) {
    case 'D': return 8;
    case 'L': return 1;
    case 'M': return 10;
    default: return 0;
  }
}

// Works on its own copy and returns it normalised, so callers must use the result to get the
// upper-case type and the filled-in width.
FieldDef checkedField(FieldDef field) {
  if (!isValidName(field.name))
    badField(field, QStringLiteral("필드 이름은 영문자로 시작하는 10자 이내의 영문자, 숫자, '_'여야 합니다."));
  if (field.type >= 'a' && field.type <= 'z') field.type = char(field.type - 'a' + 'A');
  if (field.decimals != 0 && field.type != 'N')
    badField(field, QStringLiteral("소수 자릿수는 숫자 필드에만 줄 수 있습니다."));
  switch (field.type) {
    case 'C':
      if (field.width < 1 || field.width > 254) badField(field, QStringLiteral("문자 필드의 폭은 1에서 254까지입니다."));
      break;
    case 'N':
      if (field.width < 1 || field.width > 20) badField(field, QStringLiteral("숫자 필드의 폭은 1에서 20까지입니다."));
      // A number with decimals needs a place for the point and one for a digit before it: width 5
      // allows 3 decimals, as in 9.999. The test for decimals above 0 lets widths 1 and 2 through
      // for whole numbers.
      if (field.decimals < 0 || field.decimals > 15 || (field.decimals > 0 && field.decimals > field.width - 2))
        badField(field, QStringLiteral("소수 자릿수가 필드 폭에 맞지 않습니다."));
      break;
    case 'D':
    case 'L':
    case 'M':
      // A width of 0 means "fill it in": D with 0 becomes 8, while D with 7 is refused.
      if (field.width == 0) field.width = fixedWidth(field.type);
      if (field.width != fixedWidth(field.type))
        badField(field, QStringLiteral("%1 필드의 폭은 %2입니다.").arg(QChar(field.type)).arg(fixedWidth(field.type)));
      break;
    default:
      badField(field, QStringLiteral("알 수 없는 필드 형식 '%1'입니다.").arg(QChar::fromLatin1(field.type)));
  }
  return field;
}

// The name ends at the first NUL or after 11 bytes, so an unterminated name cannot run into the
// type byte. Width and decimals are read unsigned; a width of 254 would otherwise come out
// negative where char is signed.
FieldDef parseDescriptor(const char* d) {
  int nameLength = 0;
  while (nameLength < kNameBytes && d[nameLength] != '\0') ++nameLength;
  FieldDef field;
  field.name = QString::fromLatin1(d, nameLength).trimmed();
  field.type = d[kTypeOffset];
  field.width = quint8(d[kWidthOffset]);
  field.decimals = quint8(d[kDecimalsOffset]);
  return field;
}

}  // namespace

int announcedHeaderLength(QByteArrayView first, const QString& tableName) {
  if (first.size() < kHeaderSize) corrupt(QStringLiteral("%1 표의 머리부가 잘려 있습니다.").arg(tableName));
  const int headerLength = int(readLe(first.data() + 8, 2));
  const int recordLength = int(readLe(first.data() + 10, 2));
  // The smallest header accepted is 64 bytes, one descriptor without a terminator, and the
  // smallest row is the deleted flag plus one byte.
  if (!knownVersion(quint8(first[0])) || headerLength < kHeaderSize + kDescriptorSize || recordLength < 2)
    corrupt(QStringLiteral("%1 파일은 DBF 표가 아닙니다.").arg(tableName));
  return headerLength;
}

Layout parse(QByteArrayView bytes, const QString& tableName) {
  Layout layout;
  layout.headerLength = announcedHeaderLength(bytes, tableName);
  // Checked before the loop, which relies on headerLength bytes being there.
  if (bytes.size() < layout.headerLength) corrupt(QStringLiteral("%1 표의 머리부가 잘려 있습니다.").arg(tableName));
  layout.version = quint8(bytes[0]);
  layout.recordCount = readCount(bytes.data() + kCountOffset);
  layout.recordLength = int(readLe(bytes.data() + 10, 2));

  // Starts at 1 because the deleted flag takes byte 0. Fields of width 10 and 5 get offsets 1 and
  // 11, and offset ends at 16, the record length expected below.
  int offset = 1;
  qsizetype pos = kHeaderSize;
  for (; pos + kDescriptorSize <= layout.headerLength && bytes[pos] != kTerminator; pos += kDescriptorSize) {
    const FieldDef field = parseDescriptor(bytes.data() + pos);
    // Any printable type letter passes, so tables with types unknown here still open. A width of 0
    // is damage, as two fields would then share an offset.
    if (field.name.isEmpty() || field.type < 0x21 || field.type > 0x7E || field.width == 0)
      corrupt(QStringLiteral("%1 표의 %2번째 필드 정의가 손상되었습니다.").arg(tableName).arg(layout.fields.size() + 1));
    layout.fields.append(field);
    layout.offsets.append(offset);
    offset += field.width;
  }
  // Some writers leave out the terminator when the descriptors fill the
  // header exactly; anything else left over is damage.
  const bool ended = pos == layout.headerLength || bytes[pos] == kTerminator;
  // With two descriptors, a header of 97 bytes ends at the terminator in byte 96, and one of 96
  // bytes ends exactly after the second descriptor; both pass.
  if (layout.fields.isEmpty() || !ended)
    corrupt(QStringLiteral("%1 파일은 DBF 표가 아닙니다.").arg(tableName));
  // A mismatch would make every row after the first be read from the wrong place.
  if (offset != layout.recordLength)
    corrupt(QStringLiteral("%1 표의 레코드 길이(%2)가 필드 정의(%3)와 맞지 않습니다.")
                .arg(tableName).arg(layout.recordLength).arg(offset));
  return layout;
}

QList<FieldDef> checkedFieldList(const QList<FieldDef>& fields) {
  if (fields.isEmpty())
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("필드가 하나도 없는 표는 만들 수 없습니다."));
  if (fields.size() > kMaxFields)
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("필드는 %1개까지 만들 수 있습니다.").arg(kMaxFields));
  QList<FieldDef> checked;
  QSet<QString> names;
  int recordLength = 1;
  for (const FieldDef& field : fields) {
    checked.append(checkedField(field));
    // Compared in upper case, so "Name" and "NAME" clash, though the list keeps the spelling
    // given. checkedField() ran first, so a malformed name is reported before a duplicate.
    const QString key = field.name.toUpper();
    if (names.contains(key)) badField(field, QStringLiteral("같은 이름의 필드가 이미 있습니다."));
    names.insert(key);
    recordLength += checked.last().width;
  }
  if (recordLength > kMaxRecordLength)
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("필드 폭의 합이 너무 큽니다."));
  return checked;
}

QByteArray build(const QList<FieldDef>& fields, QDate today) {
  const int headerLength = kHeaderSize + kDescriptorSize * int(fields.size()) + 1;
  // Zero-filling supplies the NUL padding of the names and a record count of 0. Two fields give 32
  // + 64 + 1 = 97 bytes.
  QByteArray bytes(headerLength, '\0');
  char* p = bytes.data();
  bool hasMemo = false;
  int recordLength = 1;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    const FieldDef& field = fields[i];
    char* d = p + kHeaderSize + kDescriptorSize * i;
    const QByteArray name = field.name.toLatin1();
    std::copy(name.begin(), name.end(), d);
    d[kTypeOffset] = field.type;
    d[kWidthOffset] = char(field.width);
    d[kDecimalsOffset] = char(field.decimals);
    hasMemo = hasMemo || field.type == 'M';
    recordLength += field.width;
  }
  p[0] = char(hasMemo ? 0x83 : 0x03);
  p[kCodePageOffset] = char(kKoreanWindowsCodePage);
  const QByteArray date = dateBytes(today);
  std::copy(date.begin(), date.end(), p + kDateOffset);
  writeLe(p + 8, quint32(headerLength), 2);
  writeLe(p + 10, quint32(recordLength), 2);
  p[headerLength - 1] = kTerminator;
  return bytes;
}

QByteArray widenedHeader(QByteArrayView head, const Layout& layout, int index, int width) {
  FieldDef field = layout.fields.value(index);
  if (field.type != 'C' && field.type != 'N') badField(field, QStringLiteral("문자와 숫자 필드만 넓힐 수 있습니다."));
  if (width <= field.width) badField(field, QStringLiteral("필드는 지금보다 넓게만 바꿀 수 있습니다."));
  // Only the difference is added: a 16-byte record whose field goes from 10 to 15 becomes 21. The
  // rows are not touched here and must be rewritten to the new length to match.
  const int recordLength = layout.recordLength + width - field.width;
  field.width = width;
  // Called only for its exceptions. It applies all the rules for new fields, which parse() does
  // not, so a field with an unusual name is refused here even though its table opens.
  checkedField(field);
  if (recordLength > kMaxRecordLength)
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("필드 폭의 합이 너무 큽니다."));
  QByteArray bytes = head.toByteArray();
  // For index 1 this is byte 32 + 32 + 16 = 80.
  bytes[kHeaderSize + kDescriptorSize * index + kWidthOffset] = char(width);
  writeLe(bytes.data() + 10, quint32(recordLength), 2);
  return bytes;
}

QByteArray dateBytes(QDate day) {
  // 5 March 2024 becomes the bytes 124, 3, 5.
  const char bytes[] = {char(day.year() - 1900), char(day.month()), char(day.day())};
  return QByteArray(bytes, sizeof bytes);
}

// 300 is stored as 2C 01 00 00; count must be below 2^32 to fit the four bytes.
QByteArray countBytes(qint64 count) {
  QByteArray bytes(4, '\0');
  writeLe(bytes.data(), quint32(count), 4);
  return bytes;
}

qint64 readCount(const char* fourBytes) { return readLe(fourBytes, 4); }

}  // namespace dbf::header
