#pragma once

namespace dbf {
class Table;
}
struct Ledger;

// Deletes the record records stands on (the ledger's table), the user
// having said yes:
//  1. locks the record (waiting up to the lock time-out) and reads it again;
//  2. writes the audit row into audit (open on SLEVENT.DBF): kind
//     ledger.tag, "삭제", the code as stored, no code after;
//  3. job seekers: removes the photo files of the code (.jpg, .jpeg, .bmp,
//     .ico, .emf, .wmf in the data folder's Image folder);
//  4. runs the ledger's cascade with the code as stored (dependant_delete.h);
//  5. sets the record's deleted flag, unlocks it and commits.
// Placements and the memo file stay. The lock comes first, so a record that
// another PC holds stops the delete before anything is written:
// Failure(Busy). A record another PC deleted meanwhile is left alone and
// false is returned; true once deleted. A failure after the lock ends the
// call with the steps done so far left done and the record unlocked.
// Nothing happens, and false is returned, when records stands at the end.
bool deleteLedgerRecord(const Ledger& ledger, dbf::Table& records, dbf::Table& audit);
