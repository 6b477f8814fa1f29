/*
 * Carries a member's issue or cancel request from journal row to service to booked member row, so
 * that an interruption at any point can be picked up later. issue and cancel take the member's
 * lock, check the last journal row, open a new one and send; conclude turns the service's answer
 * into a stored answer text, and book writes the event and member row from that text alone.
 * settleEarlier joins the same path midway for rows left open, asking the service first where the
 * answer is missing. The answer text, fields parted by '|', is the one link between sending and
 * booking, so its layout must stay the same in the functions that write and read it.
 */
#include "cms/members/register/virtual_account_requests.h"

#include "cms/members/approval/approval_tables.h"
#include "cms/members/link/bank_link_settings.h"
#include "cms/members/link/virtual_account_client.h"
#include "cms/members/link/virtual_account_messages.h"
#include "cms/members/link/virtual_answers.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/same_service.h"
#include "foundation/journal/sent_under.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

using namespace Qt::StringLiterals;

namespace {

// These texts, like the answer words below, are stored in journal rows and compared when a later
// run reads them. Changing one would leave rows already written unrecognised.
const QString kVirtualService = u"VIRT"_s;
const QString kIssueKind = u"issue"_s;
const QString kVirtualCancelKind = u"cancel"_s;

// The answers kept in a row. An issued account is kept whole, for the book
// to be written from the row alone: "발급|code|holder|account|R" (R when
// characters were turned into '?').
const QString kIssuedWord = u"발급"_s;
const QString kCancelledWord = u"해지"_s;
const QString kRefusedWord = u"거절"_s;
// The next two words record what a query or a person's decision found when the request did not
// take: no account after an issue, an account still there after a cancel. Neither leads to a write
// in the member row.
const QString kNoAccountWord = u"계좌없음"_s;
const QString kStillHeldWord = u"계좌있음"_s;

const QString kIssuedEvent = u"21"_s;
const QString kCancelledEvent = u"22"_s;

const QString kVirtualUnknownNote = u"응답도 조회도 되지 않아 결과를 알 수 없음 - 다음 작업에서 다시 조회"_s;

// Gives for example "발급|11|HOLDER|1234567|", with the last field empty when no character was
// replaced. bookingPlaces reads the fields by position, 1 to 4.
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
  // The section runs from field 1 to the end, so a refusal text that itself contains '|' is shown
  // whole.
  return u"거절 "_s + answer.section(u'|', 1);
}

// Expects the cursor to stand on the row to change. The change runs between lock and commit, so
// its fields reach the table together under one lock.
template <typename Change>
void changeMemberRow(dbf::Table& members, Change change) {
  members.lockRecord();
  change();
  members.commit();
  members.unlockRecord();
}

// The member row of customer in a cursor of its own; false when it is gone.
bool seekCustomer(const QString& dataFolder, const QString& customer, dbf::Table& members) {
  // A separate cursor leaves the caller's where it stands, but the caller's copy of the row may
  // then be out of date; conclude and bookedAgain therefore go to their record again after
  // booking.
  xOpenSLCMS(dataFolder, members, true, false);
  return approval::seekMember(members, u"SLCMS01"_s, customer);
}

}  // namespace

QString virtualRequestIdentity() {
  return requestIdentity({{u"U"_s, bankLinkLogin().userId}, {u"H"_s, hostPart(bankLinkEndpoint(BankService::Virtual).host)}});
}

// The day is turned into text once, so the bookings of a run carry one date even if it passes
// midnight. Without a pool, the bank list is read when first needed.
VirtualAccountRequests::VirtualAccountRequests(const QString& dataFolder, TVirtComm& comm,
                                               std::optional<QList<VirtualBank>> pool, QDate today)
    : m_dataFolder(dataFolder),
      m_comm(comm),
      m_pool(std::move(pool)),
      m_today(today.toString(u"yyyy.MM.dd"_s)),
      m_journal(dataFolder) {
  // A request open under another login or host stops the run: asked under
  // this one, the service would hold nothing of it, and the member would
  // be issued a second account.
  keepRequestHost(dataFolder, kVirtualService, bankLinkEndpoint(BankService::Virtual).host);
  m_journal.sendUnder(kVirtualService, virtualRequestIdentity());
}

VirtualAccountRequests::~VirtualAccountRequests() = default;

