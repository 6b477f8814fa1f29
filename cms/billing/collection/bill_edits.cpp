/*
 * Finds one bill of a month by payer number and discriminator to read it, change it or add an
 * extra withdrawal beside it, and adds up a whole month. The saves share one path:
 * billEditsSeekBill puts the cursor on the row, billInFlight may refuse, amounts are checked where
 * there are some, and only then is the row written. Each call opens its own table, so nothing is
 * kept between calls, and a save works on the row as it is then, not on values read earlier.
 * summariseBillMonth only reads.
 */
#include "cms/billing/collection/bill_edits.h"

#include "cms/billing/bill_amounts.h"
#include "cms/billing/field_values.h"
#include "cms/members/records/bill_states.h"
#include "foundation/journal/document_marks.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"

#include <QFileInfo>

namespace {

using namespace Qt::StringLiterals;

// Both key parts are padded to fixed widths, 11 and 6, because the index key is the two joined.
// The month loses its dot for the file name: "2024.05" opens period "202405". On success the
// cursor stays on the bill, which the callers rely on.
bool billEditsSeekBill(dbf::Table& bills, const BillKeyOf& key) {
  xOpenBillM(key.dataFolder, bills, true, false, QString(key.month).remove(u'.'));
  bills.setOrder(bills.orderOf(u"BCMS02"));
  return bills.seek(xPadRight(key.payerNo, 11) + xPadRight(key.discriminator, 6));
}

// Why the bill at the cursor may not change now (a request about it is in
// flight), or empty.
QString billInFlight(const dbf::Table& bills, const BillKeyOf& key) {
  return inFlightRefusal(key.dataFolder, billDocument(QString(key.month).remove(u'.'), bills.text(u"BCMS01"),
                                                       bills.text(u"BCMS02"), bills.text(u"BCMS23")));
}

// A settled bill counts whatever the member's state. An unsettled one counts only for member
// states 11, U1 and U2, and not when it is stopped.
bool takesPart(const QString& memberState, const QString& billState) {
  const bool settled = bill_state::isPaid(billState);
  if (memberState == u"11" || memberState == u"U1" || memberState == u"U2") return billState != bill_state::kStopped;
  return settled;
}

QString money(qint64 value) { return amountInMask(value, u"999,999,999"); }

struct CollectionDayBucket {
  QString day;
  qint64 count = 0, sum = 0;
};

}  // namespace

bool readEditedBill(const BillKeyOf& key, EditedBill& bill) {
  dbf::Table bills;
  if (!billEditsSeekBill(bills, key)) return false;
  bill = {fieldAmount(bills, u"BCMS07"), fieldAmount(bills, u"BCMS13"), fieldAmount(bills, u"BCMS96"), fieldAmount(bills, u"BCMS97"),
          bills.text(u"BCMS78").trimmed()};
  return true;
}

// The due is worked out again from the stored arrears and monthly amount: arrears 5,000, monthly
// 30,000 and adjustment -35,000 give a due of 0. When the bill is missing, refusal is left as it
// came in.
bool saveBillAdjustment(const BillKeyOf& key, qint64 adjustment, const QString& memo, QString& refusal) {
  dbf::Table bills;
  if (!billEditsSeekBill(bills, key)) return false;
  const AmountRange range = billAmountRange();
  const qint64 due = fieldAmount(bills, u"BCMS13") + fieldAmount(bills, u"BCMS07") + adjustment;
  refusal = billInFlight(bills, key);
  if (!refusal.isEmpty()) return false;
  if (!range.holds(adjustment)) refusal = amountRangeRefusal(u"조정금액은"_s, range);
  else if (!range.holds(due)) refusal = amountRangeRefusal(u"납기내금액은"_s, range);
  if (!refusal.isEmpty()) return false;
  bills.lockRecord();
  bills.setText(u"BCMS78", memo);
  bills.setNumber(u"BCMS97", double(adjustment));
  bills.setNumber(u"BCMS96", double(due));
  // One way only: a later adjustment that makes the due positive again does not include the bill
  // again. saveBillExclusion does that.
  if (due <= 0) bills.setText(u"BCMS20", u"0");
  bills.unlockRecord();
  return true;
}

bool saveBillExclusion(const BillKeyOf& key, bool excluded, QString& refusal) {
  dbf::Table bills;
  if (!billEditsSeekBill(bills, key)) return false;
  refusal = billInFlight(bills, key);
  if (!refusal.isEmpty()) return false;
  bills.lockRecord();
  bills.setText(u"BCMS20", excluded ? u"0" : u"1");
  bills.unlockRecord();
  return true;
}

bool saveBillMemo(const BillKeyOf& key, const QString& memo, QString& refusal) {
  dbf::Table bills;
  if (!billEditsSeekBill(bills, key)) return false;
  refusal = billInFlight(bills, key);
  if (!refusal.isEmpty()) return false;
  bills.lockRecord();
  bills.setText(u"BCMS78", memo);
  bills.unlockRecord();
  return true;
}

