#pragma once

#include "placement/ledger/agency_labels.h"

#include <QString>

namespace dbf {
class Table;
}

// The anniversaries of one customer (SLMS.DBF rows of its owner key) as the
// anniversary dialog TFormSLDays writes them: the row with a copy of the
// owner's label data, and its planner lines: one on the day as entered, in
// that day's year file, and for a yearly anniversary of another year one
// more on the same day of this year. Failures of the engine throw Failure;
// the planner lines are written first, the row after. User-interface thread
// only.

// The owner an anniversary belongs to.
struct AnniversaryOwner {
  QString key;   // the kind letter and the 10-character code
  QString name;  // written to SLMS06 and to the planner lines
};

// What the dialog's entry fields hold.
struct AnniversaryEntry {
  QString date;  // "YYYY.MM.DD", solar or lunar by mark
  QString mark;  // "양", "음" or blank
  QString text;
  QString note;
  bool yearly = true;
};

// The entry of the current row of anniversaries.
AnniversaryEntry anniversaryEntryOf(const dbf::Table& anniversaries);

// Saves entry for owner in anniversaries (open, tag SLMS01). New: a row is
// appended. Otherwise the current row is changed, its planner lines are
// removed first. label is the owner's label record; year is this year. The
// cursor stays on the row written.
void saveAnniversary(const QString& dataFolder, dbf::Table& anniversaries, bool isNew, const AnniversaryOwner& owner,
                     const aDMRecord& label, const AnniversaryEntry& entry, int year);

// Deletes the current row of anniversaries and its planner lines.
void deleteAnniversary(const QString& dataFolder, dbf::Table& anniversaries, int year);