// Works from a list taken at the start, while other PCs may be settling the same rows. What
// happens to a row depends on how far it got: opened rows are closed, sending rows are asked
// about, and rows that already hold an answer go straight to booking.
void VirtualAccountRequests::settleEarlier() {
  dbf::Table members;
  xOpenSLCMS(m_dataFolder, members, true, false);
  for (const JournalEntry& listed : m_journal.unsettled(kVirtualService)) {
    const QString customer = listed.request.document.section(u'|', 1);
    // Another PC settles it; the member is named when the walk comes to it.
    if (listed.state == RequestState::Apart || !holdLock(customer)) continue;
    // The row is read again now that the lock is held. If it was settled meanwhile, or a newer row
    // has become the member's last, the listed copy no longer counts.
    std::optional<JournalEntry> entry = m_journal.last(kVirtualService, listed.request.document);
    if (!entry || entry->row != listed.row || entry->isSettled()) continue;
    // Without a member row there is nothing to book into, so the entry is set apart and named
    // instead of being asked about.
    if (!approval::seekMember(members, u"SLCMS01"_s, customer)) {
      m_journal.setApart(*entry, u"회원 자료를 찾을 수 없음"_s);
      m_summary.append(customer + u": 이전 가상계좌 요청의 회원 자료를 찾을 수 없어 따로 둠"_s);
      continue;
    }
    // The row was opened but never marked as sending, so no request went out and there is nothing
    // to ask the service.
    if (entry->state == RequestState::Opened) {
      m_journal.closeUnsent(*entry, u"보내지 않음"_s);
      continue;
    }
    // The query runs for a Sending row alone. When it cannot tell, the row stays open, and maySend
    // will refuse new requests for this member until a later run settles it.
    if (entry->state == RequestState::Sending && !askAccount(m_comm, m_journal, *entry)) {
      m_journal.leaveOpen(*entry, kVirtualUnknownNote);
      note(members, u"이전 가상계좌 요청의 결과를 아직 알 수 없음 - 다음 작업에서 다시 조회"_s);
      continue;
    }
    // Counts accounts issued or cancelled, whereas the note is made for refusals and requests that
    // did not take as well.
    if (book(*entry)) ++m_settledDone;
    note(members, u"이전 가상계좌 요청 확인: "_s + outcomeOf(entry->answer));
  }
}

// The order of the checks matters. maySend takes the lock and reads the row again, so the SLCMS61
// test sees the present state; bookedAgain then looks for an account the service already gave.
// Only after these is a journal row opened and the request sent.
VirtualAccountRequests::Outcome VirtualAccountRequests::issue(dbf::Table& members, const QString& bank,
                                                              const QString& depositor) {
  m_reply.clear();
  if (!maySend(members)) return Outcome::Skipped;
  if (members.text(u"SLCMS61") == u"1") return Outcome::NotDone;  // issued meanwhile
  if (bookedAgain(members, kIssueKind)) return Outcome::Done;
  const QString uniqueId = members.text(u"SLCMS91").trimmed();
  // The unique id is kept as the row's key because askAccount queries the service by it, possibly
  // in a later run.
  JournalEntry entry =
      m_journal.open({kVirtualService, memberDocument(members.text(u"SLCMS01")), kIssueKind, uniqueId, 0});
  // The row must be marked as sending before the request leaves. If the program ended in between
  // without that mark, settleEarlier would take the row for one never sent and close it.
  if (!m_journal.sending(entry)) {
    m_reply = entry.readableNote();
    note(members, m_reply);
    return Outcome::Skipped;
  }
  m_comm.IssueAccount(uniqueId, bank, depositor, m_reply);
  return conclude(members, entry, true);
}

// Mirrors issue with the SLCMS61 test turned round: anything but "1" means there is no account to
// cancel.
VirtualAccountRequests::Outcome VirtualAccountRequests::cancel(dbf::Table& members) {
  m_reply.clear();
  if (!maySend(members)) return Outcome::Skipped;
  if (members.text(u"SLCMS61") != u"1") return Outcome::NotDone;  // cancelled meanwhile
  if (bookedAgain(members, kVirtualCancelKind)) return Outcome::Done;
  const QString uniqueId = members.text(u"SLCMS91").trimmed();
  JournalEntry entry =
      m_journal.open({kVirtualService, memberDocument(members.text(u"SLCMS01")), kVirtualCancelKind, uniqueId, 0});
  if (!m_journal.sending(entry)) {
    m_reply = entry.readableNote();
    note(members, m_reply);
    return Outcome::Skipped;
  }
  // SLCMS63 and SLCMS65 go along as stored, the same fields an issue fills with bank and holder.
  m_comm.CancelAccount(uniqueId, members.text(u"SLCMS63"), members.text(u"SLCMS65"), m_reply);
  return conclude(members, entry, false);
}

