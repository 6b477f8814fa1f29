#pragma once

#include "cms/members/member/virtual_account_steps.h"
#include "foundation/journal/request_journal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class TVirtComm;

namespace dbf {
class Table;
}

// The issue and cancel requests of a member's virtual account, each kept
// in the request journal (service "VIRT", document "MEMBER|<customer>",
// key the member's unique id): the register's bulk jobs and the member
// screen's single issue and cancel alike. The row is written before the
// request goes out, the service's answer (read through its answer table,
// virtual_answers.h) is kept in it before the member changes, and the
// member's lock is held from before the request until the object goes, so
// that of two PCs one asks and the other skips the member.
//
// A booking writes the member's account event ("21" or "22") and then the
// member row (its account fields, or the refusal in SLCMS79), each only
// when it does not show the booking yet, and the row closes after both. A
// request whose answer is not known is settled through the service's
// account query under the same unique id, at once and at the start of
// every later request: an account the service holds is booked as issued
// (for an issue) or left to be cancelled again (for a cancel that did not
// take); none leaves the member to be issued, or books the cancel. Until
// the query answers, nothing new goes out for the member and summary()
// names it.
//
// Table failures throw Failure. User-interface thread.
// What a virtual-account request goes out under (requestIdentity): the
// login's user ID and the service's host, kept with its journal row. A
// request is asked after only under the identity it went out under: the
// service knows a member's account by the login that issued it.
QString virtualRequestIdentity();

class VirtualAccountRequests {
 public:
  // pool: the banks that issue virtual accounts, whose names go with the
  // codes booked; none: read from the data folder when an issue is booked.
  VirtualAccountRequests(const QString& dataFolder, TVirtComm& comm, std::optional<QList<VirtualBank>> pool,
                         QDate today);
  ~VirtualAccountRequests();
  VirtualAccountRequests(const VirtualAccountRequests&) = delete;
  VirtualAccountRequests& operator=(const VirtualAccountRequests&) = delete;

  // Settles every row earlier requests, on any PC, left open.
  void settleEarlier();

  enum class Outcome {
    Done,         // issued or cancelled, and booked
    NotDone,      // refused (the text is in SLCMS79), or the member needs nothing any more
    Skipped,      // another PC holds the member, or its last request is unsettled: named
    Unreachable,  // nothing went out and the service could not be reached (the channel said why)
  };
  // Asks for an account at bank for the member at the cursor of members,
  // under depositor (none: the service's choice).
  Outcome issue(dbf::Table& members, const QString& bank, const QString& depositor = {});
  // Cancels the account of the member at the cursor of members.
  Outcome cancel(dbf::Table& members);
  // What the service said to the last request, or why it was not sent or
  // is not known.
  const QString& lastReply() const { return m_reply; }

  // Members booked as issued or cancelled by settling earlier requests.
  int settledDone() const { return m_settledDone; }
  // "customer name: what happened" of each member settled from an earlier
  // job, left unsettled, or skipped.
  const QStringList& summary() const { return m_summary; }

  // The places the booking of the answer entry keeps writes: the member's
  // event ("event") and the member row ("member") for an account issued or
  // cancelled, the member row alone for a refusal, nothing else.
  QList<BookingPlace> places(const JournalEntry& entry);
  // The same for a booking outside a run (a request settled by hand), with
  // the banks pool (read for an issued account only) and the day today
  // ("yyyy.MM.dd").
  static QList<BookingPlace> bookingPlaces(const QString& dataFolder, TVirtComm& comm, const QList<VirtualBank>& pool,
                                           const QString& today, const JournalEntry& entry);

  // Whether the answer entry keeps is an account issued.
  static bool keepsIssuedAccount(const JournalEntry& entry);

  // Asks the account query what the service holds for entry (an issue or a
  // cancel) and keeps its answer in the row; false when it cannot tell.
  static bool askAccount(TVirtComm& comm, RequestJournal& journal, JournalEntry& entry);
  // The answer a person's decision comes to for entry: an issue done with
  // the account typed ("<bank code> <account> <holder>"), a cancel done, or
  // either not done.
  static QString decidedAnswer(const JournalEntry& entry, bool done, const QString& typed);

 private:
  bool maySend(dbf::Table& members);
  // Whether the member's last request, of kind, was done at the service
  // while the member shows it not: booked again from the journal.
  bool bookedAgain(dbf::Table& members, const QString& kind);
  bool holdLock(const QString& customer);
  Outcome conclude(dbf::Table& members, JournalEntry& entry, bool issue);
  // Books the answer kept in entry and closes it; true when the account
  // was issued or cancelled.
  bool book(JournalEntry& entry);
  void note(const dbf::Table& members, const QString& what);
  const QList<VirtualBank>& pool();

  QString m_dataFolder;
  TVirtComm& m_comm;
  std::optional<QList<VirtualBank>> m_pool;
  QString m_today;
  RequestJournal m_journal;
  std::map<QString, std::unique_ptr<DocumentLock>> m_locks;  // customer -> its lock
  int m_settledDone = 0;
  QStringList m_summary;
  QString m_reply;
};
