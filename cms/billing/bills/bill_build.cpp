#include "cms/billing/bills/bill_build.h"

#include "cms/billing/bills/bill_rules.h"
#include "cms/billing/settings/collection_settings.h"
#include "cms/members/records/bill_states.h"
#include "foundation/journal/request_journal.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"

#include <QMap>
#include <QTime>

#include <optional>

namespace {

// A bill as read from the file, and as the build makes it.
struct TouchedBill {
  BillRow read;
  BillRow built;
};
using TouchedBills = QMap<qint64, TouchedBill>;

// What the first pass applied to a member's regular bill, kept for the
// settling step and the member's arrears.
struct MemberBill {
  qint64 memberRecNo = 0;
  BillMember member;
  QString currentState;
  QString previousState;
  qint64 carried = 0;  // the previous bill's rest
  qint64 arrears = 0;  // what the first pass put into the bill
};

QString billBuildField(const dbf::Table& table, QStringView name) { return trimRightSpaceAndControls(table.text(name)); }

BillMember readMember(const dbf::Table& members, const QString& accountField) {
  BillMember m;
  m.found = true;
  m.SLCMS01 = members.text(u"SLCMS01");
  m.SLCMS02 = billBuildField(members, u"SLCMS02");
  m.SLCMS06 = billBuildField(members, u"SLCMS06");
  m.SLCMS23 = billBuildField(members, u"SLCMS23");
  m.SLCMS31 = billBuildField(members, u"SLCMS31");
  m.SLCMS32 = billBuildField(members, u"SLCMS32");
  m.SLCMS51 = billBuildField(members, u"SLCMS51");
  m.SLCMS91 = billBuildField(members, u"SLCMS91");
  m.accountState = billBuildField(members, accountField);
  m.SLCMS07 = static_cast<qint64>(members.number(u"SLCMS07"));
  m.SLCMS15 = static_cast<qint64>(members.number(u"SLCMS15"));
  m.SLCMS16 = static_cast<qint64>(members.number(u"SLCMS16"));
  return m;
}

// The regular bill of customer (SLCMS01 as stored): a blank BCMS32 after
// the number, so an extra row is never taken for it. The cursor stands on
// it when found.
bool seekRegularBill(dbf::Table& bills, const QString& customer) { return bills.seek(xPadRight(customer, 10) + u' '); }

// The row as the build holds it: its version in touched, or as read now.
BillRow currentVersion(const dbf::Table& bills, const TouchedBills& touched) {
  const auto it = touched.constFind(bills.recNo());
  return it != touched.cend() ? it->built : readBillRow(bills);
}

// The member's regular bill, appended when there is none, under the month
// file's table lock: another PC that appended it meanwhile is seen then.
// (A failure leaves the lock to the table's close.)
BillRow appendRegularBill(dbf::Table& bills, const BillMember& member, const QString& startTime) {
  bills.lockTable();
  if (!seekRegularBill(bills, member.SLCMS01)) {
    bills.append();
    reachJournalPoint(QStringLiteral("BILL.build.blank"));
    bills.setText(u"BCMS01", member.SLCMS01);
    bills.setNumber(u"BCMS07", static_cast<double>(member.SLCMS07));
    bills.setText(u"BCMS23", startTime);
    bills.setText(u"BCMS21", bill_state::kPlanned);
    bills.setText(u"BCMS20", u"1");
    bills.commit();
  }
  const BillRow row = readBillRow(bills);
  bills.unlockTable();
  bills.unlockRecord();
  return row;
}

// Drops the blank rows a build stopped between its append and the row's
// first write left behind (a bill always names its customer), so that the
// build completes the month as if the stopped one had never begun. Under
// the table lock: a build of another PC is never caught mid-append.
void dropInterruptedAppends(dbf::Table& bills) {
  const int order = bills.order();
  bills.lockTable();
  bills.setOrder(0);
  for (bills.goTop(); !bills.eof(); bills.skip())
    if (xIsBlank(bills.text(u"BCMS01"))) bills.deleteRecord();
  bills.unlockTable();
  bills.setOrder(order);
}

// Writes the arrears of the member in row recNo when they changed.
void writeMemberArrears(dbf::Table& members, qint64 recNo, qint64 arrears) {
  members.go(recNo);
  if (static_cast<qint64>(members.number(u"SLCMS13")) == arrears && !xIsBlank(members.text(u"SLCMS13"))) return;
  members.lockRecord();
  members.setNumber(u"SLCMS13", static_cast<double>(arrears));
  members.unlockRecord();
}

}  // namespace

BillBuildContext billBuildContext(const QString& dataFolder, QDate today) {
  return {dataFolder, today, cmsCollectionMode(), cmsArrearsMode()};
}

