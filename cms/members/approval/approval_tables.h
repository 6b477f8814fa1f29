#pragma once

#include "platform/dbf/table.h"

#include <QList>
#include <QString>

#include <functional>

// The table work the CMS account-approval exchanges share: the day's
// request rows (DOCMEM/m<yyyymmdd>.DBF), the members (SLCMS.DBF), their
// history (SLCMSP.DBF, one row per payer and request date, found on the key
// payer + date + "000000") and the request history (SLCMSH.DBF, one row per
// date). Dates are "yyyy.mm.dd". Rows are locked one at a time while they
// are written and committed at once. Engine failures throw Failure.
// User-interface thread only.

namespace approval {

// The request row states.
inline const QString kReceived = QStringLiteral("23");
inline const QString kRefused = QStringLiteral("25");
inline const QString kApproved = QStringLiteral("21");
inline const QString kCancelled = QStringLiteral("26");
// The mark of the rows of the running send.
inline const QString kSelected = QStringLiteral("선택");

// Opens the day's rows of date in DMem02 (payer) order; the table and its
// folder are created when missing.
void openDay(const QString& dataFolder, const QString& date, dbf::Table& day, bool rebuild = false);

// The row numbers of table in its current order, taken before rows are
// changed or deleted.
QList<qint64> rowsInOrder(dbf::Table& table);

// Goes to the first row of payer (in DMem02 order) for which wanted() holds;
// false when none does.
bool seekDayRow(dbf::Table& day, const QString& payer, const std::function<bool()>& wanted);

// Goes to the member whose field (SLCMS01 or SLCMS02, a tag of the same
// name) holds value; false when none does.
bool seekMember(dbf::Table& members, const QString& field, const QString& value);

// Goes to the history row of payer and date; with openOnly, one whose state
// is not "21" (an approval is never rewritten by a later exchange of its
// date). False when none.
bool seekHistory(dbf::Table& history, const QString& payer, const QString& date, bool openOnly);

// Whether the history of payer and date shows its approval: rows of the
// date, none of them waiting any more.
bool historyShowsApproval(dbf::Table& history, const QString& payer, const QString& date);

// The history row of payer and date that is not an approval, appended
// (with payer, date and "000000") when missing; it stands locked.
void takeHistory(dbf::Table& history, const QString& payer, const QString& date);

// Goes to the request history row of date; false when none.
bool seekRequestDay(dbf::Table& requests, const QString& date);
// The request history row of date, appended when missing; it stands locked.
void takeRequestDay(dbf::Table& requests, const QString& date);

// Locks the current row (an appended one is locked already), lets fill set
// its fields, commits and unlocks it.
void writeRow(dbf::Table& table, const std::function<void()>& fill);
// Deletes the current row under its lock.
void deleteRow(dbf::Table& table);

// Now as "YYYY.MM.DD HH:MM".
QString minuteNow();

// "yyyymmdd" of date "yyyy.mm.dd".
QString compactDate(const QString& date);

// A member's planned state after the request kind ("N1" for "N"), or its
// sent state ("N2") with sent.
QString plannedState(const QString& kind, bool sent = false);

// "N2", "U2" or "D2" made "N1", "U1" or "D1"; any other state unchanged.
QString unsentState(const QString& state);

// Whether state is a planned one ("N1", "U1", "D1"): the member goes with
// the next request file.
bool isPlannedState(const QString& state);
// Whether state is a sent one ("N2", "U2", "D2"): the member waits for the
// bank's results.
bool isSentState(const QString& state);

}  // namespace approval
