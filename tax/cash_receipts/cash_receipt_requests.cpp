/*
 * Sends issues and cancels of cash receipts to the approval service and journals them, so that a
 * run cut short can be finished by a later one. send locks the document, checks its last journal
 * entry, opens a new one, calls the link, keeps the answer and only then books it through the
 * caller's CashBook. settle goes through the entries left open, and settleEntry closes, books or
 * network-cancels each by its state. Request keys and kept answers are both written and parsed
 * here as fields split by a bar, so writer and reader must change together.
 */
#include "tax/cash_receipts/cash_receipt_requests.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/request_journal.h"
#include "foundation/journal/same_service.h"
#include "foundation/journal/sent_under.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/fs/path_case.h"
#include "tax/cash_receipts/cash_answers.h"
#include "tax/cash_receipts/cash_receipt_approval.h"
#include "tax/cash_receipts/cash_receipt_records.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>

#include <optional>

namespace {

using namespace Qt::StringLiterals;

const QString kIssueKind = u"issue"_s;
const QString kCancelKind = u"cancel"_s;
const QString kAcceptedMark = u"0000"_s;
const QString kRefusedMark = u"refused"_s;

QString cashService() { return QString::fromUtf16(kCashService); }

QString stampOf(const JournalEntry& entry) { return entry.request.key.section(u'|', 0, 0); }

const QString kStampFormat = u"yyyyMMddHHmmss"_s;

const QString kUndoneMark = u"undone"_s;

}  // namespace

// An issue of 10000 plus 1000 VAT to a personal number 12-34 gives "stamp|0|1234|10000|1000||".
// The two empty fields at the end stay, so a key has seven fields for issue and cancel alike,
// which settleEntry checks before it uses them.
QString cashRequestKey(const QString& stamp, const CashRequest& request) {
  const bool personal = request.idKind.trimmed() == cash_receipt::kPersonal;
  return QStringList{stamp, personal ? u"0"_s : u"1"_s, xDigitsOnly(request.idNo, false),
                     QString::number(request.supply), QString::number(request.vat),
                     request.cancel ? request.origApprovalNo.trimmed() : QString(),
                     request.cancel ? request.origDate.trimmed() : QString()}
      .join(u'|');
}

// The stamp differs from one request to the next, so the comparison starts at the second field. An
// issue and a cancel differ here only in the last two fields; send compares the kind itself before
// it calls this.
bool sentAsRequested(const JournalEntry& row, const CashRequest& request) {
  constexpr int kKeyParts = 7;
  // Seven fields have six separators. A key with another count offers nothing to compare, and
  // answering true lets send book an accepted request from the journal instead of sending it
  // twice.
  if (row.request.key.count(u'|') != kKeyParts - 1) return true;
  return row.request.key.section(u'|', 1) == cashRequestKey(QString(), request).section(u'|', 1);
}

QSet<QString> cashNumbersKnown(const QString& dataFolder) {
  QSet<QString> numbers;
  if (!requestJournalExists(dataFolder)) return numbers;
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  // An open issue counts whatever its state, a settled one only when its answer begins with
  // "0000|". Numbers whose issue was refused or undone are therefore left out.
  for (const JournalEntry& entry : journal.all(QString::fromUtf16(kCashService)))
    if (entry.request.document.startsWith(u"SLEC|") && entry.request.kind == kIssueKind &&
        (!entry.isSettled() || entry.answer.startsWith(kAcceptedMark + u'|')))
      numbers.insert(entry.request.document.section(u'|', 1));
  return numbers;
}

// Every result other than Accepted and Undone is written as a refusal, so an answer that is still
// unknown must not be passed in: it would read back as Refused.
QString keepCashAnswer(const CashAnswer& answer) {
  switch (answer.result) {
    case CashAnswer::Result::Accepted: return QStringList{kAcceptedMark, answer.approvalNo, answer.message}.join(u'|');
    case CashAnswer::Result::Undone: return kUndoneMark + u'|' + answer.approvalNo;
    default: return kRefusedMark + u'|' + answer.message;
  }
}

