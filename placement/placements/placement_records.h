#pragma once

#include "placement/records/record_entry.h"

#include <QString>
#include <QStringList>

#include <array>

namespace dbf {
class Table;
}

// The rows of ILS.DBF: one job offer matched with up to five proposed job
// seekers (candidate blocks A to E). A placement is keyed by its number
// (ILS01, right-justified with blanks to 10, unique among live rows;
// row_numbers.h) and tied to its offer by ILS11, the offer's code as stored.
// Placements write no audit rows.
//
// Every routine works on a cursor opened through xOpenILS (or, for the
// offer, xOpenILY). Engine failures (a lock not had within the time-out, a
// missing table) throw Failure. User-interface thread only.

// One candidate block as its editor row holds it.
struct CandidateBlock {
  QString name;        // ILSx1, the seeker's name
  QString seekerCode;  // ILSx2, the seeker's ILM01 as stored; empty for a name typed by hand
  QString note;        // ILSx3
  QString state;       // ILSx4, a value of ILTABLE15.DBF or free text
};
using CandidateBlocks = std::array<CandidateBlock, 5>;

// A placement as its editor holds it.
struct PlacementEntry {
  QString number;          // ILS01 as typed
  RecordFields fields;     // every field of placementEntryFields(), as its edit holds it
  CandidateBlocks candidates;
};

// The fields the editor writes from its edits, as they stand: ILS04, ILS11,
// ILS12, ILS13, ILS17, ILS31 to ILS35, ILS42 to ILS48, ILS51 to ILS56,
// ILS61, ILS62.
const QStringList& placementEntryFields();

// The field of block (0 for A .. 4 for E) and kind (1 name, 2 code, 3 note,
// 4 state): candidateField(2, 3) is "ILSC3".
QString candidateField(int block, int kind);

// The current row as the editor shows it: the number, the offer code, the
// dates, times and telephones as stored, every other field trimmed; each
// block's name, note and state trimmed and its code as stored.
PlacementEntry readPlacementEntry(const dbf::Table& placements);

// How a write of the editor ended.
enum class PlacementWrite {
  Saved,
  NumberTaken,  // a live row holds the number: nothing written (the editor asks again)
  Vanished,     // the placement to change is gone (another user deleted it): nothing written
};

// Writes entry. With an empty previous number, a new row is appended under
// the table lock after a last test that no live row holds the number, so
// two PCs never store one number twice. Otherwise the live row of previous
// (as stored) is changed under its lock, its number included: a placement
// renumbered to a free number keeps its one row. A block whose trimmed name
// is blank is written empty in all four fields; the derived keys follow the
// fields (placement_keys.h). Text CP949 cannot hold is refused before
// anything is written (Failure(InvalidArgument) naming the field); a
// failure after an append leaves the new row deleted, not blank. The
// cursor stands on the written row afterwards.
PlacementWrite writePlacementEntry(dbf::Table& placements, const PlacementEntry& entry, const QString& previous);

// Writes the placement's postcode, address, detail (ILS31 to ILS33),
// telephone (ILS34) and mobile (ILS35) of fields over ILY31, ILY32, ILY33,
// ILY13 and ILY15 of the live job offer whose code is offerCode (aligned as
// stored), under its row lock, and rewrites the offer's SLM55 and SLM66 so
// the offer is found by its new telephones and address. False, with nothing
// written, when no live offer holds the code (a blank code included).
bool writeBackToOffer(dbf::Table& offers, const QString& offerCode, const RecordFields& fields);

// Sets the deleted flag of the current row under its lock and commits.
// False, with nothing written, when another user deleted it meanwhile.
bool deletePlacementRow(dbf::Table& placements);

// The filters of the two placement lists, the code reaching the engine only
// as a quoted literal (Failure(InvalidArgument) for one that cannot be).
// The placements of one offer: ILS11 = code (the code as stored, leading
// blanks included).
QString offerPlacementsFilter(const QString& offerCode);
// The placements in which a job seeker is a candidate: the untrimmed code
// as a substring of SLM67, so that it matches one 10-character group. A
// blank code, which would match every empty block, admits no row.
QString seekerPlacementsFilter(const QString& seekerCode);