VirtualAccountRequests::Outcome VirtualAccountRequests::conclude(dbf::Table& members, JournalEntry& entry,
                                                                 bool issue) {
  // Nothing left this PC, so the row is closed as unsent and does not block the next request. An
  // empty reply means the service could not be reached, which ends a bulk job; a text is a reason
  // concerning this member and goes into SLCMS79.
  if (m_comm.lastReach() == TVirtComm::Reach::NotSent) {
    m_journal.closeUnsent(entry, u"보내지 않음"_s);
    if (m_reply.isEmpty()) return Outcome::Unreachable;
    changeMemberRow(members, [&] { setTextKeepingMark(members, u"SLCMS79", m_reply); });
    return Outcome::NotDone;
  }
  m_journal.reached(entry, "sent");
  switch (virtualAnswerOutcome(issue ? VirtualRequestKind::Issue : VirtualRequestKind::Cancel, m_comm)) {
    case AnswerOutcome::Done:
      m_journal.answer(entry, issue ? issuedAnswer(m_comm.accountLine()) : kCancelledWord + u'|' + m_reply);
      break;
    case AnswerOutcome::NotDone:
      m_journal.answer(entry, kRefusedWord + u'|' + m_reply);
      break;
    case AnswerOutcome::Unknown:
      // On success askAccount has put the answer into entry itself, so the code goes on to book it
      // like a direct answer.
      if (!askAccount(m_comm, m_journal, entry)) {
        // Nothing more goes out for the member until a query tells what
        // the service holds.
        m_journal.leaveOpen(entry, kVirtualUnknownNote);
        note(members, kVirtualUnknownNote);
        m_reply = kVirtualUnknownNote;
        return Outcome::Skipped;
      }
      break;
  }
  const bool done = book(entry);
  // The booking wrote through a cursor of its own; going to the same record lets the caller see
  // the new fields.
  members.go(members.recNo());
  return done ? Outcome::Done : Outcome::NotDone;
}

// The same query answer means opposite things by kind. An account found makes an issue succeed but
// shows that a cancel did not take; no account found makes a cancel succeed but shows that an
// issue did not. A reply that is neither leaves the entry unchanged and returns false.
bool VirtualAccountRequests::askAccount(TVirtComm& comm, RequestJournal& journal, JournalEntry& entry) {
  // Under another login the service holds nothing of the request: it
  // cannot tell, never "none".
  if (!entry.request.under.isEmpty() &&
      !identityChange(entry.request.under, virtualRequestIdentity()).isEmpty())
    return false;
  QString reply;
  comm.QueryAccount(entry.request.key, QString(), reply);
  const bool issue = entry.request.kind == kIssueKind;
  switch (virtualAnswerOutcome(VirtualRequestKind::Query, comm)) {
    case AnswerOutcome::Done:
      journal.answer(entry, issue ? issuedAnswer(comm.accountLine()) : kStillHeldWord);
      return true;
    case AnswerOutcome::NotDone:
      journal.answer(entry, (issue ? kNoAccountWord : kCancelledWord) + u'|' + reply);
      return true;
    case AnswerOutcome::Unknown:
      break;
  }
  return false;
}

QString VirtualAccountRequests::decidedAnswer(const JournalEntry& entry, bool done, const QString& typed) {
  const bool issue = entry.request.kind == kIssueKind;
  if (!done) return issue ? kNoAccountWord + u"|수동정리"_s : kStillHeldWord;
  if (!issue) return kCancelledWord + u"|수동정리"_s;
  // "<bank code> <account> <holder>".
  const QStringList parts = typed.simplified().split(u' ');
  // The typed order differs from the stored one: "11 123-45 KIM LEE" becomes "발급|11|KIM
  // LEE|123-45|". Words from the third on form the holder, and the closing bar leaves the
  // replaced-characters field empty.
  return kIssuedWord + u'|' + parts.value(0) + u'|' + parts.mid(2).join(u' ') + u'|' + parts.value(1) + u'|';
}

