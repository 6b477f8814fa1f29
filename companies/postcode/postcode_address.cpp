#include "companies/postcode/postcode_address.h"

#include "companies/postcode/postcode_book.h"
#include "foundation/routines/text_routines.h"

#include <QStringList>

namespace {

// hostDetail without a leading copy of rest. Hosts keep their detail
// trimmed, so blanks at either end of the rest do not count; a copy that
// does not stand at the start as a whole word is the user's own text.
QString withoutLeadingRest(const QString& hostDetail, const QString& rest) {
  const QString word = rest.trimmed();
  const QString detail = hostDetail.trimmed();
  if (word.isEmpty()) return hostDetail;
  if (detail == word) return QString();
  if (detail.startsWith(word + u' ')) return detail.mid(word.size()).trimmed();
  return hostDetail;
}

}  // namespace

AddressChoice parcelChoice(const PostcodeRow& row, const QString& hostDetail) {
  QString address = row.sido.trimmed() + u' ';
  if (!xIsBlank(row.gugun)) address += row.gugun.trimmed() + u' ';
  if (!xIsBlank(row.dong)) address += row.dong.trimmed() + u' ';
  if (xByteLen(address) <= kAddressBytes) return {address, hostDetail};
  QString head, rest;
  xSplitAt(address, 1, kAddressBytes, head, rest);
  return {head, rest + withoutLeadingRest(hostDetail, rest)};
}

AddressChoice roadNameChoice(const PostcodeRow& row) {
  QString address = row.sido.trimmed() + u' ' + row.gugun.trimmed();
  if (!xIsBlank(row.dong)) address += u' ' + row.dong.trimmed();
  address += u' ' + row.dname.trimmed() + u' ';
  QStringList parts;
  for (const QString& part : {row.bname.trimmed(), row.dr.trimmed()})
    if (!part.isEmpty()) parts << part;
  const QString detail = parts.isEmpty() ? QString() : QStringLiteral("  (") + parts.join(u',') + u')';
  return {address, detail};
}
