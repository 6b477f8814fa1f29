#pragma once

#include "cms/members/member/virtual_account_steps.h"
#include "foundation/journal/request_journal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class TVirtComm;

namespace dbf {
class Table;
}

// The issue and cancel requests of the register's bulk virtual-account
// jobs, each kept in the request journal (service "VIRT", document
// "MEMBER|<customer>", key the member's unique id): the row is written
// Sending before the request goes out, the service's answer is kept in it
// before the member row changes, and the member's lock is held from before
// the request until the object goes, so that of two PCs one asks and the
// other skips the member.
//
// A request whose answer was not read whole (the connection broke, the time
// passed, the process ended) is settled through the service's account query
// under the same unique id, at once and at the start of every later job: an
// account the service holds is booked as issued (for an issue) or left to
// be cancelled again (for a cancel that did not take); none leaves the
// member to be issued, or books the cancel. Until the query answers,
// nothing new goes out for the member and summary() names it.
//
// Table failures throw Failure. User-interface thread, like the jobs.
class VirtualAccountRequests {
 public:
  VirtualAccountRequests(const QString& dataFolder, TVirtComm& comm, QList<VirtualBank> pool, QDate today);
  ~VirtualAccountRequests();
  VirtualAccountRequests(const VirtualAccountRequests&) = delete;
  VirtualAccountRequests& operator=(const VirtualAccountRequests&) = delete;

  // Settles every row earlier jobs, on any PC, left open.
  void settleEarlier();

  enum class Outcome {
    Done,         // issued or cancelled, and booked
    NotDone,      // refused (the text is in SLCMS79), or the member needs nothing any more
    Skipped,      // another PC holds the member, or its last request is unsettled: named
    Unreachable,  // nothing went out and the service could not be reached (the channel said why)
  };
  // Asks for an account at bank for the member at the cursor of members.
  Outcome issue(dbf::Table& members, const QString& bank);
  // Cancels the account of the member at the cursor of members.
  Outcome cancel(dbf::Table& members);

  // Members booked as issued or cancelled by settling earlier requests.
  int settledDone() const { return m_settledDone; }
  // "customer name: what happened" of each member settled from an earlier
  // job, left unsettled, or skipped.
  const QStringList& summary() const { return m_summary; }

 private:
  bool maySend(dbf::Table& members);
  bool holdLock(const QString& customer);
  Outcome conclude(dbf::Table& members, JournalEntry& entry, bool accepted, const QString& reply);
  // Asks the service what it holds under the row's unique id and keeps the
  // answer in the row; false when it could not be asked.
  bool askService(JournalEntry& entry);
  // Changes the member row after the answer kept in the row, and closes it.
  bool book(dbf::Table& members, JournalEntry& entry);
  void bookIssued(dbf::Table& members, const QString& answer);
  void bookCancelled(dbf::Table& members);
  void note(const dbf::Table& members, const QString& what);

  QString m_dataFolder;
  TVirtComm& m_comm;
  QList<VirtualBank> m_pool;
  QString m_today;
  RequestJournal m_journal;
  std::map<QString, std::unique_ptr<DocumentLock>> m_locks;  // customer -> its lock
  int m_settledDone = 0;
  QStringList m_summary;
};

// What a single request of the member screen holds of the member while it
// asks the service: the member's lock, unless another PC's job serves the
// member, and then only when the member's last journalled request is
// settled. refusal() says why the request may not go; empty when it may.
class VirtualRequestHold {
 public:
  VirtualRequestHold(const QString& dataFolder, const QString& customer);
  const QString& refusal() const { return m_refusal; }

 private:
  DocumentLock m_lock;
  QString m_refusal;
};
