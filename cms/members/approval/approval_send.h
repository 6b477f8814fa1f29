#pragma once

#include "cms/members/approval/approval_hooks.h"
#include "platform/net/peer_failure.h"
#include "cms/members/approval/cms_records.h"
#include "cms/members/records/bank_registrations.h"
#include "foundation/journal/request_journal.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace dbf {
class Table;
}
struct BankRequestKey;
class BankRegistrationRows;
class RequestDayAnswers;

// The kind of a request date's cancel (approval_cancel.h).
inline constexpr char16_t kBankCancelKind[] = u"cancel";
// The answer a member's bank request settled by hand keeps: the bank holds
// it ("done") or not; bankRequestPlaces (bank_held_requests.h) books it.
QString bankRequestAnswer(bool done);
// Who the account requests go out as: the service's host and the user ID
// (the office's institution at the bank) every file carries
// (requestIdentity). A date's requests open under another are never asked
// after, sent again or cancelled under this one: the run stops naming them.
QString bankRequestIdentity();

// Whether results of the request date were applied, in whole (its history
// "완료") or in part (a row approved, a later file's rows still waiting):
// any file of the date, a cancel's empty one too, replaces what the bank
// holds of it and would withdraw the approved requests, so the date takes
// neither.
bool requestDayResultsApplied(const QString& dataFolder, const QString& date);

// The send of a request date's account requests to the CMS service: the
// planned auto-transfer members (SLCMS51 "1", SLCMS21 "N1", "U1" or "D1",
// SLCMS20 not "0") become the day's request rows, every row in "23" goes
// out in SM.TXT, and the replies decide:
//  - the file accepted: refused rows ("25") keep their member planned with
//    the service's text, the others move the member to "N2", "U2" or "D2";
//    history rows "23" or "25"; the request history "접수";
//  - the file refused (H or T reply "N"): the day's accepted rows go, their
//    members back to planned, their history rows deleted; the request
//    history "오류";
//  - no transmission (connection, a record not sent, the start refused, the
//    service never confirming the file): the rows of this send are dropped,
//    members and histories untouched.
// A planned member the request record cannot carry (a monthly amount over
// its seven digits) is left out, named in leftOut() and in a message before
// the dialogue; the others go.
// Rows already approved ("21") by an earlier result of the same date stay
// as they are, with their members and history rows. A later send of the
// same date sends the day's whole file again, the rows accepted earlier
// among them: a new file of a date replaces the earlier one at the service
// (the cancel's empty file relies on it), so a file without them would
// withdraw their requests. Only the members of this send open requests.
// Once results of the date are applied, the date takes no more files (one
// would withdraw the approved requests): the send says so and sends nothing.
//
// Every member's request is kept in the request journal (service "BANK",
// document "MEMBER|<customer>", key BankRequestKey: date, payer, kind and the
// row the request wrote) from before the file
// goes out until the book shows its outcome. When the service hangs up after
// the whole file went out (-6) the service may hold it: the rows of the day
// stay, the members stay planned, and their requests stay open. A send first
// settles the open requests of every date: one whose file never left is
// dropped and its member sent anew; of the others the date's receipt check
// says what the bank holds: what it does not hold is dropped and sent anew,
// what it holds is booked from the date's results (a row approved only when
// the bank holds it, refused only when the results name it), read from the
// request's own row. A member
// whose request is still unsettled, or whose lock another PC holds, is not
// sent and is named in summary(); while a request of the date is open, no
// new file of the date goes at all (it would withdraw that request).
//
// Run once per object. Table and file failures throw Failure.
// User-interface thread; the dialogue runs through awaitPeer.
class TSLCashBankSend {
 public:
  explicit TSLCashBankSend(ApprovalHooks hooks);
  ~TSLCashBankSend();

  QString date;  // "yyyy.mm.dd", set by the screen

