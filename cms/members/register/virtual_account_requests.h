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
  // pool: the banks that issue virtual accounts, whose names go with the
  // codes booked; none: read from the data folder when an issue is booked.
  VirtualAccountRequests(const QString& dataFolder, TVirtComm& comm, std::optional<QList<VirtualBank>> pool,
                         QDate today);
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
  // Fresh: the answer came to this job's request; Resumed: an earlier
  // process kept it, and may have written the member row or its event.
  enum class Booking { Fresh, Resumed };
  // Changes the member row and logs its event after the answer kept in the
  // row, and closes it.
  bool book(dbf::Table& members, JournalEntry& entry, Booking booking);
  void bookIssued(dbf::Table& members, const JournalEntry& entry, Booking booking);
  void bookCancelled(dbf::Table& members, const JournalEntry& entry, Booking booking);
  void logEventOnce(const dbf::Table& members, Booking booking, const QString& state, const QString& bank,
                    const QString& account, const QString& holder, const QString& remark);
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
};

// A single request of the member screen, kept in the journal like the
// bulk jobs' requests: it holds the member's lock while it lives, unless
// another PC's job serves the member, and sends only when the member's last
// request is settled (refusal() says why not). A request whose answer was
// not read whole is settled by the account query at once, or stays open
// for the next bulk job to settle.
class VirtualRequestHold {
 public:
  VirtualRequestHold(const QString& dataFolder, const QString& customer);
  ~VirtualRequestHold();
  VirtualRequestHold(const VirtualRequestHold&) = delete;
  VirtualRequestHold& operator=(const VirtualRequestHold&) = delete;

  const QString& refusal() const { return m_refusal; }

  enum class Answer {
    Done,     // issued or cancelled: accountLine() of the client holds an issued account
    NotDone,  // nothing went out, or the service refused (reply), or did not act
    Unknown,  // the service may have acted; reply says so
  };
  // Writes the journal row, calls send (the client's IssueAccount or
  // CancelAccount, true when the service took the request) and keeps its
  // answer. REQUIRES: refusal() is empty; one request per object.
  Answer ask(TVirtComm& comm, bool issue, const QString& uniqueId, const std::function<bool(QString& reply)>& send,
             QString& reply);
  // Closes the row once the entry and the history show the answer.
  void booked();

 private:
  DocumentLock m_lock;
  RequestJournal m_journal;
  QString m_document;
  QString m_refusal;
  std::optional<JournalEntry> m_entry;
};
