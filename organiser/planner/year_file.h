#pragma once

#include <QList>
#include <QString>

namespace dbf {
class Table;
}

// The planner's year file TIME/SL<yyyy>.DBF of the data folder: one row per
// day ("YYYY.MM.DD" in DATE, tag DATE), its lunar date, the day memo MEMO1
// with its summary STR1, and thirty time slots H01..H30 / T01..T30. Every
// write locks the current row, writes, unlocks and commits. Failures of the
// engine throw Failure. User-interface thread only.

// One time slot: the time as its box shows it ("HH:MM", or "  :  " when
// empty) and its text.
struct PlannerSlot {
  QString time;
  QString text;

  bool operator==(const PlannerSlot&) const = default;
};

inline constexpr int kPlannerSlots = 30;

// The time of an empty slot's box.
inline constexpr char16_t kBlankSlotTime[] = u"  :  ";

// The slots ordered as the planner keeps them: the slots with a time in
// ascending order of the time text, then the slots without one.
QList<PlannerSlot> orderedSlots(QList<PlannerSlot> entries);

// The first slot (0-based) whose time is time; -1 when none is.
int slotOfTime(const QList<PlannerSlot>& entries, const QString& time);

// Opens the year file of year in dataFolder (created with its folder when
// missing) with real-time saving, in the order of tag DATE.
void openYearFile(const QString& dataFolder, dbf::Table& yearFile, int year);

// The lunar date of a solar date "YYYY.MM.DD" ("0000.00.00" out of range).
QString plannerLunarOf(const QString& solarDate);

// Moves to the live row of date; false (the cursor where the seek left it)
// when there is none.
bool seekPlannerDay(dbf::Table& yearFile, const QString& date);

// Appends a row for date with its lunar date and stays on it.
void appendPlannerDay(dbf::Table& yearFile, const QString& date, const QString& lunar);

// Writes memo into MEMO1 of the current row and its summary into STR1.
void writePlannerMemo(dbf::Table& yearFile, const QString& memo);

// Puts line into the memo of date (plannerMemoWith), first appending the
// day with lunar when the file has no live row of it. A blank line writes
// nothing.
void postPlannerLine(dbf::Table& yearFile, const QString& date, const QString& lunar, const QString& line);

// Removes line from the memo of date (plannerMemoWithout); a day whose memo
// is blank after that is deleted. Nothing happens without a live row of the
// date or for a blank line.
void removePlannerLine(dbf::Table& yearFile, const QString& date, const QString& line);

// The thirty slots of the current row, as the boxes show them.
QList<PlannerSlot> plannerSlots(const dbf::Table& yearFile);
// Writes the thirty slots (times and texts) of the current row.
void writePlannerSlots(dbf::Table& yearFile, const QList<PlannerSlot>& entries);
// Writes the thirty texts of the current row, leaving the times.
void writePlannerTexts(dbf::Table& yearFile, const QStringList& texts);

// Sets the deleted flag of the current row.
void deletePlannerDay(dbf::Table& yearFile);

// Writes the lunar date of every row's DATE into LUNAR, in DATE order.
void recomputePlannerLunar(dbf::Table& yearFile);