namespace {

// The reverse of keepCashAnswer. The message may itself contain a bar, so the remaining parts are
// joined again: "0000|77|a|b" gives approval number 77 and message "a|b". An empty or unknown mark
// leaves the default result, Refused.
CashAnswer keptAnswerOf(const JournalEntry& entry) {
  const QStringList parts = entry.answer.split(u'|');
  CashAnswer answer;
  answer.stamp = stampOf(entry);
  if (parts.value(0) == kAcceptedMark) {
    answer.result = CashAnswer::Result::Accepted;
    answer.approvalNo = parts.value(1);
    answer.message = parts.mid(2).join(u'|');
  } else if (parts.value(0) == kUndoneMark) {
    answer.result = CashAnswer::Result::Undone;
    answer.approvalNo = parts.value(1);
  } else {
    answer.message = parts.mid(1).join(u'|');
  }
  return answer;
}

// "1000-00001" of "SLEC|1000-00001"; a bill as every message names it
// ("청구 2026.12 P1-000001").
QString documentName(const QString& document) {
  return document.startsWith(u"BILL|") ? documentLabel(document) : document.section(u'|', -1);
}

}  // namespace

CashAnswer cashAnswerKept(const JournalEntry& entry) { return keptAnswerOf(entry); }

QString cashRequestIdentity(const CashReceiptApprovalLink& link) {
  return requestIdentity({{u"M"_s, link.MerchantNo}, {u"H"_s, hostPart(link.server())}});
}

QString cashDocumentIdentity(const QString& dataFolder, const QString& document) {
  const QString service = QString::fromUtf16(kCashService);
  if (document.startsWith(u"SLEC|")) {
    dbf::Table book;
    xOpenSLECASH(dataFolder, book, true, false);
    book.setOrder(book.orderOf(u"SLEC18"));
    const QString number = document.section(u'|', 1);
    // The row found is used only when it carries exactly this number. Whatever documentSentUnder
    // returns ends the search, even an empty text; only no value at all leads on to the journal.
    if (book.seek(number) && book.text(u"SLEC18").trimmed() == number)
      if (const std::optional<QString> kept =
              documentSentUnder(dataFolder, service, underIn(book.text(u"SLEC13")), document))
        return *kept;
  }
  if (!QFileInfo::exists(fs::resolveCase(dataFolder + u"/SLREQ.DBF"_s))) return {};
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  QString under;
  // There is no break on purpose of the result: each later match replaces the earlier, so the last
  // accepted issue in the journal's order decides.
  for (const JournalEntry& entry : journal.all(service))
    if (entry.request.document == document && entry.request.kind == u"issue" &&
        keptAnswerOf(entry).result == CashAnswer::Result::Accepted && !entry.request.under.isEmpty())
      under = entry.request.under;
  return under;
}

// The link is kept by reference and must outlive this object; the journal is owned.
CashReceiptRequests::CashReceiptRequests(const QString& dataFolder, CashReceiptApprovalLink& link)
    : m_dataFolder(dataFolder), m_link(link), m_journal(std::make_unique<RequestJournal>(dataFolder)) {
  // The service knows the office by its merchant number: a network cancel
  // under another names no request of this office.
  keepRequestHost(m_dataFolder, cashService(), m_link.server());
  m_journal->sendUnder(cashService(), cashRequestIdentity(m_link));
}

// Defined here because the header only declares RequestJournal, and unique_ptr needs the complete
// type to delete it.
CashReceiptRequests::~CashReceiptRequests() = default;

QSet<QString> CashReceiptRequests::stampsTaken(const QString& idDigits, const QString& document) {
  QSet<QString> taken;
  // section counts fields from 0, so field 2 holds the identification digits. Settled entries are
  // included, since a network cancel could otherwise name an old request that has the same stamp.
  for (const JournalEntry& entry : m_journal->all(cashService()))
    if (entry.request.document == document || entry.request.key.section(u'|', 2, 2) == idDigits)
      taken.insert(stampOf(entry));
  return taken;
}

bool CashReceiptRequests::leavesWaiting(const CashAnswer& answer) {
  return answer.result == CashAnswer::Result::Unsettled || answer.result == CashAnswer::Result::HeldElsewhere ||
         answer.result == CashAnswer::Result::Blocked;
}

