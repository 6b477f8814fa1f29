#pragma once

#include "platform/dbf/table_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace dbf {
class Table;
}

// One entry of the consultation log (SLFRONT.DBF): what the log screen's
// panel shows and saves, the defaults of a new entry, and the search key
// the quick search looks in. Plain routines; the screen shows them.

// The details of a caller handed to the log before a new entry (callmark):
// the caller's number as shown, the customer text and the customer number.
struct FrontCaller {
  QString number;
  QString customer;
  QString customerNo;
};

// The fields of one entry as the panel holds them.
struct FrontEntry {
  QString date;        // SLFRONT01 "YYYY.MM.DD"
  QString time;        // SLFRONT02 "HH:MM"
  QString counsellor;  // SLFRONT03
  QString customer;    // SLFRONT04
  QString phone;       // SLFRONT05
  QString subject;     // SLFRONT06
  QString doneDate;    // SLFRONT07
  QString doneTime;    // SLFRONT08
  QString handler;     // SLFRONT09
  QString customerNo;  // SLFRONT10, as stored (right-aligned in 10)
  QString mobile;      // SLFRONT12
  QStringList further = QStringList(5);  // SLFRONT11, SLFRONT13 to SLFRONT16
  bool done = false;   // SLFRONT77 "완료"
  QString memo;        // SLFRONT88

  bool operator==(const FrontEntry&) const = default;
};

// The fields of the further texts, in their order.
const QStringList& frontFurtherFields();

// A new entry at now: date and time now, the remembered counsellor, the
// caller's customer text and number, mobile "01"; the caller's number goes
// into the mobile when it begins with "01", else into the phone.
FrontEntry newFrontEntry(const FrontCaller& caller, const QString& counsellor, const QDateTime& now);

// The entry of the table's current row; the counsellor, customer, subject,
// handler and further texts trimmed, the rest as stored.
FrontEntry readFrontEntry(const dbf::Table& table);

// Writes entry into the table's current row (which the caller has locked):
// SLFRONT01 to SLFRONT16, the done mark, "good" in SLFRONT99, the search
// key and the memo. Failure(InvalidArgument) for a text the table cannot
// hold.
void writeFrontEntry(dbf::Table& table, const FrontEntry& entry);

// SLFRONT65: customer + subject + phone + "," + mobile, without any blank
// or "-".
QString frontSearchKey(const QString& customer, const QString& subject, const QString& phone, const QString& mobile);

// The window width kept in SLFRONT.INI: a number from 1022 to 1154 (below
// and above, and text that is no number, clamp; no number gives 1022).
int frontWindowWidth(const QString& stored);

// "【 YYYY.MM.DD/<weekday letter> 】 ", the clock's prefix.
QString frontClockPrefix(QDate today);

// The log's grid: consultation date and time, counsellor, customer, its
// number, phone, mobile, subject, done mark, handling date, handler and
// time, the five further texts.
QList<dbf::GridColumn> frontGridColumns();
