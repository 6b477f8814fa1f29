#pragma once

#include "cms/billing/cards/card_charge_run.h"
#include "cms/billing/cards/day_run_screen.h"
#include "office/callbacks/record_callbacks.h"

// TFormSLCardBillAuto (" 신용카드 약정일 출금"): the month's chargeable card
// bills per agreed day and the charge run over the ticked days (" 출금요청[F6]",
// with the modify right). A run holds the card run lock of the data folder;
// when another PC's run holds it, the run is refused with a message. Also
// the collection screen's card query and cancel of one bill. Position key
// "SLCashBillAuto". User-interface thread only.
class TFormSLCardBillAuto : public DayRunScreen {
  Q_OBJECT
 public:
  explicit TFormSLCardBillAuto(QWidget* parent = nullptr);

  // Set by the opener before each show.
  QString ChargeDate;    // today "YYYY.MM.DD"
  QString LastSequence;  // the highest BCMS92 of today's card bills of the month; "" none
  QString Period;        // "YYYYMM"
  bool Single = false;   // one member only: PayerNo and Discriminator
  QString PayerNo;
  QString Discriminator;
  std::function<void(QWidget* owner, const QString& customerNo, const QString& payerNo)> AccountLookup;
  LookupSeekerAddressCallback LookupSeekerAddress;
  JumpToRecordCallback JumpToRecord;

  // "출금조회": queries the approval of date and sequence (BCMS22, BCMS92)
  // and shows the result, with the reply's fields when it succeeded.
  static void QueryCharge(const QString& date, const QString& sequence);
  // "승인취소" after the user's yes: cancels the card charge of the bill of
  // month "YYYY.MM"; true when cancelled (the caller reloads its tab).
  static bool CancelCharge(const QString& month, const QString& customerNo, const QString& payerNo,
                           const QString& discriminator, const QString& date, const QString& sequence);

 protected:
  DayBuckets countBuckets() override;
  bool tickCounted() const override { return Single; }
  QString runBuckets(const DayBuckets& buckets, const std::function<bool(qint64, qint64)>& progress) override;

 private:
  CardRunInput input() const;
};
