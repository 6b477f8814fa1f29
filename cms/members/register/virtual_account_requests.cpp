#include "cms/members/register/virtual_account_requests.h"

#include "cms/members/approval/approval_tables.h"
#include "cms/members/link/virtual_account_client.h"
#include "cms/members/link/virtual_account_messages.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

using namespace Qt::StringLiterals;

namespace {

const QString kVirtualService = u"VIRT"_s;
const QString kIssueKind = u"issue"_s;
const QString kCancelKind = u"cancel"_s;

// The answers kept in a row. An issued account is kept whole, for the book
// to be written from the row alone: "발급|code|holder|account|R" (R when
// characters were turned into '?').
const QString kIssuedWord = u"발급"_s;
const QString kCancelledWord = u"해지"_s;
const QString kRefusedWord = u"거절"_s;
const QString kNoAccountWord = u"계좌없음"_s;
const QString kStillHeldWord = u"계좌있음"_s;

const QString kIssuedEvent = u"21"_s;
const QString kCancelledEvent = u"22"_s;

const QString kUnknownNote = u"응답도 조회도 되지 않아 결과를 알 수 없음 - 다음 작업에서 다시 조회"_s;

QString memberDocument(const QString& customer) { return u"MEMBER|"_s + customer.trimmed(); }

QString issuedAnswer(const QByteArray& accountLine) {
  const VirtualAccountLine line = parseAccountLine(accountLine);
  return kIssuedWord + u'|' + line.bankCode + u'|' + line.holder.trimmed() + u'|' + line.account.trimmed() + u'|' +
         (line.replaced ? u"R"_s : QString());
}

// What the row's answer comes to, for the summary.
QString outcomeOf(const QString& answer) {
  if (answer.startsWith(kIssuedWord)) return u"발급"_s;
  if (answer.startsWith(kCancelledWord)) return u"해지"_s;
  if (answer.startsWith(kNoAccountWord)) return u"발급되지 않음"_s;
  if (answer.startsWith(kStillHeldWord)) return u"해지되지 않음"_s;
  return u"거절 "_s + answer.section(u'|', 1);
}

template <typename Change>
void changeMemberRow(dbf::Table& members, Change change) {
  members.lockRecord();
  change();
  members.commit();
  members.unlockRecord();
}

// Asks the service what it holds under the row's unique id and keeps the
// answer in the row; false when it could not be asked. A query the service
// refuses says it holds no account under the id.
bool askVirtualService(RequestJournal& journal, TVirtComm& comm, JournalEntry& entry) {
  QString reply;
  const bool held = comm.QueryAccount(entry.request.key, QString(), reply);
  if (comm.lastReach() != TVirtComm::Reach::Answered || (held && comm.accountLine().isEmpty())) return false;
  const bool issue = entry.request.kind == kIssueKind;
  if (held)
    journal.answer(entry, issue ? issuedAnswer(comm.accountLine()) : kStillHeldWord);
  else
    journal.answer(entry, (issue ? kNoAccountWord : kCancelledWord) + u'|' + reply);
  return true;
}

enum class Kept {
  NotSent,  // nothing went out: the row is closed
  Answer,   // the service's answer is kept in the row
  Unknown,  // the service may have acted; the row stays open
};

// Keeps in the row what the service answered to the request just made
// (accepted, or the reply), asking the account query when the answer was
// not read whole.
Kept keepAnswer(RequestJournal& journal, TVirtComm& comm, JournalEntry& entry, bool accepted, const QString& reply) {
  const TVirtComm::Reach reach = comm.lastReach();
  if (reach == TVirtComm::Reach::NotSent) {
    journal.close(entry, u"보내지 않음"_s);
    return Kept::NotSent;
  }
  journal.reached(entry, "sent");
  const bool issue = entry.request.kind == kIssueKind;
  if (reach == TVirtComm::Reach::Answered && (accepted || !issue || !reply.isEmpty())) {
    if (accepted)
      journal.answer(entry, issue ? issuedAnswer(comm.accountLine()) : kCancelledWord + u'|' + reply);
    else
      journal.answer(entry, kRefusedWord + u'|' + reply);
    return Kept::Answer;
  }
  if (askVirtualService(journal, comm, entry)) return Kept::Answer;
  journal.leaveOpen(entry, kUnknownNote);
  return Kept::Unknown;
}

}  // namespace

VirtualAccountRequests::VirtualAccountRequests(const QString& dataFolder, TVirtComm& comm,
                                               std::optional<QList<VirtualBank>> pool, QDate today)
    : m_dataFolder(dataFolder),
      m_comm(comm),
      m_pool(std::move(pool)),
      m_today(today.toString(u"yyyy.MM.dd"_s)),
      m_journal(dataFolder) {}

VirtualAccountRequests::~VirtualAccountRequests() = default;

