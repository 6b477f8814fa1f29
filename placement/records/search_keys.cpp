/*
 * Derives the search texts stored with seeker and offer rows, and the joined code list of a
 * placement. The two row builders gather fields through joined and searchKeysField, then normalise
 * them with key or addressKey. Nothing is kept between calls, so the same fields give the same
 * keys.
 */
#include "placement/records/search_keys.h"

#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

namespace {

constexpr int kSearchKeysNameKeyWidth = 90;     // SLM55, SLM57
constexpr int kSearchKeysAddressKeyWidth = 70;  // SLM66
constexpr int kSearchKeysCodeWidth = 10;

QString searchKeysField(const RecordFields& fields, const char* name) { return fields.value(QLatin1String(name)); }

// Empty or missing fields keep their separators, so "A", "" and "B" joined with "," give "A,,B".
QString joined(const RecordFields& fields, std::initializer_list<const char*> names, QStringView separator) {
  QStringList parts;
  for (const char* name : names) parts << searchKeysField(fields, name);
  return parts.join(separator);
}

// Blanks and dashes go before the cut, so they use up none of the width: "010-1234" takes 7 bytes
// of it, not 8.
QString key(QString text, bool dropDashes, int width) {
  text.remove(u' ');
  if (dropDashes) text.remove(u'-');
  return cp949::cutToWidth(toUpperAscii(text), width);
}

QString addressKey(const RecordFields& fields, const char* first, const char* second) {
  return cp949::cutToWidth(toUpperAscii(searchKeysField(fields, first) + searchKeysField(fields, second)), kSearchKeysAddressKeyWidth);
}

}  // namespace

SearchKeys seekerSearchKeys(const RecordFields& fields) {
  const QString names = searchKeysField(fields, "ILM03") + joined(fields, {"ILM12", "ILM13", "ILM14", "ILM51"}, u",");
  return {key(names, true, kSearchKeysNameKeyWidth), key(joined(fields, {"SLM18", "ILM30", "ILM31"}, u","), false, kSearchKeysNameKeyWidth),
          addressKey(fields, "ILM10", "ILM11")};
}

SearchKeys offerSearchKeys(const RecordFields& fields) {
  const QString names = joined(fields, {"ILY03", "ILY10", "ILY13", "ILY14", "ILY15"}, u",");
  return {key(names, true, kSearchKeysNameKeyWidth), std::nullopt, addressKey(fields, "ILY32", "ILY33")};
}

QString placementSeekerCodes(const QStringList& blockCodes) {
  QStringList codes;
  for (const QString& code : blockCodes) codes << xPadRight(code, kSearchKeysCodeWidth);
  return codes.join(u',');
}
