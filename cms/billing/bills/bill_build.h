#pragma once

#include <QDate>
#include <QString>

// The build of one collection method's bills of a month: the regular bill
// of every admitted member of SLCMS.DBF in BILL/M<yyyymm>.DBF, then the
// rules over every row of the month of that method (bill_rules.h).
//
// What the build needs besides the month and the method.
struct BillBuildContext {
  QString dataFolder;  // openerDataFolder()
  QDate today;
  QString cmsMode;      // SLUSER.INI [SERVER] CMS
  QString arrearsMode;  // SLCashBill.INI [SET] MStat
};

// The context of this PC's settings for dataFolder, today.
BillBuildContext billBuildContext(const QString& dataFolder, QDate today = QDate::currentDate());

// BuildTab: builds the bills of method ("1" to "4") for shownMonth
// ("yyyy.mm"). The month's and the previous month's files are opened (and
// created when missing) through xOpenBillM, the members through xOpenSLCMS.
//
// First pass, over the members of the method in natural order: the
// member's regular bill (BCMS32 blank) is found, or appended while the
// build holds the month file's table lock, so that two PCs building the
// month at once never append two bills for one member (the second waits
// for the lock, then finds the bill); the member's values, the arrears of
// the previous month's bill and the due amount go into it; in the current
// month the member's arrears SLCMS13 are written (at the end, as the bill
// then stands). Second pass, over the
// month's rows of the method (regular and extra, natural order): the
// method, account, start-month, cap, last-month and amount rules.
//
// Where the rules move a member's bill to another state, the next build
// would start from that state (a stopped bill taken back then carries the
// previous month's rest, a failed bill in its first month counts as
// planned): the build runs on from there at once, so the month and the
// member's arrears come out the same however often the month is built.
//
// Both passes work on the rows in memory; at the end each row whose values
// changed is written once, under its record lock, and an unchanged row is
// not written at all: a build that finds nothing to change writes nothing.
// The month file and the member table are in the engine's fast mode while
// the build runs (one flush at the end).
// Failures of the engine end the build with Failure; rows written until
// then stay. User-interface thread or one worker thread.
void BuildTab(const BillBuildContext& context, const QString& method, const QString& shownMonth);
