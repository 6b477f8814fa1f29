#pragma once

#include "placement/ledger/agency_labels.h"

#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// The owners whose label data the anniversary list copies into its rows:
// their table, opened by the host and ordered by its code tag, the reader
// of one owner's label record, and the kind letters of the owner keys that
// table holds ("M" for job seekers; "Y" and "T" for job offers).
struct AnniversaryOwners {
  dbf::Table* table = nullptr;  // not owned
  LabelReader readLabel = nullptr;
  QString kinds;
};

// Called once per row with the rows done and the rows to do.
using RecalculationProgress = std::function<void(qint64 done, qint64 total)>;

// The yearly recalculation of the anniversary list, over its open SLMS.DBF
// cursor anniversaries: every row of the list's base filter
// (anniversary_filters.h), in record order, gets this year's solar and
// lunar dates (SLDM05, SLDM06), the age (SLDM04), the owner's code and kind
// (SLMS00, SLDM13) copied from its key; a row whose kind letter is one of
// owners.kinds also gets a fresh copy of its owner's label data (one seek
// in the owners' table): name, sex, phones, class, work and home address,
// company, department, title, label kind and SMS flag. A row of another
// kind keeps the label data it has: the owners' table knows nobody of it.
//
// Each row is written under its lock; the rows reach the file with one
// commit at the end (the engine's bulk mode), which also happens when a
// Failure ends the walk, so the rows done stay done. The cursor is left
// under the base filter, in the order it had, at its last row.
// Failures of the engine pass on. User-interface thread only.
void recalculateAnniversaries(dbf::Table& anniversaries, const AnniversaryOwners& owners, int year,
                              const RecalculationProgress& progress = {});

// Copies an owner's label record into the current row of SLMS.DBF: name
// (SLMS06), sex, phones, class, work and home address, company, department,
// title, label kind (SLDM39: "0" for none, else the address the owner has)
// and SMS flag. The row must be locked or new.
void writeAnniversaryLabel(dbf::Table& row, const aDMRecord& label);
