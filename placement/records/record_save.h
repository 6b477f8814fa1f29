#pragma once

#include "placement/records/record_numbering.h"
#include "foundation/screens/screen_mode.h"

#include <functional>
#include <optional>

namespace dbf {
class Table;
}
struct Ledger;
struct RecordEntry;

// The tables a record screen (or any other writer of the ledger) saves and
// deletes through: the ledger's table, open through its opener with the
// real-time-save flag, and the audit log SLEVENT.DBF. Not owned.
struct LedgerTables {
  const Ledger& ledger;
  dbf::Table& records;
  dbf::Table& audit;
};

// Asked while the code of a new record is held by a live record:
// "관리번호는\r중복되어서는 안됩니다.!\r\r새로운 관리번호를 자동으로 부여한 후\r
// 저장하겠습니까 ?" (duplicateCodeQuestion()). True: take the next code and
// try again; false: save nothing. Screens answer it with xAsk.
using DuplicateQuestion = std::function<bool()>;

QString duplicateCodeQuestion();

struct SaveOutcome {
  bool saved = false;  // false: the duplicate question was answered No; nothing was written
  // Set when the code was renumbered: the last proposal, for the screen's
  // "LastNo" label (entry.code holds its nextCode).
  std::optional<CodeProposal> renumbered;
};

// Saves entry in mode Insert (a new record) or Modify (the record tables
// .records stands on), in this order:
//  1. Insert: under the table lock (Table::lockTable), looks the code up
//     among the live records; while one holds it (or the code is blank),
//     releases the lock, asks, and on Yes takes the next code
//     (nextRecordCode) into entry.code and looks again under the lock. The
//     lock is never held while the question waits. Modify: locks the row.
//  2. Writes the audit row (kind ledger.tag, action "입력" / "수정", the code,
//     no second key) before the record is touched.
//  3. Insert: appends a row and sets the code, still under the table lock,
//     so two PCs never store one code twice.
//  4. Writes every entry field, the two flags (SLM39 ledger.mailingTicked or
//     "0", SLM49 "1" or "0") and the search keys built from the entry,
//     unlocks and commits; then releases the table lock.
//  5. Saves the memo to the record's memo file (xSaveMemo: an empty memo
//     removes the file).
// Modify writes no code and makes no duplicate test. The table stands on the
// saved record afterwards, in its own order and filter.
//
// A value that CP949 cannot hold is refused before anything is written:
// Failure(InvalidArgument) naming the field. Engine and I/O failures throw
// Failure; a row appended by a failed save is marked deleted again, and no
// lock outlives the call. REQUIRES: mode is Insert or Modify.
SaveOutcome saveLedgerRecord(const LedgerTables& tables, ScreenMode mode, RecordEntry& entry,
                             const DuplicateQuestion& askRenumber);
