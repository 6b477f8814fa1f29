#pragma once

#include "platform/dbf/table.h"

#include <QDate>
#include <QString>

#include <optional>

// The staff of a customer company (SLCMEM.DBF, one row per person) and the
// rows a registered staff member keeps in the customer master (SLM.DBF):
// a person registered ("등록") has a customer-master row under the staff
// number with the person's and the company's particulars; "안함" (not
// registered) has none.
//
// Failures of the engine throw Failure and end the caller's command (Busy
// for a lock another PC holds past the lock time-out, InvalidArgument for a
// text CP949 cannot hold). User-interface thread only.

// The registration choices.
inline const QString kStaffRegistered = QStringLiteral("등록");
inline const QString kStaffNotRegistered = QStringLiteral("안함");

// The company whose staff is shown, as its record screen passes it: its
// number and name, and the postcode, address lines and two telephones the
// customer-master rows of its staff take (the head office's or the
// business site's, as the company's mailing choice says).
struct StaffOwner {
  QString number;  // SLM05 of the company, right-aligned in 10 characters
  QString name;
  QString zipCode;
  QString address;
  QString detail;
  QString phone1;
  QString phone2;
};

// One staff row as the panel holds it.
struct StaffMember {
  QString number;        // SLCMEM01, right-aligned in 10 characters; may be blank
  QString department;    // SLCMEM02
  QString title;         // SLCMEM03
  QString name;          // SLCMEM04
  QString registration;  // SLCMEM05: "등록" or "안함"
};

// Every text but "안함" (trimmed) counts as registered.
bool isStaffRegistered(const QString& registration);

// A staff or company number as stored: trimmed and right-aligned in 10
// characters (a longer text keeps its first 10).
QString staffNumberText(const QString& typed);

// The filter of one company's staff rows.
QString staffOfCompanyFilter(const QString& companyNumber);

// The staff row the cursor stands on, texts as stored.
StaffMember readStaffMember(const dbf::Table& staff);

// The number a new staff member is offered: staff numbers continue the
// customer master's numbering, whichever company the person works for. A
// deleted customer-master row's number is not offered again: a member
// switched to "안함" keeps the number its row had.
struct StaffNumbers {
  QString last;  // SLM05 of the last customer-master row, deleted or not, or nine blanks and "0"
  QString next;  // the number after it, right-aligned in 10 characters
};
// customers: SLM.DBF in the order of its tag SLM05; the cursor ends on the
// last row.
StaffNumbers nextStaffNumber(dbf::Table& customers);

// Why a save is refused.
enum class StaffRefusal {
  None,
  BlankNumber,      // a registration without a number
  DuplicateNumber,  // a registration under a number another staff row or customer holds
};

// The message of a refusal (empty for None).
QString staffRefusalText(StaffRefusal refusal);

// Stores member as the staff screen's save does, and keeps the customer
// master in step:
// - staff: SLCMEM.DBF, on the row to change (stored is that row's values
//   before the edit) or, for a new member (stored empty), anywhere: a row
//   is appended;
// - customers: SLM.DBF in the order of its tag SLM05.
//
// A registration anew (a new registered member, or a change that registers
// a member, or registers it under another number) is refused, and nothing
// written, when another live staff row (of any company) or a live
// customer-master row already holds its number: saving would overwrite
// another customer's particulars, and a later "안함" would delete them. A
// new registered member with a blank number is refused too; a changed one
// is stored without a customer-master row.
//
// Otherwise, a registered member's customer-master row is written (appended,
// with today in SLM07, when no live row has the number: also when it was
// deleted meanwhile); a member that was registered under the number and is
// now "안함" has its customer-master row deleted (a member that never held
// the row touches none); and the staff row gets the member with the owner's
// number. A blank number never touches SLM.DBF.
//
// The staff row is taken (appended or locked) before the customer master is
// touched, so a staff row or table another PC holds ends the save with
// nothing written; a failed customer-master write leaves the staff table as
// it was (a row appended for it is deleted again).
//
// The staff cursor ends on the written row, unlocked; the customer cursor
// on the number's row (or the end).
StaffRefusal saveStaffMember(dbf::Table& staff, dbf::Table& customers, const StaffOwner& owner,
                             const StaffMember& member, const std::optional<StaffMember>& stored,
                             QDate today = QDate::currentDate());

// The customer master's derived keys of the row customers stands on, from
// its fields at their full width, keeping their letter case:
struct CustomerMasterKeys {
  // SLM07 + SLM01 + SLM02 + SLM24 + SLM04 + SLM27, then "," + each of
  // SLM29, SLM34, SLM36, SLM12, SLM13, SLM28 and SLM35, without blanks and
  // "-", cut to 170 bytes.
  QString slm65;
  // SLM22 + SLM23 + SLM32 + SLM33 without blanks, cut to 100 bytes.
  QString slm66;
};
CustomerMasterKeys customerMasterKeys(const dbf::Table& customers);