  // The outcome of the transmission: 0 the file and the replies came
  // through; -1 no connection; -2 start record refused or not sent; -3, -4,
  // -5 the H, a D or the T record not sent; -6 the service never confirmed
  // the file (sixth empty read); -7 H reply refused; -8 T reply refused;
  // -10 another PC is sending the date's file (nothing done); -11 a request
  // of the date is still open, so no new file of it goes (named); -12
  // nothing to send (no file goes, the date's history stays); -13 the
  // date's results are applied, so it takes no more files (nothing done).
  int Run();

  int rowsToSend() const { return m_rowsToSend; }
  int refusedCount() const { return m_refusedCount; }
  // "customer name: reason" of each member left out of the request.
  const QStringList& leftOut() const { return m_leftOut; }
  // "customer name: what happened" of each member the send settled from an
  // earlier send, left unsettled, or skipped because another PC holds it.
  const QStringList& summary() const { return m_summary; }

 private:
  void BuildRows();
  void WriteRequestFile();
  int Transmit(const net::StopFlag& stop);
  void ApplyReplies();
  void RevertRefused();
  void DropSelected();
  void WriteHistory(const QString& word);

  // Settles the open requests of earlier sends: of each date its cancel
  // first, then its registrations.
  void SettleEarlierSends();
  // Settles the open registrations of requestDate through the date's
  // receipt check and results. REQUIRES: the date's lock is held.
  void SettleRequestsOf(const QString& requestDate);
  // Journal rows (Sending) of the rows this send puts in the file.
  void OpenRequests();
  // Each marked request's day row read again from its member under the
  // mark, which an import honours: what the file carries is what was
  // marked, not what BuildRows read before another PC's import changed it.
  // A member whose payer number changed meanwhile is left out (its row
  // dropped, its request closed unsent, named): the number is its
  // request's key, and goes out only with the account read beside it.
  void ReadMarkedMembers();
  // Closes the rows of this send with outcome after the book changed.
  void CloseRequests(const QString& outcome);
  // Keeps in each row of this send what the reply said of its member: the
  // refusal with the service's text, else the file's acceptance.
  void AnswerEachRequest();
  // The D lines of the reply, up to its T line: the refusals.
  QList<CmsReply> RefusalReplies() const;
  // Books the member at members' row (read again: its lock is held) from
  // the journal when the bank holds a request the row shows nothing of (put
  // back from an older archive), named in the summary; false when it goes
  // with the file.
  bool BookedFromTheJournal(dbf::Table& members);
  // Whether the member may be sent: its lock is held here and its last
  // request is settled; otherwise it is named in the summary.
  bool MaySend(const QString& customer, const QString& name);
  // Leaves the rows of this send open after the service hung up on them.
  void KeepUnconfirmed();
  // Takes the member's lock for the rest of the send; false when another
  // PC holds it.
  bool HoldLock(const QString& customer);
  // Whether the day's row at the cursor is a request still unsettled.
  bool IsUnsettled(const dbf::Table& day) const;
  void Note(const QString& customer, const QString& name, const QString& what);

  void clearDay(dbf::Table& day);
  // Deletes the row the request wrote while it is still unanswered ("23").
  void dropDayRow(dbf::Table& day, const BankRequestKey& key);
  void numberRows(dbf::Table& day);
  // Reads RM.TXT up to its T line: counts the refused D lines and marks the
  // row of this send of each refused payer "25" with the service's text.
  void markRefused(dbf::Table& day);

  ApprovalHooks m_hooks;
  QString m_dataFolder;
  CmsLogin m_login;
  QString m_requestPath;
  QString m_replyPath;
  int m_rowsToSend = 0;
  int m_selectedCount = 0;  // rows this send adds to the date
  int m_refusedCount = 0;
  QStringList m_leftOut;
  QStringList m_summary;
  std::unique_ptr<RequestJournal> m_journal;
  std::map<QString, std::unique_ptr<DocumentLock>> m_locks;  // customer -> its lock
  // What the bank holds by the journal, read as the rows are built.
  std::unique_ptr<BankRegistrationRows> m_registrations;
  std::unique_ptr<RequestDayAnswers> m_dayAnswers;
  QStringList m_unsettledCustomers;  // members whose requests stay open
  QList<JournalEntry> m_requests;     // the rows of this send
};