// The entry must already hold its answer, since both the places to write and the result come from
// it. A refusal is booked too but returns false.
bool VirtualAccountRequests::book(JournalEntry& entry) {
  m_journal.book(entry, places(entry), outcomeOf(entry.answer));
  const QString word = entry.answer.section(u'|', 0, 0);
  return word == kIssuedWord || word == kCancelledWord;
}

bool VirtualAccountRequests::keepsIssuedAccount(const JournalEntry& entry) {
  return entry.answer.section(u'|', 0, 0) == kIssuedWord;
}

QList<BookingPlace> VirtualAccountRequests::places(const JournalEntry& entry) {
  // Only an issued account names its bank.
  static const QList<VirtualBank> kNoBanks;
  // pool() may have to read the bank list from the data folder, so it is called just for an issued
  // account.
  return bookingPlaces(m_dataFolder, m_comm, keepsIssuedAccount(entry) ? pool() : kNoBanks, m_today, entry);
}

// Turns an answer into places, each a name, a test whether the booking already shows there, and a
// writer. The functions run after this one has returned, so they hold copies of the values and
// open their own cursors; comm is held by reference and must outlive them. Testing before writing
// is what lets a booking broken off halfway be repeated without a second event.
QList<BookingPlace> VirtualAccountRequests::bookingPlaces(const QString& dataFolder, TVirtComm& comm,
                                                          const QList<VirtualBank>& pool, const QString& today,
                                                          const JournalEntry& entry) {
  const QString customer = entry.request.document.section(u'|', 1);
  const QStringList parts = entry.answer.split(u'|');
  const QString word = parts.value(0);
  const QString day = today;
  QList<BookingPlace> written;
  if (word == kIssuedWord || word == kCancelledWord) {
    const bool issued = word == kIssuedWord;
    dbf::Table members;
    const bool found = seekCustomer(dataFolder, customer, members);
    // When the member row is gone, the event is still recorded under the id and customer kept in
    // the journal row.
    const QString uniqueId = found ? members.text(u"SLCMS91").trimmed() : entry.request.key;
    const QString stored = found ? members.text(u"SLCMS01") : customer;
    const QString bank = issued ? virtualBankText(parts.value(1), pool) : members.text(u"SLCMS63").trimmed();
    // The dashed form is both written to SLCMS64 and compared with it below; using the raw number
    // in one of the two would make a finished booking look undone.
    const QString account = issued ? dashedVirtualAccount(parts.value(3)) : members.text(u"SLCMS64").trimmed();
    const QString holder = issued ? parts.value(2) : members.text(u"SLCMS65").trimmed();
    const QString remark = issued && parts.value(4) == u"R" ? kReplacedCharactersRemark : QString();
    const QString event = issued ? kIssuedEvent : kCancelledEvent;
    written.append({u"event"_s, [&comm, event, uniqueId, stored, account] {
                     return comm.IsLastAccountEvent(event, uniqueId, stored, account);
                   },
                   [&comm, event, uniqueId, stored, bank, account, holder, remark] {
                     comm.LogAccountEvent(event, uniqueId, stored, bank, account, holder, remark);
                   }});
    written.append({u"member"_s,
                   [=] {
                     dbf::Table row;
                     // A missing member counts as already booked, so the entry can close although
                     // there is no row to write.
                     if (!seekCustomer(dataFolder, customer, row)) return true;
                     // An issue needs the same account as well as "1": a member showing "1" with a
                     // different number is written again. For a cancel the "2" is enough.
                     return issued ? row.text(u"SLCMS61") == u"1" && row.text(u"SLCMS64").trimmed() == account
                                   : row.text(u"SLCMS61") == u"2";
                   },
                   [=] {
                     dbf::Table row;
                     if (!seekCustomer(dataFolder, customer, row)) return;
                     changeMemberRow(row, [&] {
                       row.setText(u"SLCMS61", issued ? u"1" : u"2");
                       row.setText(u"SLCMS62", day);
                       // A cancel stops here, so bank, account and holder of the cancelled account
                       // stay in the row.
                       if (!issued) return;
                       row.setText(u"SLCMS63", bank);
                       row.setText(u"SLCMS64", account);
                       row.setText(u"SLCMS65", holder);
                       // Written even when the remark is empty, so that the text of an earlier
                       // refusal does not remain beside the new account.
                       setTextKeepingMark(row, u"SLCMS79", remark);
                     });
                   }});
  } else if (word == kRefusedWord) {
    // Joins the parts again because the split also cuts bars within the message: "거절|A|B" gives
    // "A|B".
    const QString refusal = parts.mid(1).join(u'|');
    written.append({u"member"_s,
                   [=] {
                     dbf::Table row;
                     return !seekCustomer(dataFolder, customer, row) || textWithoutMark(row.text(u"SLCMS79")) == refusal.trimmed();
                   },
                   [=] {
                     dbf::Table row;
                     if (seekCustomer(dataFolder, customer, row))
                       changeMemberRow(row, [&] { setTextKeepingMark(row, u"SLCMS79", refusal); });
                   }});
  }
  // For "계좌없음" and "계좌있음" the list is empty: the member keeps its state, and a later job can ask
  // again.
  return written;
}