bool saveExtraWithdrawal(const BillKeyOf& key, const QString& method, bool replace, qint64 amount,
                         const QString& memo, QTime now, QString& refusal) {
  dbf::Table bills;
  if (!billEditsSeekBill(bills, key)) return false;
  if (const AmountRange range = billAmountRange(); !range.holds(amount)) {
    refusal = amountRangeRefusal(u"추가출금액은"_s, range);
    return false;
  }
  // Only a rewrite touches the bill itself, so only a rewrite is held up by a request in flight.
  // An add does not assign refusal, so it must come in empty.
  if (replace) refusal = billInFlight(bills, key);
  if (!refusal.isEmpty()) return false;
  // Read before append(), because from then on the writes go to the new row.
  QList<std::pair<const char16_t*, QString>> copied;
  for (const char16_t* field : {u"BCMS01", u"BCMS02", u"BCMS06", u"BCMS31", u"BCMS52", u"BCMS91"})
    copied.append({field, fieldText(bills, field)});
  if (replace)
    bills.lockRecord();
  else
    bills.append();
  for (const auto& [field, value] : copied) bills.setText(field, value);
  bills.setText(u"BCMS20", u"1");
  bills.setText(u"BCMS21", bill_state::kPlanned);
  // The discriminator is part of the key, so a rewrite changes it too: at 14:05:09 it becomes
  // "140509", and the BillKeyOf used for this call no longer names the row.
  bills.setText(u"BCMS23", now.toString(u"hhmmss"_s));
  bills.setText(u"BCMS32", u"1");
  bills.setText(u"BCMS51", method);
  bills.setText(u"BCMS78", memo);
  bills.setNumber(u"BCMS96", double(amount));
  bills.setNumber(u"BCMS97", double(amount));
  bills.commit();
  bills.unlockRecord();
  return true;
}

// The row stays in the file and only its state changes. Whether it is an extra withdrawal is not
// checked here, so the caller must make sure of it.
bool deleteExtraWithdrawal(const BillKeyOf& key, QString& refusal) {
  dbf::Table bills;
  if (!billEditsSeekBill(bills, key)) return false;
  refusal = billInFlight(bills, key);
  if (!refusal.isEmpty()) return false;
  bills.lockRecord();
  bills.setText(u"BCMS21", bill_state::kExtraDeleted);
  bills.unlockRecord();
  return true;
}

BillMonthSummary summariseBillMonth(const QString& dataFolder, const QString& period) {
  BillMonthSummary summary;
  if (!QFileInfo::exists(dataFolder + u"/BILL/M"_s + period + u".DBF"_s)) return summary;
  dbf::Table bills;
  xOpenBillM(dataFolder, bills, false, false, period);
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, false, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  // A bill whose customer has no member row gets the state "99", so it counts only when settled.
  const auto partOf = [&] {
    const QString memberState =
        members.seek(xPadRight(fieldText(bills, u"BCMS01"), 10)) ? fieldText(members, u"SLCMS21") : u"99"_s;
    return takesPart(memberState, fieldText(bills, u"BCMS21"));
  };

  bills.setOrder(0);
  bills.goTop();
  bills.walk([&] {
    if (!partOf()) return true;
    const QString state = fieldText(bills, u"BCMS21");
    const bool done = bill_state::isPaid(state);
    // Each bill is added twice, to done or planned and to all, so done and planned together give
    // all.
    for (BillSummaryGroup* group : {done ? &summary.done : &summary.planned, &summary.all}) {
      ++group->count;
      group->monthly += fieldAmount(bills, u"BCMS07");
      group->arrears += fieldAmount(bills, u"BCMS13");
      group->adjustment += fieldAmount(bills, u"BCMS97");
      group->due += fieldAmount(bills, u"BCMS96");
    }
    return true;
  });

  QList<CollectionDayBucket> days;  // the first ten days, then the later ones
  CollectionDayBucket total{u"합계"_s};
  // Order BCMS06 brings equal days together, so comparing with the last bucket is enough to notice
  // a new day.
  bills.setOrder(bills.orderOf(u"BCMS06"));
  bills.goTop();
  bills.walk([&] {
    if (!partOf()) return true;
    const QString day = fieldText(bills, u"BCMS06");
    // The eleventh distinct day opens the "기타" bucket. With 11 buckets the size test stops further
    // ones, so all later days add to that last one.
    if (days.isEmpty() || (days.last().day != day && days.size() < 11)) days.append({days.size() < 10 ? day : u"기타"_s});
    const qint64 monthly = fieldAmount(bills, u"BCMS07");
    for (CollectionDayBucket* bucket : {&days.last(), &total}) {
      ++bucket->count;
      bucket->sum += monthly;
    }
    return true;
  });
  days.append(total);
  for (const CollectionDayBucket& bucket : days) {
    // A day bucket is opened only for a bill, so just the total can be empty; a month without
    // bills that take part yields no labels.
    if (bucket.count == 0) continue;
    const QString name = bucket.day == u"기타" || bucket.day == u"합계" ? bucket.day + u' ' : bucket.day + u"일 "_s;
    summary.dayLabels.append(name + money(bucket.sum) + u" ("_s + xPadLeft(QString::number(bucket.count), 4) + u')');
  }
  return summary;
}