void BuildTab(const BillBuildContext& context, const QString& method, const QString& shownMonth) {
  const QString period = QString(shownMonth).remove(u'.');
  const QString todayMonth = context.today.toString(QStringLiteral("yyyy.MM"));
  const bool currentMonth = shownMonth == todayMonth;
  const bool refreshAmount = shownMonth >= todayMonth;
  const QString startTime = QTime::currentTime().toString(QStringLiteral("hhmmss"));
  const QString accountField = billAccountStateField(method);

  dbf::Table bills, previous, members;
  xOpenBillM(context.dataFolder, bills, true, false, period);
  xOpenBillM(context.dataFolder, previous, true, false, xPrevMonth(period));
  xOpenSLCMS(context.dataFolder, members, true, false);
  dropInterruptedAppends(bills);
  // The members' arrears are figures the next build makes again: they are
  // written without a disk flush per row too.
  bills.setFastMode(true);
  members.setFastMode(true);
  TouchedBills touched;
  QMap<qint64, MemberBill> memberBills;  // by the bill's row

  // First pass: the members of the method and their regular bills.
  members.setOrder(0);
  for (members.goTop(); !members.eof(); members.skip()) {
    if (billBuildField(members, u"SLCMS51") != method) continue;
    const BillMember member = readMember(members, accountField);
    std::optional<BillRow> bill;
    if (seekRegularBill(bills, member.SLCMS01)) bill = currentVersion(bills, touched);
    QString currentState = bill ? bill->BCMS21 : QStringLiteral("xx");
    if (!admitsMember(method, context.cmsMode, currentState, member.accountState)) continue;

    MemberBill entry{members.recNo(), member, currentState, QStringLiteral("xx")};
    if (seekRegularBill(previous, member.SLCMS01)) {
      entry.previousState = billBuildField(previous, u"BCMS21");
      entry.carried = static_cast<qint64>(previous.number(u"BCMS96") - previous.number(u"BCMS98"));
    }
    if (!bill) {
      bill = appendRegularBill(bills, member, startTime);
      reachJournalPoint(QStringLiteral("BILL.build.appended"));
      if (touched.contains(bill->recNo)) bill = touched[bill->recNo].built;
      entry.currentState = bill->BCMS21;
    }
    if (!touched.contains(bill->recNo)) touched.insert(bill->recNo, {*bill, *bill});
    entry.arrears = entry.currentState != bill_state::kStopped ? entry.carried : 0;
    applyMemberToBill(touched[bill->recNo].built, method, entry.currentState, entry.previousState, entry.arrears,
                      member, refreshAmount);
    memberBills.insert(bill->recNo, entry);
  }

  // Second pass: every row of the month of the method, as the first pass
  // left it.
  members.setOrder(members.orderOf(u"SLCMS01"));
  bills.setOrder(0);
  for (bills.goTop(); !bills.eof(); bills.skip()) {
    const auto it = touched.constFind(bills.recNo());
    if (it == touched.cend() && billBuildField(bills, u"BCMS51") != method) continue;
    const BillRow read = it != touched.cend() ? it->read : readBillRow(bills);
    BillRow built = it != touched.cend() ? it->built : read;
    if (built.BCMS51 != method) continue;
    BillMember member;
    if (members.seek(xPadRight(built.BCMS01, 10))) member = readMember(members, accountField);
    applyBillRules(built, method, member, shownMonth);
    touched.insert(built.recNo, {read, built});
  }

  // Settling: where the rules moved a bill to another state, the next build
  // would start from that state (a stopped bill taken back gets its
  // arrears, a failed one in its first month counts as planned): the build
  // runs again on it from there, so that the month and the member's
  // arrears do not depend on how often the month is built.
  for (auto it = memberBills.begin(); it != memberBills.end(); ++it) {
    BillRow& built = touched[it.key()].built;
    for (int round = 0; round < 3 && built.BCMS21 != it->currentState; ++round) {
      it->currentState = built.BCMS21;
      it->arrears = it->currentState != bill_state::kStopped ? it->carried : 0;
      applyMemberToBill(built, method, it->currentState, it->previousState, it->arrears, it->member, refreshAmount);
      applyBillRules(built, method, it->member, shownMonth);
    }
  }

  for (const TouchedBill& bill : std::as_const(touched))
    if (writeBillChanges(bills, bill.read, bill.built)) reachJournalPoint(QStringLiteral("BILL.build.written"));
  if (currentMonth)
    for (auto it = memberBills.cbegin(); it != memberBills.cend(); ++it)
      writeMemberArrears(members, it->memberRecNo,
                         memberArrears(it->currentState, touched[it.key()].built, it->arrears, context.arrearsMode));
  members.setFastMode(false);
  bills.setFastMode(false);
  bills.close();
}
