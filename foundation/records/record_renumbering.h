#pragma once

#include "platform/dbf/table.h"

#include <QString>

#include <functional>
#include <optional>

// The table work of record renumbering: giving the current record of a
// register a new code, or new consecutive codes from the current record on.
// Codes are stored right-aligned in 10 characters; the table has an index
// tag named as its code field. The dialogs and the object that owners drive
// live in lib_proc_change.h.
//
// Engine failures (a record locked elsewhere beyond the time-out, I/O) throw
// Failure; the records written before stay changed. User-interface thread.

constexpr int kRecordCodeWidth = 10;

// The code as stored: typed trimmed and left-padded with blanks to 10.
QString renumberingCode(QStringView typed);

// The number of the record after the current one in the table's current
// order, or none when the current one is the last. The table is left on
// the current record.
std::optional<qint64> followingRecord(dbf::Table& table);

enum class NewCodeCheck {
  Accepted,
  Blank,    // the new code is blank
  Refused,  // the new code holds what no code may (record_code.h)
  Exists,   // a record already holds it, one marked deleted too
};

// Checks code (as stored) for a renumbering: checked against what a code may
// hold, then looked up in the tag named keyField; rows marked deleted count,
// as numbering never hands their codes out again. The table's order and
// current record are kept. Failure(NotFound) when the table has no such tag.
NewCodeCheck checkNewCode(dbf::Table& table, const QString& keyField, const QString& code);

// Goes to record recNo, locks it, writes code into keyField (and
// secondValue into secondField when that is not blank), unlocks and
// commits. The table stays on that record.
void writeRecordCode(dbf::Table& table, qint64 recNo, const QString& keyField, const QString& code,
                     const QString& secondField = {}, const QString& secondValue = {});

// Called after each changed record with the old and the new code as stored.
using RenumberingCallback = std::function<void(const QString& oldCode, const QString& newCode)>;

enum class RenumberingEnd {
  Stopped,      // the user stopped the run
  Duplicate,    // the next new code is held by a record (a deleted one too); that record is unchanged
  EndOfTable,   // the last record was changed
  BackAtStart,  // the next record was the one the run started on
};

// Renumbers from the current record of table on, in its current order,
// starting with firstCode (as stored) and counting on with xNextCode.
// Writes the audit row ("ALL", "자동", first old code, firstCode) to audit,
// then for each record: looks the new code up (a record holding it stops
// the run before this one changes), calls stepAndStopped (which advances
// the caller's counter and returns true when the user asked to stop),
// writes the code, calls onChange (when set) and writes the audit row
// ("ONE", "변경", old, new). The next record is taken in the order current
// before the record's code changed. Returns why the run ended.
RenumberingEnd renumberFrom(dbf::Table& table, dbf::Table& audit, const QString& keyField,
                            const QString& firstCode, const RenumberingCallback& onChange,
                            const std::function<bool()>& stepAndStopped);

enum class RecordFileRename {
  Renamed,
  NoFile,        // from does not exist: nothing to do
  TargetExists,  // to exists already: nothing was touched, the owner reports it
};

// Renames a record's file (memo, picture, photo) from one code's name to
// another's; an existing file is never overwritten. Failure(IoError) when
// the rename itself fails.
RecordFileRename renameRecordFile(const QString& from, const QString& to);