void VirtualAccountRequests::settleEarlier() {
  dbf::Table members;
  xOpenSLCMS(m_dataFolder, members, true, false);
  for (const JournalEntry& listed : m_journal.unsettled(kVirtualService)) {
    const QString customer = listed.request.document.section(u'|', 1);
    // Another PC settles it; the member is named when the walk comes to it.
    if (listed.state == RequestState::Apart || !holdLock(customer)) continue;
    std::optional<JournalEntry> entry = m_journal.last(kVirtualService, listed.request.document);
    if (!entry || entry->row != listed.row || entry->isSettled()) continue;
    if (!approval::seekMember(members, u"SLCMS01"_s, customer)) {
      m_journal.setApart(*entry, u"회원 자료를 찾을 수 없음"_s);
      m_summary.append(customer + u": 이전 가상계좌 요청의 회원 자료를 찾을 수 없어 따로 둠"_s);
      continue;
    }
    if (entry->state == RequestState::Sending && !askVirtualService(m_journal, m_comm, *entry)) {
      m_journal.leaveOpen(*entry, kUnknownNote);
      note(members, u"이전 가상계좌 요청의 결과를 아직 알 수 없음 - 다음 작업에서 다시 조회"_s);
      continue;
    }
    if (book(members, *entry, Booking::Resumed)) ++m_settledDone;
    note(members, u"이전 가상계좌 요청 확인: "_s + outcomeOf(entry->answer));
  }
}

VirtualAccountRequests::Outcome VirtualAccountRequests::issue(dbf::Table& members, const QString& bank) {
  if (!maySend(members)) return Outcome::Skipped;
  if (members.text(u"SLCMS61") == u"1") return Outcome::NotDone;  // issued meanwhile
  const QString uniqueId = members.text(u"SLCMS91").trimmed();
  JournalEntry entry =
      m_journal.open({kVirtualService, memberDocument(members.text(u"SLCMS01")), kIssueKind, uniqueId, 0});
  QString reply;
  const bool issued = m_comm.IssueAccount(uniqueId, bank, QString(), reply);
  return conclude(members, entry, issued && !m_comm.accountLine().isEmpty(), reply);
}

VirtualAccountRequests::Outcome VirtualAccountRequests::cancel(dbf::Table& members) {
  if (!maySend(members)) return Outcome::Skipped;
  if (members.text(u"SLCMS61") != u"1") return Outcome::NotDone;  // cancelled meanwhile
  const QString uniqueId = members.text(u"SLCMS91").trimmed();
  JournalEntry entry =
      m_journal.open({kVirtualService, memberDocument(members.text(u"SLCMS01")), kCancelKind, uniqueId, 0});
  QString reply;
  const bool cancelled = m_comm.CancelAccount(uniqueId, members.text(u"SLCMS63"), members.text(u"SLCMS65"), reply);
  // An account the service cancelled already ("MD08") is booked as cancelled.
  return conclude(members, entry, cancelled || reply.startsWith(u"MD08"), reply);
}

VirtualAccountRequests::Outcome VirtualAccountRequests::conclude(dbf::Table& members, JournalEntry& entry,
                                                                 bool accepted, const QString& reply) {
  switch (keepAnswer(m_journal, m_comm, entry, accepted, reply)) {
    case Kept::NotSent:
      if (reply.isEmpty()) return Outcome::Unreachable;
      changeMemberRow(members, [&] { members.setText(u"SLCMS79", reply); });
      return Outcome::NotDone;
    case Kept::Unknown:
      // Nothing more goes out for the member until a query tells what the
      // service holds.
      changeMemberRow(members, [&] { members.setText(u"SLCMS79", reply.isEmpty() ? kUnknownNote : reply); });
      note(members, kUnknownNote);
      return Outcome::Skipped;
    case Kept::Answer:
      break;
  }
  return book(members, entry, Booking::Fresh) ? Outcome::Done : Outcome::NotDone;
}

bool VirtualAccountRequests::book(dbf::Table& members, JournalEntry& entry, Booking booking) {
  const QString& answer = entry.answer;
  bool done = false;
  if (answer.startsWith(kIssuedWord)) {
    bookIssued(members, entry, booking);
    done = true;
  } else if (answer.startsWith(kCancelledWord)) {
    bookCancelled(members, entry, booking);
    done = true;
  } else if (answer.startsWith(kRefusedWord)) {
    changeMemberRow(members, [&] { members.setText(u"SLCMS79", answer.section(u'|', 1)); });
  }
  m_journal.reached(entry, "booked");
  m_journal.close(entry, outcomeOf(answer));
  return done;
}

// The member row and its event are written apart: a booking resumed after
// the process ended between them (or after the member screen logged the
// event and ended before its row was saved) writes whichever is missing,
// and neither twice.
void VirtualAccountRequests::bookIssued(dbf::Table& members, const JournalEntry& entry, Booking booking) {
  const QStringList parts = entry.answer.split(u'|');
  const QString bank = virtualBankText(parts.value(1), pool());
  const QString account = dashedVirtualAccount(parts.value(3));
  const QString holder = parts.value(2);
  const QString remark = parts.value(4) == u"R" ? kReplacedCharactersRemark : QString();
  if (members.text(u"SLCMS61") != u"1" || members.text(u"SLCMS64").trimmed() != account)
    changeMemberRow(members, [&] {
      members.setText(u"SLCMS61", u"1");
      members.setText(u"SLCMS62", m_today);
      members.setText(u"SLCMS63", bank);
      members.setText(u"SLCMS64", account);
      members.setText(u"SLCMS65", holder);
      members.setText(u"SLCMS79", remark);
    });
  m_journal.reached(entry, "member");
  logEventOnce(members, booking, kIssuedEvent, bank, account, holder, remark);
}