bool CashReceiptRequests::known(const QString& document) {
  return m_journal->last(cashService(), document).has_value();
}

QString CashReceiptRequests::line(const QString& document, const QString& what) {
  return documentName(document) + u": "_s + what;
}

QString CashReceiptRequests::describe(const CashAnswer& answer) {
  switch (answer.result) {
    case CashAnswer::Result::Accepted: return u"승인 "_s + answer.approvalNo;
    case CashAnswer::Result::Refused: return u"실패 "_s + answer.message;
    case CashAnswer::Result::Undone: return u"이전 요청을 망취소함 - 다시 보낼 수 있음"_s;
    case CashAnswer::Result::Unsettled:
      return QString::fromUtf16(kCashNoAnswer) + u" ("_s + answer.message +
             u") - 결과를 알 수 없어 다음 실행에서 망취소 후 다시 보냄"_s;
    case CashAnswer::Result::HeldElsewhere: return heldElsewhereNote();
    case CashAnswer::Result::Blocked: return u"이전 요청이 확정되지 않아 보내지 않음"_s;
    case CashAnswer::Result::AlreadyDone:
      return u"이미 승인된 요청("_s + answer.approvalNo + u")이라 다시 보내지 않고 장부에 반영"_s;
  }
  return {};
}

QStringList CashReceiptRequests::settle(const QString& prefix, const CashBook& book) {
  QStringList lines;
  for (const JournalEntry& listed : m_journal->unsettled(cashService())) {
    const QString& document = listed.request.document;
    if (!document.startsWith(prefix)) {
      // Another run's document (the batch's bills, the book's receipts):
      // named, and settled by that run.
      lines.append(line(document, u"다른 작업의 요청이 확정되지 않음 - 그 작업에서 정리"_s));
      continue;
    }
    // Held for one pass of the loop, so a document that another run is working on is only reported
    // and the remaining ones still get settled.
    DocumentLock lock(m_dataFolder, cashService(), document);
    if (!lock.isHeld()) {
      lines.append(line(document, heldElsewhereNote()));
      continue;
    }
    // The list was read before the lock was taken. The entry is read again under it, and skipped
    // when another run has meanwhile settled it or put a newer one after it.
    std::optional<JournalEntry> entry = m_journal->last(cashService(), document);
    if (!entry || entry->row != listed.row || entry->isSettled()) continue;
    if (entry->state == RequestState::Apart) {
      lines.append(line(document, u"따로 둔 요청 ("_s + entry->readableNote() + u')'));
      continue;
    }
    // Read before settleEntry, which takes the entry by reference and closes an Opened one.
    const bool opened = entry->state == RequestState::Opened;
    const CashAnswer answer = settleEntry(*entry, book);
    if (opened) continue;  // it never went out: nothing to tell
    lines.append(line(document, answer.result == CashAnswer::Result::Unsettled
                                    ? describe(answer)
                                    : u"이전 실행의 요청 확인: "_s + describe(answer)));
  }
  return lines;
}

void CashReceiptRequests::showUnanswered(std::function<void(const QString& document, bool cancel)> show) {
  m_showUnanswered = std::move(show);
}

// The journal gets its note before the callback runs, so the entry is already marked as waiting if
// the callback fails. The test is needed because calling an empty std::function throws.
void CashReceiptRequests::leaveUnanswered(JournalEntry& entry, const QString& note) {
  m_journal->leaveOpen(entry, note);
  if (m_showUnanswered) m_showUnanswered(entry.request.document, entry.request.kind == kCancelKind);
}

// Inside the body the name book means the callback, which hides the method. The callback writes
// the run's books first and returns the places it wrote; the journal then records them. The answer
// is taken by value so that under can be filled in without touching the caller's copy.
void CashReceiptRequests::book(JournalEntry& entry, const CashBook& book, CashAnswer answer) {
  answer.under = entry.request.under;
  m_journal->book(entry, book(entry.request.document, entry.request.kind == kCancelKind, answer), describe(answer));
}

