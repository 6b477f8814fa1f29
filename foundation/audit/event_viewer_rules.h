#pragma once

#include "platform/dbf/table.h"

#include <QString>

#include <functional>

// What the audit log viewer (event_viewer.h) does to the log, apart from
// its window: the filter of an export's period and the restore of a deleted
// record. QtCore only.

// The filter of the rows of SLEVENT.DBF dated in the range a TFormSLScope92
// returned (scope_dialogs.h): scopeMode 1 the day from, 2 the month from
// ("YYYY.MM"), 3 the days from to to, both included. Dates are compared as
// the "YYYY.MM.DD" texts the log holds; the texts enter the expression only
// as literals (dbf::quoteLiteral), so a typed text cannot change it. Empty
// for scopeMode 0 (nothing chosen). Failure(InvalidArgument) for a text that
// cannot be quoted.
QString eventPeriodFilter(int scopeMode, const QString& from, const QString& to);

// Restores the deleted record of the log's current row.
// code: SLEVENT05 as stored; kind: SLEVENT03 trimmed ("ILM", "ILY", "SLC").
// Returns true when the record was restored. None installed counts as a
// refusal.
using EventRestorer = std::function<bool(const QString& code, const QString& kind)>;

enum class EventRestore {
  NotADeletion,  // the row's action is not "삭제": nothing to restore, nothing changed
  Unsupported,   // the row's kind is "CRD": not supported, nothing changed
  Restored,      // the restorer succeeded: "복구성공" written
  Failed,        // the restorer refused: "복구실패" written
};

// On the current row of log (open on SLEVENT.DBF): locks the row, calls
// restorer with its code and kind, writes the outcome into SLEVENT06,
// unlocks, commits and moves to the next row of the current order. A
// Failure of the engine or of the restorer leaves the row as it was,
// unlocked, and passes on.
EventRestore restoreDeletedRecord(dbf::Table& log, const EventRestorer& restorer);
