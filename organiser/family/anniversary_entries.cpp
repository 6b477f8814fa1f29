/*
 * Reads, saves and deletes one anniversary row together with its planner lines. A change removes
 * the lines of the stored row and posts those of the new entry, so the old values must be read
 * before the row is overwritten. Saving a change and deleting share that removal step.
 */
#include "organiser/family/anniversary_entries.h"

#include "organiser/anniversaries/anniversary_dates.h"
#include "organiser/anniversaries/anniversary_recalculation.h"
#include "organiser/planner/planner_posting.h"
#include "platform/dbf/table.h"

namespace {

const QString kAdd = QStringLiteral("A");
const QString kRemove = QStringLiteral("D");

QString yearOf(const QString& date) { return date.left(4); }
// Padded to four digits so that it compares with the start of a date: 987 gives "0987".
QString yearText(int year) { return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')); }

// The planner lines of a stored row: its day, and this year's copy of it.
void removeStoredLines(const QString& folder, const AnniversaryEntry& stored, const QString& storedName, int year) {
  PostToPlanner(folder, kRemove, stored.date, stored.text, stored.note, storedName, stored.mark);
  // With 2025 as the year, a row dated 1990.05.05 needs two removals, its own day and the 2025
  // copy; one dated 2025.05.05 needs only the first.
  if (yearOf(stored.date) != yearText(year))
    PostYearlyToPlanner(folder, kRemove, year, stored.date, stored.text, stored.note, storedName, stored.mark);
}

}  // namespace

// Any kind but "N" reads as yearly, a blank field included.
AnniversaryEntry anniversaryEntryOf(const dbf::Table& anniversaries) {
  return {anniversaries.text(u"SLMS02"), anniversaries.text(u"SLMS03").trimmed(),
          anniversaries.text(u"SLMS04").trimmed(), anniversaries.text(u"SLMS08").trimmed(),
          anniversaries.text(u"SLMS05") != u"N"};
}

void saveAnniversary(const QString& dataFolder, dbf::Table& anniversaries, bool isNew, const AnniversaryOwner& owner,
                     const aDMRecord& label, const AnniversaryEntry& entry, int year) {
  // Must run before the fields are set: the old lines are identified by the stored values and
  // stored owner name, which may differ from the new ones.
  if (!isNew) removeStoredLines(dataFolder, anniversaryEntryOf(anniversaries), anniversaries.text(u"SLMS06"), year);
  PostToPlanner(dataFolder, kAdd, entry.date, entry.text, entry.note, owner.name, entry.mark);
  if (entry.yearly && yearOf(entry.date) != yearText(year))
    PostYearlyToPlanner(dataFolder, kAdd, year, entry.date, entry.text, entry.note, owner.name, entry.mark);

  // This year's dates as the anniversary list reckons them.
  const AnniversaryDates dates = anniversaryDatesIn(year, entry.date, entry.mark, QStringLiteral("Y"));
  if (isNew)
    anniversaries.append();
  else
    anniversaries.lockRecord();
  // For the key "A0000000012" SLMS00 gets "0000000012", SLMS01 the whole key and SLDM13 the "A".
  anniversaries.setText(u"SLMS00", owner.key.mid(1, 10));
  anniversaries.setText(u"SLMS01", owner.key);
  anniversaries.setText(u"SLMS02", entry.date);
  // Month and day alone: "2025.03.14" gives "03.14".
  anniversaries.setText(u"SLMS02M", entry.date.mid(5, 5));
  anniversaries.setText(u"SLMS03", entry.mark);
  anniversaries.setText(u"SLMS04", entry.text);
  anniversaries.setText(u"SLMS05", entry.yearly ? u"Y" : u"N");
  anniversaries.setText(u"SLMS08", entry.note);
  writeAnniversaryLabel(anniversaries, label);
  // Set after the label, so the owner's name stands whatever the label wrote.
  anniversaries.setText(u"SLMS06", owner.name);
  anniversaries.setText(u"SLDM04", koreanAgeIn(year, entry.date));
  anniversaries.setText(u"SLDM05", dates.solar);
  anniversaries.setText(u"SLDM06", dates.lunar);
  anniversaries.setText(u"SLDM13", owner.key.left(1));
  anniversaries.unlockRecord();
  anniversaries.commit();
}

void deleteAnniversary(const QString& dataFolder, dbf::Table& anniversaries, int year) {
  // The lines go first, while the row's fields can still be read to identify them.
  removeStoredLines(dataFolder, anniversaryEntryOf(anniversaries), anniversaries.text(u"SLMS06"), year);
  anniversaries.lockRecord();
  anniversaries.deleteRecord();
  anniversaries.unlockRecord();
  anniversaries.commit();
}