// Finishes one entry by how far it got: Opened never went out and is closed, a kept answer is
// booked without asking the service, and a request without an answer is network-cancelled. The
// caller must hold the document's lock.
CashAnswer CashReceiptRequests::settleEntry(JournalEntry& entry, const CashBook& book) {
  if (entry.state == RequestState::Opened) {
    m_journal->closeUnsent(entry, u"보내지 않음"_s);
    CashAnswer answer;
    answer.message = u"보내지 않았음"_s;
    return answer;
  }
  // The answer was kept but its booking may have been cut halfway, so the callback can run a
  // second time for the same answer and has to cope with that.
  if (entry.state == RequestState::Answered || entry.state == RequestState::Finishing) {
    const CashAnswer answer = keptAnswerOf(entry);
    this->book(entry, book, answer);
    return answer;
  }
  // Fields by index: 0 stamp, 1 kind code, 2 identification digits, 3 supply, 4 VAT, 5 approval
  // number cancelled, 6 its date.
  const QStringList key = entry.request.key.split(u'|');
  CashAnswer answer;
  answer.stamp = stampOf(entry);
  // The network cancel names the request under the merchant it went out as.
  m_link.goUnder(entry.request.under);
  // Resets the link on every way out, exceptions included; otherwise the next request would go out
  // under this entry's merchant.
  const auto asItWas = qScopeGuard([&] { m_link.goUnder({}); });
  // A key without all seven fields cannot name the request, so no network cancel is sent and the
  // entry stays Unsettled.
  const bool asked = key.size() == 7;
  if (asked)
    m_link.NetCancel(key[2], key[1] == u"0" ? cash_receipt::kPersonal : QString(), qint32(key[3].toLongLong()),
                     qint32(key[4].toLongLong()), key[0], answer.approvalNo, answer.message, key[5], key[6]);
  // The same last answer is read in two ways: first whether the network cancel itself succeeded,
  // then whether it says that the request it names was not made. Only when neither holds does the
  // entry stay open.
  if (asked && cashAnswerOutcome(CashRequestKind::NetworkCancel, m_link.lastAnswer()) == AnswerOutcome::Done) {
    answer.result = CashAnswer::Result::Undone;
  } else if (asked && cashAnswerOutcome(CashRequestKind::NamedByNetworkCancel, m_link.lastAnswer()) ==
                             AnswerOutcome::NotDone) {
    // The service never had the request: it was not made (the message is
    // the service's, 승인내역없음).
    answer.result = CashAnswer::Result::Refused;
  } else {
    answer.result = CashAnswer::Result::Unsettled;
    answer.message = u"망취소 실패: "_s + answer.message;
    leaveUnanswered(entry, answer.message);
    return answer;
  }
  // Kept before it is booked: if the run stops in between, the next settle finds the answer and
  // books it without another network cancel.
  m_journal->answer(entry, keepCashAnswer(answer));
  this->book(entry, book, answer);
  return answer;
}

