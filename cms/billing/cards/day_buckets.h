#pragma once

#include "platform/dbf/table.h"

#include <QString>

#include <array>
#include <functional>

// The month's bills of one collection method counted per agreed day, as
// the agreed-day runs (card charges, virtual-account reminders) show and
// tick them: buckets 0-19 take the first 20 distinct days in the order the
// bills come, bucket 20 ("미지정") every further day, bucket 21 ("합  계")
// all. Only buckets 0-19 can be ticked.
inline constexpr int kDayBucketCount = 22;
inline constexpr int kTickableDays = 20;
inline constexpr int kOtherDays = 20;
inline constexpr int kDayTotal = 21;

struct DayBucket {
  bool ticked = false;
  QString day = QStringLiteral("xx");  // BCMS06 right-aligned in 2 with "0"; "xx" free
  int count = 0;
  qint64 total = 0;
};

class DayBuckets {
 public:
  // Counts a bill of agreed day (BCMS06) and amount.
  void add(const QString& agreedDay, qint64 amount);
  // Whether a bill of agreed day falls in a ticked bucket.
  bool isTicked(const QString& agreedDay) const;
  bool anyTicked() const;

  DayBucket& operator[](int index) { return m_buckets[index]; }
  const DayBucket& operator[](int index) const { return m_buckets[index]; }

  // The day key of an agreed day: right-aligned in two with "0".
  static QString dayKey(const QString& agreedDay);

 private:
  std::array<DayBucket, kDayBucketCount> m_buckets;
};

// Counts the rows of bills (in its current order and filter) that counts
// accepts, by BCMS06 and BCMS96, from the first row on.
DayBuckets countDayBuckets(dbf::Table& bills, const std::function<bool(const dbf::Table&)>& counts);

// The month's bill file of period ("YYYYMM") opened in the agreed-day
// order BCMS06 (created when missing), under filter when one is given.
void openBillsByDay(const QString& dataFolder, const QString& period, dbf::Table& bills, const QString& filter = {});

// A bill of method that is still to collect: state "10" or "15" and not
// excluded (BCMS20 "0").
bool isOpenBillOf(const dbf::Table& bills, QStringView method);
