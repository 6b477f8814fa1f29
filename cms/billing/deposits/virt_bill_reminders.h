#pragma once

#include "cms/billing/cards/day_buckets.h"

#include <QString>

#include <functional>

class TTransComm;

// The agreed-day payment reminders of the virtual-account members: every
// unpaid virtual-account bill of a ticked day whose member has a usable
// mobile number gets the payment-request notice (kind "13", method "2")
// as a group notice, logged when sent. No bill changes. Engine failures
// throw Failure. User-interface thread only.

// A bill that is reminded: method "2", state "10" or "15", not excluded.
bool isRemindedVirtBill(const dbf::Table& bills);

// The month's reminded bills of period ("YYYYMM") per agreed day.
DayBuckets countVirtDays(const QString& dataFolder, const QString& period);

struct VirtReminderResult {
  int sent = 0;
  bool stopped = false;  // by the progress callback or the refused first message
};

// Sends the reminders of the ticked days through notices (settings loaded
// by the caller). progress is called before each bill row; false stops.
VirtReminderResult sendVirtReminders(const QString& dataFolder, const QString& period, const DayBuckets& buckets,
                                     TTransComm& notices,
                                     const std::function<bool(qint64 done, qint64 total)>& progress);
