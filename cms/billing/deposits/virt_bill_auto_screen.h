#pragma once

#include "cms/billing/cards/day_run_screen.h"
#include "office/callbacks/record_callbacks.h"

class SmsHandover;

// TFormSLVirtBillAuto (" 가상계좌 약정일 문자"): the month's unpaid
// virtual-account bills per agreed day and the payment-request SMS to the
// members of the ticked days ("  문자보내기[F6]", with the modify right).
// Position key "SLVirtAuto". User-interface thread only.
class TFormSLVirtBillAuto : public DayRunScreen {
  Q_OBJECT
 public:
  explicit TFormSLVirtBillAuto(QWidget* parent = nullptr);

  // Set by the opener before each show.
  QString Period;        // "YYYYMM"
  std::function<void(QWidget* owner, const QString& customerNo, const QString& payerNo)> AccountLookup;
  LookupSeekerAddressCallback LookupSeekerAddress;
  JumpToRecordCallback JumpToRecord;
  // The program's SMS hand-over; none, nothing is sent.
  std::function<SmsHandover*()> Sms;

 protected:
  DayBuckets countBuckets() override;
  QString runBuckets(const DayBuckets& buckets, const std::function<bool(qint64, qint64)>& progress) override;
};
