/*
 * Books money collected by hand on a bill of the collection month or of the month before, and
 * takes such a collection back. The load, choice and refusal functions are to run first, because
 * the four operations check neither state, amount nor memo themselves. Each operation finds its
 * bill, reads the old values, overwrites the bill, then carries the effect to the other month's
 * bill, the payment history and the member's totals. Nothing is rolled back, so the order of steps
 * decides what stays written when a later one stops.
 */
#include "cms/billing/collection/manual_collection.h"

#include "cms/billing/bill_amounts.h"
#include "cms/billing/field_values.h"
#include "cms/members/records/bill_states.h"
#include "cms/members/records/collection_booking.h"
#include "foundation/journal/document_marks.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"

#include <QStringList>

namespace {

using namespace Qt::StringLiterals;

// A bill that is settled, submitted or carried can be neither collected nor
// its neighbour's arrears settled by a collection.
const QStringList kClosedStates = {bill_state::kWithdrawn, bill_state::kCollected, bill_state::kReceived,
                                   bill_state::kCarried, bill_state::kPrevious};
// The states of a previous bill that a collection of this month leaves be.
const QStringList kKeptPrevStates = {bill_state::kReceived, bill_state::kCollected, bill_state::kWithdrawn,
                                     bill_state::kStopped};

QString manualCollectionPeriod(const QString& month) { return QString(month).remove(u'.'); }

void openMonth(const ManualCollectionTarget& target, dbf::Table& bills, const QString& month) {
  xOpenBillM(target.dataFolder, bills, true, false, manualCollectionPeriod(month));
}

// The collection month's bill: payer number and discriminator in order BCMS02.
bool seekThisBill(dbf::Table& bills, const ManualCollectionTarget& target) {
  bills.setOrder(bills.orderOf(u"BCMS02"));
  // The key has fixed widths, 11 plus 6 characters, so both parts are sized before they are
  // joined; an unpadded payer number would shift the discriminator.
  return bills.seek(xPadRight(target.payerNo, 11) + xPadRight(target.discriminator, 6));
}

// The customer's bill of the month before: by customer number in order
// BCMS01, so the regular bill comes before any extra withdrawal.
bool seekPrevBill(dbf::Table& bills, const QString& customerNo) {
  bills.setOrder(bills.orderOf(u"BCMS01"));
  return bills.seek(xPadRight(customerNo, 10));
}

// Customer numbers are kept right-aligned: only trailing blanks go.
CollectionBill manualCollectionReadBill(const dbf::Table& bills) {
  // The values fill CollectionBill by position, so their order must follow its members: BCMS97
  // (adjustment) comes before BCMS96 (due), and BCMS22 (date) before BCMS21 (state). The empty
  // last value is inFlight, which loadCollectionBills fills in.
  return {true,
          fieldAmount(bills, u"BCMS07"),
          fieldAmount(bills, u"BCMS13"),
          fieldAmount(bills, u"BCMS97"),
          fieldAmount(bills, u"BCMS96"),
          fieldAmount(bills, u"BCMS98"),
          fieldText(bills, u"BCMS22"),
          fieldText(bills, u"BCMS21"),
          {}};
}

void writeCollected(dbf::Table& bills, const ManualCollectionEntry& entry) {
  bills.lockRecord();
  bills.setText(u"BCMS21", bill_state::kCollected);
  bills.setText(u"BCMS22", entry.date);
  bills.setText(u"BCMS78", entry.memo);
  bills.setNumber(u"BCMS98", double(entry.amount));
  // The collection screen reads "0" here as a set exclusion tick; writeCancelled writes "1".
  bills.setText(u"BCMS20", u"0");
  bills.unlockRecord();
}

void writeCancelled(dbf::Table& bills, const ManualCollectionEntry& entry, bool clearDate) {
  bills.lockRecord();
  bills.setText(u"BCMS21", bill_state::kFailed);
  // CancelThisMonth empties the date; CancelPrevMonth passes false, and the previous bill keeps
  // its old one.
  if (clearDate) bills.setText(u"BCMS22", u"");
  bills.setText(u"BCMS78", entry.memo);
  bills.setNumber(u"BCMS98", 0);
  bills.setText(u"BCMS20", u"1");
  bills.unlockRecord();
}

// The state of the customer's previous bill follows a collection or a
// cancellation of this month when this month carried arrears.
void markPrevBill(const ManualCollectionTarget& target, qint64 arrears, const QString& state, const QString& date) {
  if (arrears <= 0) return;
  dbf::Table prev;
  openMonth(target, prev, xPrevMonth(target.month));
  // kCarried is not among the kept states, so a bill that CollectThisMonth set to it can be turned
  // to kFailed when CancelThisMonth comes through here. A customer without a previous bill is
  // passed over silently.
  if (!seekPrevBill(prev, target.customerNo) || kKeptPrevStates.contains(fieldText(prev, u"BCMS21"))) return;
  prev.lockRecord();
  prev.setText(u"BCMS21", state);
  // A null date leaves BCMS22 alone; an empty but non-null text would overwrite it.
  if (!date.isNull()) prev.setText(u"BCMS22", date);
  prev.unlockRecord();
}

struct BillKey {
  QString customerNo, payerNo, discriminator;
};

// The key comes from the bill found, not from the target, since the previous bill is sought by
// customer number alone and may carry another payer number or discriminator.
BillKey billKey(const dbf::Table& bills) {
  return {fieldText(bills, u"BCMS01"), fieldText(bills, u"BCMS02"), fieldText(bills, u"BCMS23")};
}

bool seekHistory(dbf::Table& history, const BillKey& key, const QString& date) {
  history.setOrder(history.orderOf(u"SLCMSP02"));
  return history.seek(xPadRight(key.payerNo, 11) + xPadRight(date, 10) + xPadRight(key.discriminator, 10));
}

// Books the collection as every collection is booked: its history row (the
// one of the same payer, day and bill when there is one) and the member's
// total paid.
void bookManualCollection(const ManualCollectionTarget& target, const BillKey& key,
                          const ManualCollectionEntry& entry, const QString& month, bool rebuild) {
  dbf::Table history, members;
  xOpenSLCMSP(target.dataFolder, history, true, rebuild);
  xOpenSLCMS(target.dataFolder, members, true, false);
  // The booking needs a current history row to write into. An existing row with the same key is
  // locked and reused, so a second collection of the same bill on the same day adds no second row.
  if (seekHistory(history, key, entry.date))
    history.lockRecord();
  else
    history.append();
  CollectionBooking booking;
  booking.customerNo = key.customerNo;
  booking.payerNo = key.payerNo;
  booking.date = entry.date;
  booking.state = bill_state::kCollected;
  booking.amount = entry.amount;
  booking.memo = entry.memo;
  booking.month = month;
  booking.discriminator = key.discriminator;
  booking.method = target.method;
  booking.paidChange = entry.amount;
  bookCollection(history, members, booking);
}

void writeCancelledHistory(const ManualCollectionTarget& target, const BillKey& key, const QString& collectedOn,
                           const QString& memo) {
  dbf::Table history;
  xOpenSLCMSP(target.dataFolder, history, true, true);
  // The row is sought by the day of the collection being cancelled. When there is none, only this
  // step is skipped and the caller goes on to the member's totals.
  if (!seekHistory(history, key, collectedOn)) return;
  history.lockRecord();
  history.setText(u"SLCMSP04", bill_state::kFailed);
  history.setText(u"SLCMSP06", memo);
  history.unlockRecord();
}

// Adds paid (negative when a collection is cancelled) to the member's total
// paid and records the last result; a missing member is skipped.
void writeMember(const ManualCollectionTarget& target, const QString& customerNo, qint64 paid, const QString& state,
                 const QString& date) {
  dbf::Table members;
  xOpenSLCMS(target.dataFolder, members, true, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  if (!members.seek(xPadRight(customerNo, 10))) return;
  members.lockRecord();
  members.setNumber(u"SLCMS16", double(fieldAmount(members, u"SLCMS16") + paid));
  members.setText(u"SLCMS24", state);
  if (!date.isNull()) members.setText(u"SLCMS25", date);
  members.unlockRecord();
}

// The collection month's bill takes arrears and the due that follows.
bool writeArrears(const ManualCollectionTarget& target, qint64 arrears) {
  dbf::Table bills;
  openMonth(target, bills, target.month);
  if (!seekThisBill(bills, target)) return false;
  bills.lockRecord();
  bills.setNumber(u"BCMS13", double(arrears));
  // The due is built from the new arrears: with arrears 20,000, BCMS07 25,000 and BCMS97 -1,000
  // the bill gets BCMS96 44,000.
  bills.setNumber(u"BCMS96", double(arrears + fieldAmount(bills, u"BCMS07") + fieldAmount(bills, u"BCMS97")));
  bills.unlockRecord();
  return true;
}

}  // namespace

CollectionBills loadCollectionBills(const ManualCollectionTarget& target) {
  CollectionBills result;
  // A bill a request is out for changes only once that request is settled.
  const auto inFlight = [&target](const dbf::Table& bills, const QString& month) {
    return inFlightRefusal(target.dataFolder,
                           billDocument(manualCollectionPeriod(month), bills.text(u"BCMS01"),
                                        bills.text(u"BCMS02"), bills.text(u"BCMS23")));
  };
  dbf::Table bills;
  openMonth(target, bills, target.month);
  if (seekThisBill(bills, target)) {
    result.thisMonth = manualCollectionReadBill(bills);
    result.thisMonth.inFlight = inFlight(bills, target.month);
  }
  dbf::Table prev;
  openMonth(target, prev, xPrevMonth(target.month));
  if (seekPrevBill(prev, target.customerNo)) {
    result.prevMonth = manualCollectionReadBill(prev);
    result.prevMonth.inFlight = inFlight(prev, xPrevMonth(target.month));
  }
  return result;
}

QString collectionStateWord(const QString& state) {
  using namespace bill_state;
  // The two lists are paired by position, so a state added to one needs its word at the same place
  // in the other.
  static const QStringList kStates = {kPlanned, kWithdrawn, kCollected, kReceived, kFailed, kStopped, kCarried, kPrevious};
  static const QStringList kWords = {u""_s,     u"완료"_s, u"수금"_s, u"접수"_s,
                                     u"실패"_s, u"중지"_s, u"이월"_s, u"전월"_s};
  const qsizetype index = kStates.indexOf(state);
  return index < 0 ? u"기타"_s : kWords[index];
}

// Collecting is open to a found bill outside kClosedStates, so failed and stopped bills qualify;
// cancelling needs the state kCollected. With last month failed and this month planned, both
// months are enabled for collecting and Previous is chosen.
CollectionChoice collectionChoice(const CollectionBills& bills, bool collect) {
  const auto applies = [collect](const CollectionBill& bill) {
    if (!bill.found) return false;
    return collect ? !kClosedStates.contains(bill.state) : bill.state == bill_state::kCollected;
  };
  CollectionChoice choice{applies(bills.thisMonth), applies(bills.prevMonth), CollectionMonth::None};
  if (choice.prevEnabled)
    choice.chosen = CollectionMonth::Previous;
  else if (choice.thisEnabled)
    choice.chosen = CollectionMonth::This;
  return choice;
}

QString manualCollectionRefusal(const QString& memo) {
  return memo.trimmed().isEmpty() ? u"참고사항을 입력하셔야 합니다"_s : QString();
}

QString manualCollectionInFlightRefusal(const CollectionBills& bills, CollectionMonth month) {
  // Collecting on the month before writes the arrears of this month's bill.
  if (!bills.thisMonth.inFlight.isEmpty()) return bills.thisMonth.inFlight;
  return month == CollectionMonth::Previous ? bills.prevMonth.inFlight : QString();
}

QString manualCollectionAmountRefusal(const CollectionBills& bills, CollectionMonth month, qint64 amount) {
  const AmountRange range = billAmountRange();
  if (!range.holds(amount)) return amountRangeRefusal(u"수금액은"_s, range);
  if (month != CollectionMonth::Previous) return {};
  // Works out in advance what CollectPrevMonth will write: a due of 50,000 less 30,000 leaves
  // arrears of 20,000, and with a monthly amount of 25,000 and adjustment 0 a new due of 45,000.
  // An amount above the due gives a negative rest, which the range then judges.
  const qint64 rest = bills.prevMonth.due - amount;
  const CollectionBill& bill = bills.thisMonth;
  if (!range.holds(rest) || !range.holds(rest + bill.monthly + bill.adjustment))
    return amountRangeRefusal(u"금월의 전월미수와 납기내금액은"_s, range);
  return {};
}

bool CollectThisMonth(const ManualCollectionTarget& target, const ManualCollectionEntry& entry) {
  dbf::Table bills;
  openMonth(target, bills, target.month);
  if (!seekThisBill(bills, target)) return false;
  const qint64 arrears = fieldAmount(bills, u"BCMS13");
  const BillKey key = billKey(bills);
  writeCollected(bills, entry);
  markPrevBill(target, arrears, bill_state::kCarried, entry.date);
  bookManualCollection(target, key, entry, target.month, false);
  return true;
}

bool CollectPrevMonth(const ManualCollectionTarget& target, const ManualCollectionEntry& entry) {
  const QString prevMonth = xPrevMonth(target.month);
  dbf::Table prev;
  openMonth(target, prev, prevMonth);
  if (!seekPrevBill(prev, target.customerNo)) return false;
  const qint64 rest = fieldAmount(prev, u"BCMS96") - entry.amount;
  const BillKey key = billKey(prev);
  writeCollected(prev, entry);
  // The previous bill is already marked collected here. When the collection month has no bill, the
  // call returns false and neither the history nor the member's total is touched.
  if (!writeArrears(target, rest)) return false;
  // The history row names the month of the bill that was paid, not the collection month.
  bookManualCollection(target, key, entry, prevMonth, true);
  return true;
}

bool CancelThisMonth(const ManualCollectionTarget& target, const ManualCollectionEntry& entry) {
  dbf::Table bills;
  openMonth(target, bills, target.month);
  if (!seekThisBill(bills, target)) return false;
  const qint64 arrears = fieldAmount(bills, u"BCMS13");
  // The amount and date must be read before writeCancelled sets BCMS98 to 0 and empties BCMS22.
  // Read later, the member's total would drop by 0 and the history row would be sought under a
  // blank date.
  const qint64 withdrawn = fieldAmount(bills, u"BCMS98");
  const QString collectedOn = fieldText(bills, u"BCMS22");
  const BillKey key = billKey(bills);
  writeCancelled(bills, entry, true);
  markPrevBill(target, arrears, bill_state::kFailed, QString());
  writeCancelledHistory(target, key, collectedOn, entry.memo);
  // The sum taken back is the one the bill recorded; entry.amount plays no part in a cancellation.
  writeMember(target, key.customerNo, -withdrawn, bill_state::kStopped, QString());
  return true;
}

bool CancelPrevMonth(const ManualCollectionTarget& target, const ManualCollectionEntry& entry) {
  dbf::Table prev;
  openMonth(target, prev, xPrevMonth(target.month));
  if (!seekPrevBill(prev, target.customerNo)) return false;
  // The whole due goes back to arrears. If 30,000 was collected on a due of 50,000, the collection
  // month was left with arrears of 20,000; now it gets 50,000 again, and its own due rises by
  // 30,000.
  const qint64 due = fieldAmount(prev, u"BCMS96");
  const qint64 withdrawn = fieldAmount(prev, u"BCMS98");
  const QString collectedOn = fieldText(prev, u"BCMS22");
  const BillKey key = billKey(prev);
  writeCancelled(prev, entry, false);
  // The previous bill's withdrawn amount is back at 0: all its due is owed.
  if (!writeArrears(target, due)) return false;
  writeCancelledHistory(target, key, collectedOn, entry.memo);
  writeMember(target, key.customerNo, -withdrawn, bill_state::kStopped, QString());
  return true;
}
