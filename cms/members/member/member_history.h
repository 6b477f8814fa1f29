#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The event history of one member (SLCMSP.DBF) as the member screen lists
// it: five views (all events, then one per collection method), the two
// view filters, the totals, the total paid kept in SLCMS16 and the delete
// of one event. A member's rows are found by seeking its customer number on
// the tag SLCMSP01 and walking its key, in billing-month order. No window;
// user-interface thread only. Engine failures throw Failure.

// The views, in the screen's tab order; the four by method list the events
// of method "1" to "4".
enum class HistoryView { All = 0, Bank = 1, Virtual = 2, Card = 3, Cash = 4 };

struct HistoryFilter {
  bool amountsOnly = false;    // events without an amount are left out
  bool completedOnly = false;  // only paid events ("11", "12")
};

struct HistoryRow {
  qint64 recNo = 0;  // of the SLCMSP.DBF row
  QString month, method, code, date, payer, remark, bank, account, holder;  // trimmed
  qint64 amount = 0;
};

struct HistoryList {
  QList<HistoryRow> rows;  // at most historyRowLimit
  // The views of all events, auto-transfer and cash: the paid events
  // listed; the virtual-account and card views: every event listed (a
  // cancellation's negative amount lowers it).
  qint64 total = 0;
};

constexpr int historyRowLimit = 1000;

HistoryList readMemberHistory(const QString& dataFolder, const QString& customerNo, HistoryView view,
                              HistoryFilter filter);

// Writes SLCMS16 = the amounts of all the member's paid events, however
// many, when it differs from what is stored; returns the total. A customer
// without a member row is written nothing; a member with a card booking in
// flight (bookings_in_flight.h) neither, and the total stored is returned.
qint64 storeTotalPaid(const QString& dataFolder, const QString& customerNo);

// The grid of a view: its column titles (the last one "자료위치", the row
// number of the event), and the cells of a listed row numbered seq. With
// masked, the row's number is maskedHistoryNumber's.
QStringList historyColumns(HistoryView view);
QStringList historyCells(HistoryView view, const HistoryRow& row, int seq, bool masked = false);
// The number of an event as every export shows it: a card number (method
// "3") with "****" for its first four digits, an account number with "**"
// for its first two characters.
QString maskedHistoryNumber(const HistoryRow& row);
// The amount as the grids and footers show it ("99,999,999").
QString historyAmount(qint64 amount);

// Deletes the event in row recNo of SLCMSP.DBF after writing the audit row
// (kind "CMS", the customer number before, the event's date after).
// Refused, writing nothing, without the delete right; NoRow when recNo is
// not a live row.
enum class HistoryDelete { Deleted, NoRight, NoRow };
HistoryDelete deleteHistoryRow(const QString& dataFolder, qint64 recNo);
