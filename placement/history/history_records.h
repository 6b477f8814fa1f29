#pragma once

#include "platform/dbf/table_model.h"

#include "placement/records/row_numbers.h"

#include <QString>

#include <array>

namespace dbf {
class Table;
}

// The rows of the consultation history ILH.DBF: one consultation with a job
// seeker ("M" + code) or a job offer ("Y" + code), keyed by its number
// (ILH01, right-justified with blanks to 10 and unique among live rows) and
// tied to its owner by ILH02. Every routine works on a cursor opened through
// xOpenILH and leaves the cursor's order as it found it.
//
// Engine failures (a lock not had within the time-out, a missing table)
// throw Failure. User-interface thread only.

inline constexpr int kHistoryNumberWidth = kRowNumberWidth;

// A consultation as its editor shows it.
struct HistoryEntry {
  QString number;      // ILH01
  QString date;        // ILH03 "YYYY.MM.DD"
  QString time;        // ILH04 "HH:MM"
  QString counsellor;  // ILH05
  QString method;      // ILH06 (lookup table 18)
  QString area;        // ILH07 (lookup table 19)
  std::array<QString, 3> content;  // ILH21 to ILH23
};

// The number as stored: trimmed and right-justified with blanks to 10 bytes.
QString historyNumberKey(QStringView typed);

// The filter of an owner's live rows: ( ILH02 = "key" ) .and. !deleted(),
// the key quoted by the engine's quoting routine.
QString ownerHistoryFilter(const QString& ownerKey);

// The columns of a grid of one owner's consultations (the placement
// editor's history page, the job-offer screen's history grid): date, time,
// counsellor, way, area, the three contents and the number.
QList<dbf::GridColumn> ownerHistoryColumns();

// ILH65, the content search key: the three lines trimmed, joined with ",".
QString historySearchKey(const HistoryEntry& entry);

// The current row; number, date and time as stored, the rest trimmed.
HistoryEntry readHistoryEntry(const dbf::Table& table);

// Seeks number (as stored) in order ILH01 and puts the order back. True, with
// the cursor on the row, when a live row holds it; the cursor stands where
// the seek left it otherwise.
bool seekHistoryNumber(dbf::Table& table, const QString& key);

// What NextHistoryCode proposes: the number after the last one in number
// order, counted up past the numbers live rows hold (row_numbers.h).
ProposedNumber proposeHistoryNumber(dbf::Table& table);

// How a write of the editor ended.
enum class HistoryWrite {
  Saved,
  Vanished,  // the row to change is gone (another user deleted it): nothing written
};

// Writes entry. With an empty previous number a new row is appended with
// entry's number and ownerKey. Otherwise the live row of previous (as stored)
// is changed under its lock, its number included: a consultation renumbered
// keeps its one row. ILH65 follows the content. A failure after an append
// leaves the new row deleted, not blank.
HistoryWrite writeHistoryEntry(dbf::Table& table, const HistoryEntry& entry, const QString& ownerKey,
                               const QString& previous);

// Sets the deleted flag of the current row under its lock and commits.
void deleteHistoryRow(dbf::Table& table);
