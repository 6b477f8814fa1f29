#pragma once

#include "cms/members/link/bank_link_channel.h"

#include <QString>

#include <functional>

// tSLCardBillCancel: cancels the card approval of one charged bill. It
// queries the approval, shows its fields (the card number masked), cancels
// it at the card service and then puts the bill back to failed ("15"),
// takes the amount off the member's total paid, marks the member's last
// result cancelled ("16") and appends the cancellation (negative) to the
// payment history. It stops at the first failing step and then writes
// nothing. The cancel goes through the request journal under the bill's
// lock and is booked as every card request is (card_requests.h): every card
// request left open is settled first, a cancel whose answer was lost by a
// query of the approval (gone means cancelled) before anything is sent
// again, and a bill whose last request is unsettled is not cancelled. Engine failures throw
// Failure. User-interface thread only.
class tSLCardBillCancel {
 public:
  // notifier: the card channel's numbered messages; show: the program's
  // message box (xShowMsg).
  tSLCardBillCancel(BankLinkNotifier notifier, std::function<void(const QString&)> show);

  QString DataFolder;
  QString Month;          // the bill month "YYYY.MM"
  QString CustomerNo;     // BCMS01
  QString PayerNo;        // BCMS02
  QString Discriminator;  // BCMS23
  QString ChargeDate;     // BCMS22
  QString Sequence;       // BCMS92

  // True when the approval was cancelled (the caller reloads its tab);
  // each outcome has been shown.
  bool CancelBill();

 private:
  bool cancel(QString& error);

  BankLinkNotifier m_notifier;
  std::function<void(const QString&)> m_show;
};
