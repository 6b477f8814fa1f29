#pragma once

#include "platform/dbf/table.h"
#include "foundation/tables/table_layouts.h"

#include <QString>

// The audit log SLEVENT.DBF in the data folder: one row per insert, modify,
// delete or renumbering of a ledger record, per renumbering run and per
// clean-up of the system check, written before the record itself changes.
// The log only grows. Rows: date "YYYY.MM.DD" (SLEVENT01), time "HH:MM"
// (SLEVENT02), kind (SLEVENT03: the record's table tag, or "ONE"/"ALL"),
// action word (SLEVENT04), code before (SLEVENT05), code after or a
// restore's outcome (SLEVENT06), the session's user ID (SLEVENT07).
//
// User-interface thread only. Several processes append to one log at once;
// each append locks its new row for the moment of writing.

// The table's layout (character fields only), for the layout registry.
TableLayout auditLogLayout();

// Opens SLEVENT.DBF in dataFolder as every table opener does
// (table_openers.h): tags SLEVENT01 and SLEVENT05 built when the index is
// missing, shared, commit level by the openers' rule, order 1 (SLEVENT01).
// rebuild is ignored. The table is never created here: a missing
// SLEVENT.DBF throws Failure(NotFound) naming it.
void xOpenSLEVENT(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);

// Appends one row to audit (open on SLEVENT.DBF) with today's date, the
// time, kind, action, before, after and xUserID(), locked while it is
// written, then committed. Values longer than their field are cut by the
// table. Throws Failure: InvalidArgument for a character CP949 cannot hold
// (before anything is appended), Busy when the row cannot be appended or
// locked within the lock time-out, IoError.
void xLogEvent(const QString& kind, const QString& action, const QString& before, const QString& after,
               dbf::Table& audit);
