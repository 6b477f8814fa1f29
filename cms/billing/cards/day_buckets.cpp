/*
 * Groups a month's bills by agreed day and tells later which of those days were ticked.
 * countDayBuckets walks a bill table and feeds the accepted rows to DayBuckets::add, which gives
 * each new day the next free bucket. isTicked looks a day up by the same padded key, so it must be
 * asked of the buckets that the counting filled.
 */
#include "cms/billing/cards/day_buckets.h"

#include "cms/members/records/bill_states.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"

QString DayBuckets::dayKey(const QString& agreedDay) { return xPadLeft(agreedDay.trimmed(), 2, u'0'); }

void DayBuckets::add(const QString& agreedDay, qint64 amount) {
  const QString key = dayKey(agreedDay);
  int index = kOtherDays;
  for (int i = 0; i < kTickableDays; ++i) {
    if (m_buckets[i].day == key) {
      index = i;
      break;
    }
  }
  // A new day takes the first bucket still marked "xx"; with all 20 taken, index stays kOtherDays.
  // So "5" and "05" share one bucket, and a 21st distinct day is counted in bucket 20.
  if (index == kOtherDays) {
    for (int i = 0; i < kTickableDays; ++i) {
      if (m_buckets[i].day == u"xx") {
        m_buckets[i].day = key;
        index = i;
        break;
      }
    }
  }
  for (DayBucket* bucket : {&m_buckets[index], &m_buckets[kDayTotal]}) {
    ++bucket->count;
    bucket->total += amount;
  }
}

// False for a day counted under kOtherDays, since no tickable bucket carries its key.
bool DayBuckets::isTicked(const QString& agreedDay) const {
  const QString key = dayKey(agreedDay);
  for (int i = 0; i < kTickableDays; ++i)
    if (m_buckets[i].ticked && m_buckets[i].day == key) return true;
  return false;
}

bool DayBuckets::anyTicked() const {
  for (int i = 0; i < kTickableDays; ++i)
    if (m_buckets[i].ticked) return true;
  return false;
}

DayBuckets countDayBuckets(dbf::Table& bills, const std::function<bool(const dbf::Table&)>& counts) {
  DayBuckets buckets;
  bills.goTop();
  bills.walk([&] {
    if (counts(bills)) buckets.add(bills.text(u"BCMS06"), qint64(bills.number(u"BCMS96")));
    return true;
  });
  return buckets;
}

void openBillsByDay(const QString& dataFolder, const QString& period, dbf::Table& bills, const QString& filter) {
  xOpenBillM(dataFolder, bills, true, false, period);
  bills.setOrder(bills.orderOf(u"BCMS06"));
  if (!filter.isEmpty()) bills.setFilter(filter);
}

bool isOpenBillOf(const dbf::Table& bills, QStringView method) {
  const QString state = bills.text(u"BCMS21").trimmed();
  return bills.text(u"BCMS51").trimmed() == method && (state == bill_state::kPlanned || state == bill_state::kFailed) &&
         bills.text(u"BCMS20").trimmed() != u"0";
}
