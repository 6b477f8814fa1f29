/*
 * Reads and writes an owner's registration row. Both calls open the table on the owner tag, look
 * for the live row through the same seek, and copy the fields by way of one list that pairs field
 * names with struct members, so reading and writing cover the same fields. The owner's key and the
 * search key stand outside that list and are set by the write alone.
 */
#include "companies/attachments/business_registration.h"

#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"
#include "foundation/tables/table_openers.h"

#include <QStringList>

#include <utility>

namespace {

// The fields of a row in the order of ASDOC.DBF.
const std::pair<const char16_t*, QString BusinessRegistrationRow::*> kFields[] = {
    {u"ASDOC03", &BusinessRegistrationRow::tradeName},      {u"ASDOC04", &BusinessRegistrationRow::representative},
    {u"ASDOC05", &BusinessRegistrationRow::address1},       {u"ASDOC06", &BusinessRegistrationRow::address2},
    {u"ASDOC07", &BusinessRegistrationRow::businessType},   {u"ASDOC09", &BusinessRegistrationRow::businessItem},
    {u"ASDOC12", &BusinessRegistrationRow::registrationNo}, {u"ASDOC24", &BusinessRegistrationRow::contact},
    {u"ASDOC25", &BusinessRegistrationRow::mobile},         {u"ASDOC26", &BusinessRegistrationRow::email},
    {u"ASDOC31", &BusinessRegistrationRow::receiptKind},    {u"ASDOC32", &BusinessRegistrationRow::receiptIdentity},
    {u"ASDOC34", &BusinessRegistrationRow::subWorkplaceNo},
};

// These two come back with their blanks, so a partly filled number keeps its characters in their
// places.
bool keptAsStored(QStringView field) { return field == u"ASDOC12" || field == u"ASDOC34"; }

// The field must exist in the table, as its index is used unchecked.
int widthOf(const dbf::Table& table, QStringView field) { return table.fields()[table.fieldIndex(field)].width; }

// Goes to the live row of the owner; false when there is none. The key is
// the number and the kind, each padded to its field, so the seek lands on
// that owner's row only (a blank kind is one blank).
bool businessRegistrationSeekOwner(dbf::Table& table, const QString& ownerNo, const QString& ownerKind) {
  // With fields of, say, 6 and 1 characters, number "7" and kind "C" give "7     C". Without the
  // padding the kind would slide into the number's part of the key.
  const QString key = ownerNo.leftJustified(widthOf(table, u"ASDOC01"), u' ') +
                      ownerKind.trimmed().leftJustified(widthOf(table, u"ASDOC35"), u' ');
  if (!table.seek(key)) return false;
  // The seek may land on a deleted row, so the search walks on through the rows of this number
  // until a live one of the right kind turns up or the number changes.
  for (; !table.eof() && fieldHolds(table, QStringLiteral("ASDOC01"), ownerNo); table.skip())
    if (!table.isDeleted() && table.text(u"ASDOC35").trimmed() == ownerKind.trimmed()) return true;
  return false;
}

void openRegistrations(const QString& dataFolder, dbf::Table& table) {
  xOpenASDOC(dataFolder, table, true, false);
  selectTag(table, QStringLiteral("ASDOC01"));
}

}  // namespace

QString registrationSearchKey(const BusinessRegistrationRow& row) {
  // The stripping runs over the joined text, so names lose their blanks and dashes too:
  // "123-45-67890", "Rep", "A-B Co" and an empty identity give "1234567890,Rep,ABCo,".
  QString key = QStringList{row.registrationNo, row.representative, row.tradeName, row.receiptIdentity}.join(u',');
  key.remove(u' ').remove(u'-');
  return key;
}

std::optional<BusinessRegistrationRow> readBusinessRegistration(const QString& dataFolder, const QString& ownerNo,
                                                                const QString& ownerKind) {
  dbf::Table table;
  openRegistrations(dataFolder, table);
  if (!businessRegistrationSeekOwner(table, ownerNo, ownerKind)) return std::nullopt;
  BusinessRegistrationRow row;
  for (const auto& [field, member] : kFields) {
    const QString value = table.text(field);
    row.*member = keptAsStored(field) ? value : value.trimmed();
  }
  return row;
}

void writeBusinessRegistration(const QString& dataFolder, const QString& ownerNo, const QString& ownerKind,
                               const BusinessRegistrationRow& row) {
  dbf::Table table;
  openRegistrations(dataFolder, table);
  // A failed search leaves the table on some other row or at its end, so the append must come
  // before the lock and the writes, which act on the current row.
  if (!businessRegistrationSeekOwner(table, ownerNo, ownerKind)) table.append();
  table.lockRecord();
  table.setText(u"ASDOC01", ownerNo);
  for (const auto& [field, member] : kFields) table.setText(field, row.*member);
  table.setText(u"ASDOC35", ownerKind);
  // Rebuilt from the same values at each write, which keeps it in step with the fields it is made
  // of.
  table.setText(u"ASDOC65", registrationSearchKey(row));
  table.unlockRecord();
  table.commit();
}