// Called after the SLCMS61 test, so the member is known not to show the request as done. Only the
// last entry counts, and it must be of the same kind: after an issue followed by a cancel the last
// entry is the cancel, so a new issue is sent normally.
bool VirtualAccountRequests::bookedAgain(dbf::Table& members, const QString& kind) {
  std::optional<JournalEntry> last = m_journal.last(kVirtualService, memberDocument(members.text(u"SLCMS01")));
  const QString done = kind == kIssueKind ? kIssuedWord : kCancelledWord;
  if (!last || !m_journal.trusted(*last) || last->request.kind != kind || last->answer.section(u'|', 0, 0) != done)
    return false;
  // The member was put back to before a request the service took: it is
  // booked from the journal, never sent again.
  m_journal.bookAgain(*last, places(*last));
  members.go(members.recNo());
  m_reply = u"이전 가상계좌 요청이 서비스에서 처리되어 있어 다시 보내지 않고 반영 (자료를 되돌린 것으로 보임)"_s;
  note(members, m_reply);
  return true;
}

// Takes the member's lock, then reads its row again: another PC may have
// changed it before letting the lock go.
bool VirtualAccountRequests::maySend(dbf::Table& members) {
  // The lock comes before the journal is read; in the other order another PC could open a request
  // between the two.
  if (!holdLock(members.text(u"SLCMS01"))) {
    note(members, heldElsewhereNote());
    m_reply = heldElsewhereNote();
    return false;
  }
  members.go(members.recNo());
  const std::optional<JournalEntry> last =
      m_journal.last(kVirtualService, memberDocument(members.text(u"SLCMS01")));
  // An open last request may have been carried out by the service, so sending another could issue
  // twice. The stored note is added to say why it is still open.
  if (last && !last->isSettled()) {
    m_reply = u"이전 가상계좌 요청이 확정되지 않아 보내지 않음"_s +
              (last->note.isEmpty() ? QString() : u" - "_s + last->note);
    note(members, m_reply);
    return false;
  }
  return true;
}

bool VirtualAccountRequests::holdLock(const QString& customer) {
  // Callers pass the customer either as padded in the table or as taken from the journal document;
  // trimming makes both find the same lock.
  const QString key = customer.trimmed();
  // A lock this object already holds is not taken again, so a member settled at the start can
  // still be served in the walk.
  if (m_locks.count(key)) return true;
  auto lock = std::make_unique<DocumentLock>(m_dataFolder, kVirtualService, memberDocument(key));
  // A failed attempt is not remembered, so a later call for the same customer tries again.
  if (!lock->isHeld()) return false;
  m_locks.emplace(key, std::move(lock));
  return true;
}

const QList<VirtualBank>& VirtualAccountRequests::pool() {
  // Read at most once per object; later bookings use the kept list.
  if (!m_pool) m_pool = readVirtualBanks(m_dataFolder);
  return *m_pool;
}

void VirtualAccountRequests::note(const dbf::Table& members, const QString& what) {
  m_summary.append(members.text(u"SLCMS01").trimmed() + u' ' + members.text(u"SLCMS03").trimmed() + u": "_s + what);
}
