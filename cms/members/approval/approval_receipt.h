#pragma once

#include "cms/members/approval/approval_hooks.h"
#include "cms/members/approval/cms_records.h"

#include <QList>
#include <QSet>
#include <QString>

namespace dbf {
class Table;
}

// What the service lists as received of a date's requests, each by kind
// ("N", "U", "D") and payer.
class HeldRequests {
 public:
  void add(const QString& kind, const QString& payer);
  // Whether the service holds a request of kind for payer; an empty kind
  // (a request kept before its kind was) stands for any of the payer's.
  bool holds(const QString& kind, const QString& payer) const;

 private:
  QSet<QString> m_requests;  // "<kind>|<payer>"
  QSet<QString> m_payers;
};

// The receipt check of a request date, the logic of the receipt-check
// dialog: the service lists what it received of the date's requests (CM.TXT
// keeps the list as received). A payer the day's rows lack gets a row ("23"
// received, "25" not), a payer without a history row of the date gets one
// ("11" received, "15" not); existing rows stay as they are. The dialog's
// label follows through ApprovalHooks::status.
//
// Table and file failures throw Failure. User-interface thread; the
// dialogue runs through awaitPeer.
class TSLCashBankReceipt {
 public:
  explicit TSLCashBankReceipt(ApprovalHooks hooks);

  // Asks for the receipt list of date "yyyy.mm.dd" and records its D
  // replies. True when the list came whole (an accepted T reply).
  bool FetchReceipt(const QString& date);
  // false: the list is only read (held), nothing is written.
  bool recordReplies = true;
  // The requests the list shows received, after FetchReceipt.
  const HeldRequests& held() const { return m_held; }

  // At least one D reply was counted.
  bool HasReplies() const { return m_received + m_notReceived > 0; }
  int received() const { return m_received; }
  int notReceived() const { return m_notReceived; }

  // The request history of the date after a complete list with replies: a
  // row "접수" with the counts, appended when the date has none (an
  // existing row is left alone).
  void RecordReceipt(const QString& date) const;

 private:
  void applyReplies(const QList<CmsReply>& replies, const QString& date);
  void applyReply(const CmsReply& reply, const QString& date, dbf::Table& members, dbf::Table& day,
                  dbf::Table& history);

  ApprovalHooks m_hooks;
  QString m_dataFolder;
  HeldRequests m_held;
  int m_received = 0;
  int m_notReceived = 0;
};
