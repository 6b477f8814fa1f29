/*
 * Loads an owner's family rows into a list of fixed length and writes back the rows that changed.
 * A row's place in the list gives its code, and the owner key with that code finds its record in
 * both tables. For each changed row saveFamily runs saveMirror and then saveMember. Each seek
 * leaves the cursor on the record that the following reads, writes or deletion act on, so nothing
 * may move it in between.
 */
#include "organiser/family/family_members.h"

#include "organiser/planner/planner_posting.h"
#include "platform/dbf/table.h"

namespace {

const QString kBirthday = QStringLiteral("생일기념");

// An untouched date edit holds only its dots: "    .  .  " trims to ".  .", which counts as blank
// just as an empty text does.
bool blankBirthday(const QString& birthday) {
  const QString trimmed = birthday.trimmed();
  return trimmed.isEmpty() || trimmed == u".  .";
}

bool dropped(const QString& birthday) { return birthday.trimmed() == QStringView(kDropBirthday); }

// The SLMS01 tag's key of a member's mirrored birthday: the text field is
// 20 bytes wide and "생일기념" takes 8 of them.
QString mirrorKey(const QString& ownerKey, QChar code) {
  return ownerKey + kBirthday + QString(12, u' ') + code;
}

bool seekLive(dbf::Table& table, const QString& key, QStringView keyField, const QString& ownerKey) {
  // A hit counts only when the row is not flagged deleted and its key field equals the owner key
  // exactly.
  return table.seek(key) && !table.isDeleted() && table.text(keyField) == ownerKey;
}

void deleteCurrent(dbf::Table& table) {
  table.lockRecord();
  table.deleteRecord();
  table.unlockRecord();
  table.commit();
}

// The mirrored birthday of one member: its planner line and SLMS.DBF row.
void saveMirror(const QString& folder, dbf::Table& anniversaries, const QString& ownerKey, const QString& ownerName,
                QChar code, const FamilyMember& member, int year) {
  const bool stored = seekLive(anniversaries, mirrorKey(ownerKey, code), u"SLMS01", ownerKey);
  if (stored) {
    // The old planner line is described by the values still in the stored row, so this must run
    // before the setText calls below replace them.
    PostYearlyToPlanner(folder, QStringLiteral("D"), year, anniversaries.text(u"SLMS02"), anniversaries.text(u"SLMS04"),
                        anniversaries.text(u"SLMS08"), anniversaries.text(u"SLMS06"), anniversaries.text(u"SLMS03"));
  }
  if (dropped(member.birthday) || blankBirthday(member.birthday)) {
    if (stored) deleteCurrent(anniversaries);
    return;
  }
  PostYearlyToPlanner(folder, QStringLiteral("A"), year, member.birthday, kBirthday, member.relation, ownerName,
                      member.mark);
  // Either branch leaves the cursor on the row to fill, and both share the unlock and commit at
  // the end.
  if (stored)
    anniversaries.lockRecord();
  else
    anniversaries.append();
  anniversaries.setText(u"SLMS00", ownerKey.mid(1, 10));
  anniversaries.setText(u"SLMS01", ownerKey);
  anniversaries.setText(u"SLMS02", member.birthday);
  // Month and day alone: "1980.03.15" gives "03.15".
  anniversaries.setText(u"SLMS02M", member.birthday.mid(5, 5));
  anniversaries.setText(u"SLMS03", member.mark);
  anniversaries.setText(u"SLMS04", kBirthday);
  anniversaries.setText(u"SLMS05", u"Y");
  anniversaries.setText(u"SLMS06", ownerName);
  anniversaries.setText(u"SLMS07", QString(code));
  anniversaries.setText(u"SLMS08", member.relation);
  anniversaries.unlockRecord();
  anniversaries.commit();
}

void saveMember(dbf::Table& family, const QString& ownerKey, QChar code, const FamilyMember& member) {
  if (!seekLive(family, ownerKey + code, u"SLFAM01", ownerKey)) {
    // This test applies to new rows only; a stored member whose relation and name were emptied is
    // still updated.
    if ((member.relation + member.name).trimmed().isEmpty() || dropped(member.birthday)) return;
    family.append();
    family.setText(u"SLFAM01", ownerKey);
    family.setText(u"SLFAM02", QString(code));
  } else if (dropped(member.birthday)) {
    deleteCurrent(family);
    return;
  } else {
    family.lockRecord();
  }
  family.setText(u"SLFAM03", member.relation);
  family.setText(u"SLFAM04", member.birthday);
  family.setText(u"SLFAM05", member.mark);
  family.setText(u"SLFAM06", member.note);
  family.setText(u"SLFAM07", member.name);
  family.unlockRecord();
  family.commit();
}

}  // namespace

// Row 0 gives "1", row 8 "9", row 9 "A" and row 19 "K"; row must lie within 0 to 19.
QChar familyRowCode(int row) { return QStringLiteral("123456789ABCDEFGHIJK").at(row); }

QList<FamilyMember> loadFamily(dbf::Table& family, const QString& ownerKey) {
  QList<FamilyMember> members;
  for (int row = 0; row < kFamilyRows; ++row) {
    if (!seekLive(family, ownerKey + familyRowCode(row), u"SLFAM01", ownerKey) ||
        family.text(u"SLFAM02") != familyRowCode(row)) {
      // The empty member holds the place, so that a list index stays equal to its screen row.
      members.append(FamilyMember());
      continue;
    }
    members.append(FamilyMember{family.text(u"SLFAM07").trimmed(), family.text(u"SLFAM03").trimmed(), family.text(u"SLFAM04"),
                    family.text(u"SLFAM05"), family.text(u"SLFAM06").trimmed()});
  }
  return members;
}

void saveFamily(const QString& dataFolder, dbf::Table& anniversaries, dbf::Table& family, const QString& ownerKey,
                const QString& ownerName, const QList<FamilyMember>& loaded, const QList<FamilyMember>& edited,
                int year) {
  for (int row = 0; row < kFamilyRows; ++row) {
    // value() gives an empty member past the end of a list, so a short list reads as empty rows.
    const FamilyMember member = edited.value(row);
    if (member == loaded.value(row)) continue;
    // When the mirror throws, the family row has not been touched yet.
    saveMirror(dataFolder, anniversaries, ownerKey, ownerName, familyRowCode(row), member, year);
    saveMember(family, ownerKey, familyRowCode(row), member);
  }
}