void VirtualAccountRequests::bookCancelled(dbf::Table& members, const JournalEntry& entry, Booking booking) {
  if (members.text(u"SLCMS61") != u"2")
    changeMemberRow(members, [&] {
      members.setText(u"SLCMS61", u"2");
      members.setText(u"SLCMS62", m_today);
    });
  m_journal.reached(entry, "member");
  logEventOnce(members, booking, kCancelledEvent, members.text(u"SLCMS63").trimmed(),
               members.text(u"SLCMS64").trimmed(), members.text(u"SLCMS65").trimmed(), QString());
}

// A fresh booking always logs its event; a resumed one only when the
// member's last account event is not this one already.
void VirtualAccountRequests::logEventOnce(const dbf::Table& members, Booking booking, const QString& state,
                                          const QString& bank, const QString& account, const QString& holder,
                                          const QString& remark) {
  const QString uniqueId = members.text(u"SLCMS91").trimmed();
  const QString customer = members.text(u"SLCMS01");
  if (booking == Booking::Resumed && m_comm.IsLastAccountEvent(state, uniqueId, customer, account)) return;
  m_comm.LogAccountEvent(state, uniqueId, customer, bank, account, holder, remark);
}

// Takes the member's lock, then reads its row again: another PC may have
// changed it before letting the lock go.
bool VirtualAccountRequests::maySend(dbf::Table& members) {
  if (!holdLock(members.text(u"SLCMS01"))) {
    note(members, heldElsewhereNote());
    return false;
  }
  members.go(members.recNo());
  const std::optional<JournalEntry> last =
      m_journal.last(kVirtualService, memberDocument(members.text(u"SLCMS01")));
  if (last && !last->isSettled()) {
    note(members, u"이전 가상계좌 요청이 확정되지 않아 보내지 않음"_s +
                      (last->note.isEmpty() ? QString() : u" - "_s + last->note));
    return false;
  }
  return true;
}

bool VirtualAccountRequests::holdLock(const QString& customer) {
  const QString key = customer.trimmed();
  if (m_locks.count(key)) return true;
  auto lock = std::make_unique<DocumentLock>(m_dataFolder, kVirtualService, memberDocument(key));
  if (!lock->isHeld()) return false;
  m_locks.emplace(key, std::move(lock));
  return true;
}

const QList<VirtualBank>& VirtualAccountRequests::pool() {
  if (!m_pool) m_pool = readVirtualBanks(m_dataFolder);
  return *m_pool;
}

void VirtualAccountRequests::note(const dbf::Table& members, const QString& what) {
  m_summary.append(members.text(u"SLCMS01").trimmed() + u' ' + members.text(u"SLCMS03").trimmed() + u": "_s + what);
}

VirtualRequestHold::VirtualRequestHold(const QString& dataFolder, const QString& customer)
    : m_lock(dataFolder, kVirtualService, memberDocument(customer)),
      m_journal(dataFolder),
      m_document(memberDocument(customer)) {
  if (!m_lock.isHeld()) {
    m_refusal = heldElsewhereNote();
    return;
  }
  const std::optional<JournalEntry> last = m_journal.last(kVirtualService, m_document);
  if (last && !last->isSettled())
    m_refusal = u"이전 가상계좌 요청의 결과를 아직 알 수 없어 보내지 않았습니다. "
                u"일괄발급이나 일괄해지를 실행하면 은행에 조회하여 정리합니다"_s;
}

VirtualRequestHold::~VirtualRequestHold() = default;

VirtualRequestHold::Answer VirtualRequestHold::ask(TVirtComm& comm, bool issue, const QString& uniqueId,
                                                   const std::function<bool(QString& reply)>& send,
                                                   QString& reply) {
  m_entry = m_journal.open({kVirtualService, m_document, issue ? kIssueKind : kCancelKind, uniqueId.trimmed(), 0});
  const bool accepted = send(reply);
  switch (keepAnswer(m_journal, comm, *m_entry, accepted, reply)) {
    case Kept::NotSent:
      m_entry.reset();
      return Answer::NotDone;
    case Kept::Unknown:
      m_entry.reset();
      reply = kUnknownNote;
      return Answer::Unknown;
    case Kept::Answer:
      break;
  }
  const QString& answer = m_entry->answer;
  if (answer.startsWith(kIssuedWord) || answer.startsWith(kCancelledWord)) return Answer::Done;
  if (answer.startsWith(kRefusedWord)) reply = answer.section(u'|', 1);
  return Answer::NotDone;
}

void VirtualRequestHold::booked() {
  if (!m_entry) return;
  m_journal.reached(*m_entry, "booked");
  m_journal.close(*m_entry, outcomeOf(m_entry->answer));
  m_entry.reset();
}
