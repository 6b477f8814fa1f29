/*
 * Brings record codes into their stored form, compares fields with keys and selects table orders
 * by tag name. Leading blanks count in fieldHolds, so a short code has to pass through storedCode
 * before it is compared with a right-aligned one.
 */
#include "office/agency/record_keys.h"

#include "platform/failure.h"

namespace {

constexpr qsizetype kCodeWidth = 10;

QStringView withoutTrailingBlanks(QStringView text) {
  while (!text.isEmpty() && text.back() == u' ') text.chop(1);
  return text;
}

}  // namespace

// "12345" becomes five blanks and "12345"; an empty code becomes ten blanks.
QString storedCode(const QString& code) { return code.trimmed().rightJustified(kCodeWidth, u' '); }

void selectTag(dbf::Table& table, const QString& tag) {
  const int order = table.orderOf(tag);
  if (order == 0)
    throw Failure(Failure::Kind::NotFound,
                  QStringLiteral("%1 테이블의 색인에 %2 순서가 없습니다").arg(table.tableName(), tag));
  table.setOrder(order);
}

bool fieldHolds(const dbf::Table& table, const QString& field, const QString& key) {
  return withoutTrailingBlanks(table.text(field)) == withoutTrailingBlanks(key);
}

bool isOfferRegistration(const dbf::Table& registrations) { return registrations.text(u"ASDOC35").trimmed().isEmpty(); }
