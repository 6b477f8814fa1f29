/*
 * Reads and writes the day rows of one planner year through a dbf::Table that the caller owns and
 * has opened with openYearFile, whose DATE tag the seeks depend on. The functions that take no
 * date work on the current record, so the cursor must already be on the right day, by
 * seekPlannerDay or by appendPlannerDay, which stays on its new row. postPlannerLine and
 * removePlannerLine find the day themselves and pass the changed memo to writePlannerMemo, which
 * keeps the summary in step with it.
 */
#include "organiser/planner/year_file.h"

#include "organiser/planner/planner_memo.h"
#include "foundation/routines/lunar_calendar.h"
#include "foundation/tables/period_tables.h"
#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"

namespace {

// slot counts from 1 here: kind 'H' with slot 3 gives "H03".
QString slotField(char kind, int slot) { return QStringLiteral("%1%2").arg(QLatin1Char(kind)).arg(slot, 2, 10, QLatin1Char('0')); }

bool blankTime(const QString& time) { return time == QStringView(kBlankSlotTime) || time.trimmed().isEmpty(); }

}  // namespace

// Times compare as text, so 10:00, blank, 09:00 becomes 09:00, 10:00, blank: the first pass swaps
// the outer two, the second moves 10:00 before the blank. Slots with equal times may change
// places.
QList<PlannerSlot> orderedSlots(QList<PlannerSlot> entries) {
  // The exchange sort the planner has always used: a slot with a time moves
  // before a later slot without one or with a greater time.
  for (qsizetype i = 0; i + 1 < entries.size(); ++i)
    for (qsizetype j = i + 1; j < entries.size(); ++j)
      if (!blankTime(entries[j].time) && (blankTime(entries[i].time) || entries[i].time > entries[j].time))
        std::swap(entries[i], entries[j]);
  return entries;
}

int slotOfTime(const QList<PlannerSlot>& entries, const QString& time) {
  for (qsizetype i = 0; i < entries.size(); ++i)
    if (entries[i].time == time) return int(i);
  return -1;
}

void openYearFile(const QString& dataFolder, dbf::Table& yearFile, int year) {
  xOpenTimeSL(dataFolder, yearFile, true, false, year);
  selectTag(yearFile, QStringLiteral("DATE"));
}

QString plannerLunarOf(const QString& solarDate) {
  bool leap = false;  // the planner keeps no leap-month mark
  return xConvertLunar(solarDate, leap, u"N");
}

bool seekPlannerDay(dbf::Table& yearFile, const QString& date) {
  // A hit of the seek is not enough: a deleted row, or one whose DATE differs from the whole of
  // date, counts as no day.
  return yearFile.seek(date) && !yearFile.isDeleted() && yearFile.text(u"DATE") == date;
}

// Does not look for an existing row of date; a caller that wants one row per day seeks first, as
// postPlannerLine does.
void appendPlannerDay(dbf::Table& yearFile, const QString& date, const QString& lunar) {
  yearFile.append();
  yearFile.setText(u"DATE", date);
  yearFile.setText(u"LUNAR", lunar);
  yearFile.unlockRecord();
  yearFile.commit();
}

void writePlannerMemo(dbf::Table& yearFile, const QString& memo) {
  yearFile.lockRecord();
  yearFile.setText(u"STR1", plannerMemoSummary(memo));
  yearFile.setText(u"MEMO1", memo);
  yearFile.unlockRecord();
  yearFile.commit();
}

void postPlannerLine(dbf::Table& yearFile, const QString& date, const QString& lunar, const QString& line) {
  if (line.trimmed().isEmpty()) return;
  // Both ways leave the cursor on the day's row, which the memo read and write below rely on.
  if (!seekPlannerDay(yearFile, date)) appendPlannerDay(yearFile, date, lunar);
  writePlannerMemo(yearFile, plannerMemoWith(yearFile.text(u"MEMO1"), line));
}

void removePlannerLine(dbf::Table& yearFile, const QString& date, const QString& line) {
  if (line.trimmed().isEmpty() || !seekPlannerDay(yearFile, date)) return;
  const QString memo = plannerMemoWithout(yearFile.text(u"MEMO1"), line);
  if (memo.trimmed().isEmpty()) {
    deletePlannerDay(yearFile);
    return;
  }
  writePlannerMemo(yearFile, memo);
}

QList<PlannerSlot> plannerSlots(const dbf::Table& yearFile) {
  QList<PlannerSlot> entries;
  for (int slot = 1; slot <= kPlannerSlots; ++slot)
    entries.append({yearFile.text(slotField('H', slot)), yearFile.text(slotField('T', slot)).trimmed()});
  return entries;
}

void writePlannerSlots(dbf::Table& yearFile, const QList<PlannerSlot>& entries) {
  yearFile.lockRecord();
  for (int slot = 1; slot <= kPlannerSlots; ++slot) {
    // Past the end of entries, value gives an empty slot, so a list of two clears slots 3 to 30.
    const PlannerSlot value = entries.value(slot - 1);
    yearFile.setText(slotField('H', slot), value.time);
    yearFile.setText(slotField('T', slot), value.text);
  }
  yearFile.unlockRecord();
  yearFile.commit();
}

void writePlannerTexts(dbf::Table& yearFile, const QStringList& texts) {
  yearFile.lockRecord();
  for (int slot = 1; slot <= kPlannerSlots; ++slot) yearFile.setText(slotField('T', slot), texts.value(slot - 1));
  yearFile.unlockRecord();
  yearFile.commit();
}

void deletePlannerDay(dbf::Table& yearFile) {
  yearFile.lockRecord();
  yearFile.deleteRecord();
  yearFile.unlockRecord();
  yearFile.commit();
}

void recomputePlannerLunar(dbf::Table& yearFile) {
  // The walk follows DATE, which is not written here, so no row changes its place under the
  // cursor. It ends past the last row; the caller has to move back to a day.
  for (yearFile.goTop(); !yearFile.eof(); yearFile.skip()) {
    yearFile.lockRecord();
    yearFile.setText(u"LUNAR", plannerLunarOf(yearFile.text(u"DATE")));
    yearFile.unlockRecord();
    yearFile.commit();
  }
}
