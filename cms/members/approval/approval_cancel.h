#pragma once

#include "cms/members/approval/approval_hooks.h"
#include "platform/net/peer_failure.h"

#include <QString>

struct CmsLogin;

// The cancel of a request date: an empty request replaces the date's file
// at the service, a receipt check makes sure it holds nothing more (a list
// that still holds requests ends the cancel with the count), and then the
// day's rows go: members still waiting ("N2", "U2", "D2") back to planned,
// a history row "26" for each request still received ("23"), the request
// history of the date deleted. Members already approved or refused keep
// their state. A step that fails changes nothing.
//
// Run once per object. Table and file failures throw Failure.
// User-interface thread; the dialogue runs through awaitPeer.
class TSLCashBankCancel {
 public:
  explicit TSLCashBankCancel(ApprovalHooks hooks);

  QString date;  // "yyyy.mm.dd", set by the screen

  // Always 0; whether the cancel went through shows in the data.
  int Run();

 private:
  bool SendEmptyRequest(const CmsLogin& login, const net::StopFlag& stop);
  bool CheckReceipt(const CmsLogin& login, const net::StopFlag& stop);
  void RevertRows();

  ApprovalHooks m_hooks;
  QString m_dataFolder;
  QString m_receiptPath;
};
