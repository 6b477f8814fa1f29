/*
 * Builds the three search keys of a company row: field texts are joined, stripped of blanks and
 * cut to the key's width. Two helpers do this work, so the keys differ only in their fields,
 * separator and treatment of dashes.
 */
#include "companies/ledger/company_search_keys.h"

#include "platform/text/cp949.h"

#include <QStringList>

namespace {

constexpr int kOtherItemsWidth = 100;   // SLM64
constexpr int kNamePhoneWidth = 170;    // SLM65
constexpr int kAddressWidth = 100;      // SLM66

QString joined(const RecordFields& fields, std::initializer_list<const char*> names, QStringView separator = {}) {
  QStringList parts;
  for (const char* name : names) parts << fields.value(QLatin1String(name));
  return parts.join(separator);
}

QString key(QString text, bool dropDashes, int width) {
  text.remove(u' ');
  if (dropDashes) text.remove(u'-');
  // The cut comes last, so removed characters use up no width: "010-1234-5678" takes 11 bytes, not
  // 13.
  return cp949::cutToWidth(text, width);
}

}  // namespace

CompanySearchKeys companySearchKeys(const RecordFields& fields) {
  const QString names = joined(fields, {"SLM07", "SLM01", "SLC08", "SLC18", "SLM13"});
  const QString phones = joined(fields, {"SLM12", "SLM27", "SLM28", "SLM29", "SLM34", "SLM36", "SLM35"}, u",");
  // The added comma keeps the end of SLM13 from running into SLM12.
  return {key(joined(fields, {"SLC41", "SLC42", "SLC43", "SLC44"}), false, kOtherItemsWidth),
          key(names + u',' + phones, true, kNamePhoneWidth),
          key(joined(fields, {"SLM22", "SLM23", "SLM32", "SLM33"}), false, kAddressWidth)};
}
