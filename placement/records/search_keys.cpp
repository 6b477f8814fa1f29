#include "placement/records/search_keys.h"

#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

namespace {

constexpr int kNameKeyWidth = 90;     // SLM55, SLM57
constexpr int kAddressKeyWidth = 70;  // SLM66
constexpr int kCodeWidth = 10;

QString field(const RecordFields& fields, const char* name) { return fields.value(QLatin1String(name)); }

QString joined(const RecordFields& fields, std::initializer_list<const char*> names, QStringView separator) {
  QStringList parts;
  for (const char* name : names) parts << field(fields, name);
  return parts.join(separator);
}

QString key(QString text, bool dropDashes, int width) {
  text.remove(u' ');
  if (dropDashes) text.remove(u'-');
  return cp949::cutToWidth(toUpperAscii(text), width);
}

QString addressKey(const RecordFields& fields, const char* first, const char* second) {
  return cp949::cutToWidth(toUpperAscii(field(fields, first) + field(fields, second)), kAddressKeyWidth);
}

}  // namespace

SearchKeys seekerSearchKeys(const RecordFields& fields) {
  const QString names = field(fields, "ILM03") + joined(fields, {"ILM12", "ILM13", "ILM14", "ILM51"}, u",");
  return {key(names, true, kNameKeyWidth), key(joined(fields, {"SLM18", "ILM30", "ILM31"}, u","), false, kNameKeyWidth),
          addressKey(fields, "ILM10", "ILM11")};
}

SearchKeys offerSearchKeys(const RecordFields& fields, OfferNameComma comma) {
  const QString separator = comma == OfferNameComma::After ? QStringLiteral(",") : QString();
  const QString names = field(fields, "ILY03") + separator + joined(fields, {"ILY10", "ILY13", "ILY14", "ILY15"}, u",");
  return {key(names, true, kNameKeyWidth), std::nullopt, addressKey(fields, "ILY32", "ILY33")};
}

QString placementSeekerCodes(const QStringList& blockCodes) {
  QStringList codes;
  for (const QString& code : blockCodes) codes << xPadRight(code, kCodeWidth);
  return codes.join(u',');
}
