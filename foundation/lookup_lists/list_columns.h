#pragma once

#include "platform/dbf/table.h"

#include <QStringList>

#include <functional>

// Lists kept one per column of a table without an index (the lookup lists
// of SLWITH.DBF, the other-detail pick lists of SLCOMT.DBF): row k holds
// entry k of every list, a list runs over all rows of the table (deleted or
// not), and a blank cell is a blank entry. Inserting into or deleting from
// one list shifts its column (and only its column) through the rows, so the
// other lists keep their entries where they are; no row is ever removed.
//
// A shift rewrites a column row by row. It runs while the cursor holds the
// whole table locked, so another PC's shift or edit cannot interleave with
// it: an edit saved meanwhile waits for the lock, and one saved before is
// carried along with its list. A shift walks the column once, keeping one
// row's entries in memory, so a list may be of any length.
//
// Failures of the engine throw Failure and end the caller's command: Busy
// when the table cannot be locked within the lock time-out (nothing has
// changed then), InvalidArgument, IoError. User-interface thread only.

// Runs work while table is locked as a whole, with its writes forced to
// disk once at the end rather than row by row. When work throws, the
// cursor's pending change is dropped before the lock goes, so no
// half-written row follows it; the lock is released either way.
void holdingListTable(dbf::Table& table, const std::function<void()>& work);

// Inserts a blank entry below entry current (0: before the first; past the
// last: after it) into the lists of fields: one blank row is appended, and
// the entries below current move one row down. The cursor stands on the
// new blank entry afterwards. Holds the table (holdingListTable).
void insertBlankListEntry(dbf::Table& table, const QStringList& fields, qint64 current);

// Deletes entry current (1-based) from the lists of fields: the entries
// after it move one row up and the last row's entry becomes blank. The
// cursor stands on row current afterwards (the end when there is no such
// row, which changes nothing). Holds the table (holdingListTable).
void deleteListEntry(dbf::Table& table, const QStringList& fields, qint64 current);

// The two shifts for a caller that already holds the table.
void shiftInBlankEntry(dbf::Table& table, const QStringList& fields, qint64 current);
void shiftOutEntry(dbf::Table& table, const QStringList& fields, qint64 current);
