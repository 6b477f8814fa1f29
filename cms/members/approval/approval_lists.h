#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace dbf {
class Table;
}

// What the account-approval screens list and store, without a window: the
// request date they propose, the pending members, the request history, the
// day's request rows and their counts, and the CMS banks for the bank
// picker. Texts are as the grids show them. Engine failures throw Failure.
// User-interface thread only.

// The most rows a grid of these screens takes.
inline constexpr int kApprovalGridRows = 2000;
inline constexpr int kBankPickerRows = 100;

// The request date proposed at now, "yyyy.mm.dd": today until 11:59,
// tomorrow from 12:00, moved on to the first working day.
QString approvalRequestDate(const QDateTime& now);

// The word of a member state ("N1" "신규예정" ... "13" "보류회원"; "" for
// any other).
QString approvalStateWord(const QString& state);

// A member waiting for its account request (SLCMS51 "1", SLCMS21 "N1",
// "U1" or "D1"): the 13 cells of the member grid (cell 1 "제외") and whether
// it is excluded (SLCMS20 "0").
struct PendingMember {
  QStringList cells;
  bool excluded = false;
};

struct PendingMembers {
  QList<PendingMember> rows;  // in customer order, at most kApprovalGridRows
  qint64 matching = 0;        // all members that wait
};
PendingMembers loadPendingMembers(const QString& dataFolder);

// Stores the exclusion tick of the member with customer number customer:
// SLCMS20 "0" excluded, "1" not. False (nothing written) when the member is
// not there.
bool setMemberExcluded(const QString& dataFolder, const QString& customer, bool excluded);

// The 8 cells of each request history row, newest date first, at most
// kApprovalGridRows.
QList<QStringList> loadRequestHistory(const QString& dataFolder);

// The members of the day's rows: all, those not refused ("성공"), those
// refused ("실패"), each member once by its latest row of the date (a
// refusal stays beside the request sent again after it).
struct DayCounts {
  int all = 0;
  int success = 0;
  int failure = 0;
};
DayCounts countDayRows(const QString& dataFolder, const QString& date);
// The same over the day's rows opened by approval::openDay; the cursor ends
// past the last row.
DayCounts countDayRows(dbf::Table& day);
// Writes the counts into the request history row of date, when there is one.
void storeDayCounts(const QString& dataFolder, const QString& date, const DayCounts& counts);

// The 12 cells of the day's rows in customer order, at most
// kApprovalGridRows: filter "SM" all, "CM" not refused, "EM" refused.
QList<QStringList> loadDayRows(const QString& dataFolder, const QString& date, const QString& filter);

// The customer number of the member whose payer number is payer ("" when
// none).
QString customerOfPayer(const QString& dataFolder, const QString& payer);

struct CmsBank {
  QString code;
  QString name;
};
// The banks of SLCMSBK.DBF in code order (only virtual-account banks,
// CMSBK12 "1", with virtualOnly), at most kBankPickerRows.
QList<CmsBank> loadCmsBanks(const QString& dataFolder, bool virtualOnly);

// An account or birth/business number as exported member data shows it:
// its first two characters made "**".
QString maskedNumber(const QString& number);
