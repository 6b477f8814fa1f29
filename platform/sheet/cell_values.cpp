/*
 * Converts cell text to and from the escaped form kept in a sheet's XML, and decides which texts
 * may become number cells. Characters XML would lose or change are written as "_xHHHH_", and text
 * that already looks like such an escape is protected, so decodedCellText gives back what
 * storedCellText was given, apart from control characters that are dropped. plainNumber accepts a
 * text only if its amount survives the trip through a double.
 */
#include "platform/sheet/cell_values.h"

#include "platform/sheet/cell_kind.h"

#include <algorithm>

namespace sheet::detail {
namespace {

// A double keeps any decimal number of up to 15 significant digits; beyond that, digits may
// change.
constexpr int kExactDigits = 15;

bool isHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Whether text holds an escape "_xHHHH_" at position at.
bool escapeAt(QStringView text, qsizetype at) {
  // An escape is seven characters long; the length test comes first so that the indexes up to at +
  // 6 are valid.
  if (at + 7 > text.size() || text[at] != u'_' || (text[at + 1] != u'x' && text[at + 1] != u'X') ||
      text[at + 6] != u'_')
    return false;
  for (qsizetype i = at + 2; i < at + 6; ++i)
    if (!isHexDigit(text[i])) return false;
  return true;
}

// XML 1.0 cannot hold the other control characters. CR is left out here too, since storedCellText
// writes it as an escape.
bool storable(QChar c) { return c.unicode() >= 0x20 || c == u'\t' || c == u'\n'; }

// The digits of whole, a run of digits possibly grouped by "," in threes;
// empty when it is neither.
QString wholeDigits(QStringView whole, bool& grouped) {
  grouped = whole.contains(u',');
  if (!grouped) return whole.toString();
  const auto groups = whole.split(u',');
  // "1,234" gives "1234", while ",234" and "1234,567" give nothing. Whether the characters are
  // digits is left to plainNumber.
  if (groups.first().isEmpty() || groups.first().size() > 3) return {};
  QString digits;
  for (qsizetype i = 0; i < groups.size(); ++i) {
    if (i > 0 && groups[i].size() != 3) return {};
    digits += groups[i];
  }
  return digits;
}

}  // namespace

QString storedCellText(const QString& text) {
  const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return storable(c) && c != u'_'; });
  if (plain) return text;
  QString stored;
  stored.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r') {
      // A CR written as it is would be read as LF: the file's text is XML.
      stored.append(QStringLiteral("_x000D_"));
    } else if (c == u'_' && escapeAt(text, i)) {
      // Only the underscore is escaped: "_x0041_" becomes "_x005F_x0041_", which decodes to "_"
      // followed by the untouched "x0041_".
      stored.append(QStringLiteral("_x005F_"));
    } else if (storable(c)) {
      stored.append(c);
    }
  }
  return stored;
}

QString decodedCellText(const QString& text) {
  qsizetype at = text.indexOf(QStringLiteral("_x"), 0, Qt::CaseInsensitive);
  if (at < 0) return text;
  QString decoded = text.left(at);
  while (at < text.size()) {
    if (escapeAt(text, at)) {
      decoded.append(QChar(text.mid(at + 2, 4).toUShort(nullptr, 16)));
      // Steps over the whole escape, so a decoded underscore is never taken as the start of
      // another one.
      at += 7;
    } else {
      decoded.append(text[at++]);
    }
  }
  return decoded;
}

std::optional<PlainNumber> plainNumber(QStringView text) {
  PlainNumber number;
  QStringView rest = text;
  const bool negative = rest.startsWith(u'-');
  if (negative) rest = rest.sliced(1);
  const qsizetype point = rest.indexOf(u'.');
  const QStringView whole = point < 0 ? rest : rest.first(point);
  const QStringView fraction = point < 0 ? QStringView() : rest.sliced(point + 1);
  const QString digits = wholeDigits(whole, number.grouped);
  if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), isDigit)) return std::nullopt;
  // Texts such as "007" are codes whose zeros a number cell would lose; "0" and "0.5" pass.
  if (digits.size() > 1 && digits.front() == u'0') return std::nullopt;
  // "5." and "3.50" are refused, as they would read back as 5 and 3.5.
  if (point >= 0 && (fraction.isEmpty() || fraction.back() == u'0' ||
                     !std::all_of(fraction.cbegin(), fraction.cend(), isDigit)))
    return std::nullopt;
  // A lone 0 before the point does not count, but zeros after it do: "0.05" counts 2, "12.5"
  // counts 3.
  const qsizetype significant = (digits == QLatin1StringView("0") ? 0 : digits.size()) + fraction.size();
  if (significant > kExactDigits) return std::nullopt;
  if (negative && digits == QLatin1StringView("0") && fraction.isEmpty()) return std::nullopt;  // "-0"
  bool ok = false;
  const QString plain = (negative ? QStringLiteral("-") : QString()) + digits +
                        (point < 0 ? QString() : QStringLiteral(".") + fraction.toString());
  number.value = plain.toDouble(&ok);
  number.fractionDigits = static_cast<int>(fraction.size());
  if (!ok) return std::nullopt;
  return number;
}

}  // namespace sheet::detail

namespace sheet {

bool isPlainNumber(QStringView text, bool* grouped) {
  const std::optional<detail::PlainNumber> number = detail::plainNumber(text);
  // grouped is left untouched when text is not a plain number.
  if (number && grouped) *grouped = number->grouped;
  return number.has_value();
}

}  // namespace sheet
