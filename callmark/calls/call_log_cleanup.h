#pragma once

#include <QString>

namespace dbf {
class Table;
}

// Cleaning the call logs by call date. The call logs are shared by every PC
// of the office: other PCs append calls and the company screen writes into
// rows while a clean-up runs, so every row is deleted under its own record
// lock (a row another PC holds is waited for, up to the lock time-out).

// The question before one call is deleted: the call's date, time,
// number, customer number and name of the log's current row, each on a
// line of its own.
QString callDeleteQuestion(const dbf::Table& log);

// Deletes the log's current row under its lock and commits.
void DeleteCall(dbf::Table& log);

// Opens the log a clean-up of tableKind works on: "T" the current log
// SLCIDT.DBF (xOpenSLCIDT), any other kind the archive SLCID.DBF
// (xOpenSLCID), writing at the commit level of real-time saving. Engine
// failures throw Failure.
void openCallLogOfKind(const QString& dataFolder, const QString& tableKind, dbf::Table& log);

// Deletes every row of log whose call date CIDDATE lies between from and to
// ("YYYY.MM.DD", compared as text, both included): in the order of tag
// CIDDATE from the first row at or after from until the first one after to.
// An end before the start deletes nothing. Returns how many rows were
// deleted; engine failures throw Failure, and the rows deleted before stay
// deleted.
int DeleteCallsBetween(dbf::Table& log, const QString& from, const QString& to);