CashAnswer CashReceiptRequests::send(const CashRequest& request, const CashBook& book) {
  CashAnswer answer;
  // The sum alone is not enough: supply -100 with VAT 200 makes 100 and would pass. Cancels skip
  // this test. The result stays at its default, Refused, and no journal entry is made.
  if (!request.cancel && (request.supply + request.vat <= 0 || request.supply < 0 || request.vat < 0)) {
    answer.message = u"금액이 0원 이하라 보내지 않음"_s;
    return answer;
  }
  // Held until send returns, so that no other run which takes this lock can add an entry between
  // the look at the last one and the opening of the new one.
  DocumentLock lock(m_dataFolder, cashService(), request.document);
  if (!lock.isHeld()) {
    answer.result = CashAnswer::Result::HeldElsewhere;
    return answer;
  }
  const QString kind = request.cancel ? kCancelKind : kIssueKind;
  const std::optional<JournalEntry> last = m_journal->last(cashService(), request.document);
  if (last) {
    // An open entry may already have reached the service, so nothing more is sent for the document
    // until settle has dealt with it.
    if (!last->isSettled()) {
      answer.result = CashAnswer::Result::Blocked;
      answer.message = last->note;
      return answer;
    }
    // Only the last entry counts. After an issue and its accepted cancel the last kind is cancel,
    // so a new issue is not mistaken for a repeat and goes out.
    if (last->request.kind == kind && last->answer.startsWith(kAcceptedMark + u'|') && m_journal->trusted(*last) &&
        sentAsRequested(*last, request)) {
      // The service took it (another run since this one read its book, or
      // the document was put back to before it): it is booked from the
      // journal, never sent again. A receipt that would send another
      // identification number or amount under the number is another
      // receipt (its number handed out again after a restore): it goes.
      JournalEntry done = *last;
      CashAnswer kept = keptAnswerOf(done);
      kept.under = done.request.under;
      m_journal->bookAgain(done, book(done.request.document, request.cancel, kept));
      answer.result = CashAnswer::Result::AlreadyDone;
      answer.approvalNo = keptAnswerOf(done).approvalNo;
      return answer;
    }
  }
  // A network cancel names a request by its stamp and identification
  // number: two requests of one document, or of one identification number
  // (two members' receipts going to it), never share a stamp, whenever
  // they went (a clock put back, two in one second): a stamp taken moves
  // on a second.
  const QSet<QString> taken = stampsTaken(xDigitsOnly(request.idNo, false), request.document);
  answer.stamp = CashReceiptApprovalLink::newStamp();
  // Going through QDateTime carries the second over properly: 20241231235959, when taken, becomes
  // 20250101000000. The loop runs on until a free stamp is found.
  while (taken.contains(answer.stamp))
    answer.stamp = QDateTime::fromString(answer.stamp, kStampFormat).addSecs(1).toString(kStampFormat);
  // What the request goes out under, read once: an issue the merchant of
  // now, a cancel the one its receipt went out under (a merchant number
  // changed since, a restore onto a new PC).
  const QString kept = request.cancel ? cashDocumentIdentity(m_dataFolder, request.document) : QString();
  m_link.goUnder(kept);
  const auto asItWas = qScopeGuard([&] { m_link.goUnder({}); });
  // A receipt that went to another host than the one set now goes nowhere;
  // the refusal names both and the way out, whole, and the row is left as
  // it is.
  if (const QString refusal = m_link.otherHostRefusal(); !refusal.isEmpty()) {
    answer.message = refusal;
    return answer;
  }
  // Opened before anything goes out, so a run cut off from here on leaves an entry that settle can
  // find.
  JournalEntry entry = m_journal->open({cashService(), request.document, kind, cashRequestKey(answer.stamp, request),
                                        request.supply + request.vat,
                                        kept.isEmpty() ? cashRequestIdentity(m_link) : kept});
  // Must succeed before the link is called. settleEntry closes an entry that is still Opened as
  // never sent, so a request going out before this step could be lost from sight.
  if (!m_journal->sending(entry)) {
    answer.result = CashAnswer::Result::Blocked;
    answer.message = entry.readableNote();
    return answer;
  }
  if (request.cancel)
    m_link.CancelCashReceipt(request.origApprovalNo, request.origDate, request.idNo, request.idKind,
                             qint32(request.supply), qint32(request.vat), request.reason, answer.approvalNo,
                             answer.message, answer.stamp);
  else
    m_link.IssueCashReceipt(request.idNo, request.idKind, qint32(request.supply), qint32(request.vat),
                            answer.approvalNo, answer.message, answer.stamp);
  m_journal->reached(entry, "sent");
  switch (cashAnswerOutcome(request.cancel ? CashRequestKind::Cancel : CashRequestKind::Issue, m_link.lastAnswer())) {
    // Returns without keeping or booking an answer, which leaves the entry open for the network
    // cancel of a later settle.
    case AnswerOutcome::Unknown:
      answer.result = CashAnswer::Result::Unsettled;
      leaveUnanswered(entry, answer.message.isEmpty() ? QString::fromUtf16(kCashNoAnswer) : answer.message);
      return answer;
    case AnswerOutcome::NotDone:
      answer.result = CashAnswer::Result::Refused;
      break;
    case AnswerOutcome::Done:
      answer.result = CashAnswer::Result::Accepted;
      break;
  }
  // Accepted and Refused both come here. The answer is kept first, so a booking cut short can be
  // repeated from the journal.
  m_journal->answer(entry, keepCashAnswer(answer));
  this->book(entry, book, answer);
  return answer;
}
