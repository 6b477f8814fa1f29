/*
 * Carries one related person between a table row and a map of field name to text. The field list
 * drives both directions, so reading and writing cover the same fields, while the owner key
 * travels separately. Apart from an append, the functions work on the row the cursor stands on, so
 * the caller positions the table first.
 */
#include "companies/relations/related_persons.h"

#include "platform/dbf/expression.h"
#include "foundation/routines/text_routines.h"

namespace {

// Ten characters of company number and the "C".
constexpr int kOwnerKeyWidth = 11;  // SLREL01

}  // namespace

const QList<RelatedPersonField>& relatedPersonFields() {
  static const QList<RelatedPersonField> fields = {
      {QStringLiteral("SLREL02"), false}, {QStringLiteral("SLREL03"), true},  {QStringLiteral("SLREL04"), true},
      {QStringLiteral("SLREL05"), false}, {QStringLiteral("SLREL06"), true},  {QStringLiteral("SLREL07"), true},
      {QStringLiteral("SLREL12"), false}, {QStringLiteral("SLREL22"), true},  {QStringLiteral("SLREL23"), true},
      {QStringLiteral("SLREL24"), true},  {QStringLiteral("SLREL25"), true},  {QStringLiteral("SLREL26"), true},
      {QStringLiteral("SLREL27"), false}, {QStringLiteral("SLREL29"), false}, {QStringLiteral("SLREL32"), true},
      {QStringLiteral("SLREL33"), true},  {QStringLiteral("SLREL34"), false}, {QStringLiteral("SLREL36"), false},
  };
  return fields;
}

QString relatedPersonsFilter(const QString& ownerKey) {
  // The key is padded to the full field width, so that both sides of the comparison have the same
  // length.
  return QStringLiteral("SLREL01 == ") + dbf::quoteLiteral(xPadRight(ownerKey, kOwnerKeyWidth));
}

RelatedPerson readRelatedPerson(const dbf::Table& persons) {
  RelatedPerson person;
  for (const RelatedPersonField& field : relatedPersonFields()) {
    const QString text = persons.text(field.name);
    person.insert(field.name, field.shownTrimmed ? text.trimmed() : text);
  }
  return person;
}

void writeRelatedPerson(dbf::Table& persons, const QString& ownerKey, const RelatedPerson& person, bool append) {
  if (append)
    persons.append();
  else
    persons.lockRecord();
  persons.setText(u"SLREL01", ownerKey);
  // A field absent from person is written as empty text, so the map has to hold the full list and
  // not just the changes.
  for (const RelatedPersonField& field : relatedPersonFields()) persons.setText(field.name, person.value(field.name));
  persons.unlockRecord();
  persons.commit();
}

QString relatedPersonDeleteQuestion(const dbf::Table& persons) {
  return persons.text(u"SLREL03").trimmed() + u' ' + persons.text(u"SLREL04").trimmed() +
         QStringLiteral("\r\r 확실히 삭제하겠습니까 ?");
}
