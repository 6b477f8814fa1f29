#include "companies/staff/staff_records.h"

#include "platform/dbf/environment.h"
#include "platform/dbf/expression.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

#include <QStringList>

namespace {

constexpr int kNumberWidth = 10;
constexpr int kNamePhoneKeyWidth = 170;  // SLM65
constexpr int kAddressKeyWidth = 100;    // SLM66

QString joinedFields(const dbf::Table& table, std::initializer_list<const char*> fields) {
  QString joined;
  for (const char* field : fields) joined += table.text(QString::fromLatin1(field));
  return joined;
}

// Whether a live staff row other than ownRecNo (0: none) holds number, in
// any company. Reads through a cursor of its own, so the screen's cursor
// keeps its company's rows.
bool otherStaffHolds(const dbf::Table& staff, const QString& number, qint64 ownRecNo) {
  dbf::Table all;
  all.setFolder(staff.folder());
  all.setTableName(staff.tableName());
  all.open();
  all.setFilter(QStringLiteral("SLCMEM01 == ") + dbf::quoteLiteral(number));
  for (all.goTop(); !all.eof(); all.skip())
    if (all.recNo() != ownRecNo) return true;
  return false;
}

// Writes the registered member's customer-master row: the person, the
// company's name, address and telephones, and the row's keys.
void writeCustomerRow(dbf::Table& customers, const StaffOwner& owner, const StaffMember& member, QDate today) {
  if (customers.seek(member.number)) {
    customers.lockRecord();
  } else {
    customers.append();
    customers.setText(u"SLM07", xDateToStr(today));
  }
  customers.setText(u"SLM01", member.name);
  customers.setText(u"SLM05", member.number);
  customers.setText(u"SLM24", owner.name);
  customers.setText(u"SLM25", member.department);
  customers.setText(u"SLM26", member.title);
  customers.setText(u"SLM21", owner.zipCode);
  customers.setText(u"SLM22", owner.address);
  customers.setText(u"SLM23", owner.detail);
  customers.setText(u"SLM27", owner.phone1);
  customers.setText(u"SLM28", owner.phone2);
  customers.setText(u"SLM39", QStringLiteral("1"));
  // The keys are built from the row as it now stands, with the fields this
  // save does not write, in one write with the fields.
  const CustomerMasterKeys keys = customerMasterKeys(customers);
  customers.setText(u"SLM65", keys.slm65);
  customers.setText(u"SLM66", keys.slm66);
  customers.unlockRecord();
  customers.commit();
}

void deleteCustomerRow(dbf::Table& customers, const QString& number) {
  if (!customers.seek(number)) return;
  customers.lockRecord();
  customers.deleteRecord();
  customers.unlockRecord();
}

// Takes the staff row the member goes to: a new blank row, or the stored
// one under its lock.
void takeStaffRow(dbf::Table& staff, bool append) {
  if (append)
    staff.append();
  else
    staff.lockRecord();
}

// Lets the taken staff row go unwritten: a row appended for the member is
// deleted again.
void releaseStaffRow(dbf::Table& staff, bool appended) {
  staff.cancel();
  if (appended) staff.deleteRecord();
  staff.unlockRecord();
}

// Writes the member into the taken staff row and lets it go.
void writeStaffRow(dbf::Table& staff, const StaffOwner& owner, const StaffMember& member) {
  staff.setText(u"SLCMEM01", member.number);
  staff.setText(u"SLCMEM02", member.department);
  staff.setText(u"SLCMEM03", member.title);
  staff.setText(u"SLCMEM04", member.name);
  staff.setText(u"SLCMEM05", member.registration);
  staff.setText(u"SLCMEM06", owner.number);
  staff.unlockRecord();
  staff.commit();
}

}  // namespace

bool isStaffRegistered(const QString& registration) { return registration.trimmed() != kStaffNotRegistered; }

QString staffNumberText(const QString& typed) { return xPadLeft(typed.trimmed(), kNumberWidth); }

QString staffOfCompanyFilter(const QString& companyNumber) {
  return QStringLiteral("SLCMEM06 == ") + dbf::quoteLiteral(staffNumberText(companyNumber));
}

StaffMember readStaffMember(const dbf::Table& staff) {
  return {staff.text(u"SLCMEM01"), staff.text(u"SLCMEM02"), staff.text(u"SLCMEM03"), staff.text(u"SLCMEM04"),
          staff.text(u"SLCMEM05")};
}

StaffNumbers nextStaffNumber(dbf::Table& customers) {
  QString last;
  {
    // A deleted row's number counts too: the member switched to "안함" who
    // lost it keeps it, so offering it again would only be refused.
    dbf::ShowDeletedRows everyRow;
    customers.goBottom();
    last = customers.eof() ? staffNumberText(QStringLiteral("0")) : customers.text(u"SLM05");
  }
  return {last, staffNumberText(xNextCode(last))};
}

QString staffRefusalText(StaffRefusal refusal) {
  switch (refusal) {
    case StaffRefusal::BlankNumber: return QStringLiteral("관리번호는 공백이서는 안됩니다");
    case StaffRefusal::DuplicateNumber: return QStringLiteral("관리번호는\r중복되어서는 안됩니다.!");
    case StaffRefusal::None: break;
  }
  return {};
}

StaffRefusal saveStaffMember(dbf::Table& staff, dbf::Table& customers, const StaffOwner& owner,
                             const StaffMember& typed, const std::optional<StaffMember>& stored, QDate today) {
  StaffMember member = typed;
  member.number = staffNumberText(typed.number);
  const bool registered = isStaffRegistered(member.registration);
  const bool held = stored && isStaffRegistered(stored->registration) &&
                    staffNumberText(stored->number) == member.number && !xIsBlank(member.number);

  if (registered && !held) {
    if (xIsBlank(member.number)) {
      if (!stored) return StaffRefusal::BlankNumber;
    } else if (customers.seek(member.number) ||
               otherStaffHolds(staff, member.number, stored ? staff.recNo() : 0)) {
      return StaffRefusal::DuplicateNumber;
    }
  }

  // The staff row is taken first: when another PC holds it, or the table,
  // the save ends before the customer master is touched; when the customer
  // master's write fails, the staff row is let go unwritten.
  takeStaffRow(staff, !stored);
  try {
    if (registered && !xIsBlank(member.number))
      writeCustomerRow(customers, owner, member, today);
    else if (!registered && held)
      deleteCustomerRow(customers, member.number);
  } catch (...) {
    releaseStaffRow(staff, !stored);
    throw;
  }
  writeStaffRow(staff, owner, member);
  return StaffRefusal::None;
}

CustomerMasterKeys customerMasterKeys(const dbf::Table& customers) {
  QString names = joinedFields(customers, {"SLM07", "SLM01", "SLM02", "SLM24", "SLM04", "SLM27"});
  for (const char* phone : {"SLM29", "SLM34", "SLM36", "SLM12", "SLM13", "SLM28", "SLM35"})
    names += u',' + customers.text(QString::fromLatin1(phone));
  names.remove(u' ');
  names.remove(u'-');
  QString addresses = joinedFields(customers, {"SLM22", "SLM23", "SLM32", "SLM33"});
  addresses.remove(u' ');
  return {cp949::cutToWidth(names, kNamePhoneKeyWidth), cp949::cutToWidth(addresses, kAddressKeyWidth)};
}
