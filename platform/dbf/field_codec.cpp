/*
 * Converts between the raw bytes of a row's fields and text, numbers, dates, logicals and memo
 * block numbers. Reading is lenient: malformed bytes become a default such as 0, a null date or
 * "?", or no value for a memo pointer. Writing is strict for typed fields and goes through
 * refuse(), while plain text that is too long is cut. encodeText() picks the encoder by field
 * type, and user-entered numbers and dates pass through the same functions that serve typed
 * values.
 */
#include "platform/dbf/field_codec.h"

#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace dbf::codec {
namespace {

constexpr int kMemoWidth = 10;

[[noreturn]] void refuse(const QString& reason) { throw Failure(Failure::Kind::InvalidArgument, reason); }

// NUL counts as padding along with the blank, at both ends; a field of nothing else gives an empty
// view.
QByteArrayView trimmed(QByteArrayView raw) {
  qsizetype begin = 0, end = raw.size();
  while (begin < end && (raw[begin] == ' ' || raw[begin] == '\0')) ++begin;
  while (end > begin && (raw[end - 1] == ' ' || raw[end - 1] == '\0')) --end;
  return raw.sliced(begin, end - begin);
}

bool isBlank(QStringView text) { return text.trimmed().isEmpty(); }

QByteArray blanks(int width) { return QByteArray(width, ' '); }

// The cut may land one byte short of width to keep a character whole, and the blanks then fill the
// gap: three two-byte characters in width 5 become 4 bytes and one blank.
QByteArray padded(QByteArray bytes, int width) {
  bytes.truncate(cp949::cutPoint(bytes, width));
  bytes.append(width - bytes.size(), ' ');
  return bytes;
}

// Gives -1 for any non-digit, blanks included, which readDate() turns into a null date. Callers
// pass at most four digits, so the int cannot overflow.
int digitsValue(QByteArrayView digits) {
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

QByteArray encodeDateText(QStringView text) {
  if (isBlank(text)) return blanks(8);
  const QByteArray bytes = text.trimmed().toLatin1();
  // Validated by the reader itself, so what is stored can be read back: "20240230" has eight
  // digits but is refused, as that day does not exist.
  const QDate date = readDate(bytes);
  if (!date.isValid()) refuse(QStringLiteral("'%1'은(는) YYYYMMDD 형식의 날짜가 아닙니다.").arg(text));
  return bytes;
}

QByteArray encodeLogicalText(QStringView text) {
  const QString value = text.trimmed().toString().toUpper();
  if (value.isEmpty() || value == u"?") return QByteArrayLiteral("?");
  if (value == u"T" || value == u"Y") return QByteArrayLiteral("T");
  if (value == u"F" || value == u"N") return QByteArrayLiteral("F");
  refuse(QStringLiteral("'%1'은(는) 논리값(T, F, Y, N, ?)이 아닙니다.").arg(text));
}

QByteArray encodeNumberText(const FieldDef& field, QStringView text) {
  // Empty input is stored as blanks rather than 0, although readNumber() later gives 0 for both.
  if (isBlank(text)) return blanks(field.width);
  bool ok = false;
  const double value = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok) refuse(QStringLiteral("'%1'은(는) 숫자가 아닙니다.").arg(text));
  return encodeNumber(field, value);
}

}  // namespace

bool isNumeric(char type) { return type == 'N' || type == 'F'; }

QString readText(const FieldDef& field, QByteArrayView raw) {
  if (field.type == 'L') {
    const char c = raw.isEmpty() ? ' ' : raw[0];
    if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return QStringLiteral("T");
    if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return QStringLiteral("F");
    return QStringLiteral("?");
  }
  // The copy is made only when a NUL is present; other fields are decoded straight from the row.
  if (!raw.contains('\0')) return cp949::decode(raw);
  QByteArray copy = raw.toByteArray();
  copy.replace('\0', ' ');
  return cp949::decode(copy);
}

double readNumber(QByteArrayView raw) {
  QByteArrayView text = trimmed(raw);
  if (text.startsWith('+')) text = text.sliced(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be a number: "12A" gives 0 here, whereas leadingNumber() in
  // expression_text.cpp would give 12.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

QDate readDate(QByteArrayView raw) {
  if (raw.size() != 8) return {};
  const int year = digitsValue(raw.sliced(0, 4));
  const int month = digitsValue(raw.sliced(4, 2));
  const int day = digitsValue(raw.sliced(6, 2));
  if (year < 0 || month < 0 || day < 0) return {};
  return QDate(year, month, day);
}

bool readLogical(QByteArrayView raw) {
  return !raw.isEmpty() && (raw[0] == 'T' || raw[0] == 't' || raw[0] == 'Y' || raw[0] == 'y');
}

std::optional<quint32> readMemoBlock(QByteArrayView raw) {
  const QByteArrayView digits = trimmed(raw);
  if (digits.isEmpty()) return 0;
  quint64 block = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    block = block * 10 + quint64(c - '0');
    // Tested after each digit, so the 64-bit value never comes near overflowing: 4294967295 is
    // accepted and 4294967296 is not.
    if (block > 0xFFFFFFFFu) return std::nullopt;
  }
  return quint32(block);
}

QByteArray encodeText(const FieldDef& field, QStringView text) {
  if (isNumeric(field.type)) return encodeNumberText(field, text);
  // A D field of another width cannot hold YYYYMMDD and is written as plain text, without a date
  // check.
  if (field.type == 'D' && field.width == 8) return encodeDateText(text);
  if (field.type == 'L') return padded(encodeLogicalText(text), field.width);
  return padded(cp949::encode(text), field.width);
}

QByteArray encodeNumber(const FieldDef& field, double value) {
  if (!std::isfinite(value)) refuse(QStringLiteral("저장할 수 없는 숫자입니다."));
  // With two decimals -0.004 prints as "-0.00": three zeros equal the length 5 less the sign and
  // the point, so the sign goes. This happens before the width check, so the value still fits a
  // field of width 4.
  QByteArray text = QByteArray::number(value, 'f', field.decimals);
  // A value that rounds to zero keeps no minus sign.
  if (text.startsWith('-') && text.count('0') == text.size() - 1 - text.count('.')) text.remove(0, 1);
  if (text.size() > field.width)
    refuse(QStringLiteral("%1은(는) 폭 %2의 숫자 필드에 들어가지 않습니다.").arg(QString::fromLatin1(text)).arg(field.width));
  return QByteArray(field.width - text.size(), ' ') + text;
}

QByteArray encodeDate(QDate date) {
  // Years outside this range do not fit the four digits of the format, so they are stored as
  // blanks like an invalid date.
  if (!date.isValid() || date.year() < 1 || date.year() > 9999) return blanks(8);
  return date.toString(u"yyyyMMdd").toLatin1();
}

QByteArray encodeLogical(bool value) { return value ? QByteArrayLiteral("T") : QByteArrayLiteral("F"); }

QByteArray encodeMemoBlock(quint32 block) {
  if (block == 0) return blanks(kMemoWidth);
  // The largest quint32, 4294967295, has ten digits and so fills the pointer exactly.
  return QByteArray::number(block).rightJustified(kMemoWidth, ' ');
}

}  // namespace dbf::codec
