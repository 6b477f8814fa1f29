#pragma once

#include <QList>
#include <QString>

namespace dbf {
class Table;
}

// The family members of one customer (SLFAM.DBF rows of its owner key, one
// per row code "1" to "9", "A" to "K") as the family dialog TFormSLFam keeps
// them, with each member's birthday mirrored into SLMS.DBF as a yearly
// anniversary "생일기념" (key: owner key, "생일기념" padded to the field,
// row code) and posted on this year's day of the planner. Failures of the
// engine throw Failure. User-interface thread only.

inline constexpr int kFamilyRows = 20;

// The birthday that deletes a member: the member's rows and planner line go.
inline constexpr char16_t kDropBirthday[] = u"0000.00.00";

struct FamilyMember {
  QString name;
  QString relation;
  QString birthday;  // "YYYY.MM.DD", blank, or kDropBirthday
  QString mark;      // "양", "음" or blank
  QString note;

  bool operator==(const FamilyMember&) const = default;
};

// The row code of screen row n (0 to 19).
QChar familyRowCode(int row);

// The twenty rows of ownerKey in family (open, tag SLFAM01); a row without a
// live record is empty.
QList<FamilyMember> loadFamily(dbf::Table& family, const QString& ownerKey);

// Writes the rows of edited that differ from loaded (both kFamilyRows long):
// - a birthday kDropBirthday deletes the member's SLFAM.DBF and SLMS.DBF rows
//   and its planner line, and a new member with it is stored nowhere;
// - a blank birthday keeps the member in SLFAM.DBF only (a mirrored
//   birthday it had goes, with its planner line);
// - any other birthday is mirrored into SLMS.DBF and posted on this year's
//   day (year) of the planner, in place of the line stored before.
// A new member without relation and name is not stored. anniversaries (tag
// SLMS01) and family (tag SLFAM01) are open.
void saveFamily(const QString& dataFolder, dbf::Table& anniversaries, dbf::Table& family, const QString& ownerKey,
                const QString& ownerName, const QList<FamilyMember>& loaded, const QList<FamilyMember>& edited,
                int year);
