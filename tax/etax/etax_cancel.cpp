#include "tax/etax/etax_cancel.h"

#include "foundation/journal/request_journal.h"
#include "platform/failure.h"
#include "tax/etax/etax_answers.h"
#include "tax/etax/etax_link.h"

#include <QScopeGuard>

#include <optional>

namespace {

using namespace Qt::StringLiterals;

// Keeps in the row what the service holds after a withdrawal whose answer
// is not known; false (the row left open) when it cannot tell.
bool askAfter(RequestJournal& journal, JournalEntry& entry, const QString& dataFolder, EtaxLink& link) {
  switch (askEtaxService(dataFolder, link, entry.request.key, true, entry.request.under)) {
    case AnswerOutcome::Done:
      journal.answer(entry, keepEtaxAnswer({true, QStringLiteral("연동취소"), entry.request.key}));
      return true;
    case AnswerOutcome::NotDone:
      journal.answer(entry, keepEtaxAnswer({false, QStringLiteral("연동유지"), entry.request.key}));
      return true;
    case AnswerOutcome::Unknown:
      break;
  }
  journal.leaveOpen(entry, QStringLiteral("연동취소 여부 확인 불가"));
  return false;
}

// The registration of the document under key the journal holds as made,
// if any.
std::optional<JournalEntry> registrationOf(RequestJournal& journal, const QString& document, const QString& key) {
  std::optional<JournalEntry> registered = journal.last(
      etaxServiceName(), document, {QString::fromUtf16(kEtaxRegisterKind), QString::fromUtf16(kEtaxUpdateKind)});
  if (!registered || etaxNumberedKeyOf(registered->request.key).managementKey != key ||
      !etaxAnswerKept(*registered).done)
    return std::nullopt;
  return registered;
}

EtaxCancelOutcome outcomeOf(const JournalEntry& entry) {
  const EtaxAnswer answer = etaxAnswerKept(entry);
  return {answer.done, entry.request.key, answer.result};
}

}  // namespace

EtaxCancelOutcome cancelEtaxRegistration(const QString& dataFolder, const QString& document, const QString& storedKey,
                                         EtaxLink& link, const EtaxBooking& places) {
  EtaxCancelOutcome outcome{false, storedKey.trimmed(), {}};
  DocumentLock lock(dataFolder, etaxServiceName(), document);
  if (!lock.isHeld()) {
    outcome.resultText = heldElsewhereNote();
    return outcome;
  }
  RequestJournal journal(dataFolder);
  sendEtaxUnderOffice(dataFolder, link, journal);
  const std::optional<JournalEntry> registered = registrationOf(journal, document, outcome.key);
  // The service keeps each office's invoices apart: the withdrawal goes
  // under the number the invoice went out under, whatever the office's
  // number is now (a legitimate change, a restore onto a new PC), and to a
  // service whose host names the one it went to.
  const QString under = etaxDocumentIdentity(dataFolder, outcome.key);
  link.goUnder(under);
  const auto asItWas = qScopeGuard([&] { link.goUnder({}); });
  link.LoadEtaxSettings(dataFolder);
  if (const QString refusal = link.otherHostRefusal(); !refusal.isEmpty()) {
    outcome.resultText = refusal;
    outcome.refused = true;
    return outcome;
  }
  const auto book = [&](JournalEntry& entry) {
    journal.book(entry, places(entry, etaxAnswerKept(entry)),
                 etaxAnswerKept(entry).done ? QStringLiteral("연동취소") : QStringLiteral("취소 실패"));
  };
  if (std::optional<JournalEntry> last = journal.last(etaxServiceName(), document); last && !last->isSettled()) {
    if (last->request.kind != QStringView(kEtaxDeleteKind)) {
      // A registration or update of the document is in flight: the run
      // that sends it settles it first.
      outcome.resultText = u"다른 요청("_s + last->request.kind + u")이 진행 중이라 보내지 않음"_s;
      return outcome;
    }
    if (last->state == RequestState::Apart) {
      outcome.resultText = QStringLiteral("따로 둔 요청이 있어 보내지 않음 (") + last->note + u')';
      return outcome;
    }
    if (last->state == RequestState::Opened) {
      journal.closeUnsent(*last, QStringLiteral("보내지 않음"));
    } else {
      if (last->state == RequestState::Sending && !askAfter(journal, *last, dataFolder, link)) {
        outcome.resultText = QStringLiteral("이전 연동취소의 결과를 확인하지 못하여 보내지 않음");
        return outcome;
      }
      book(*last);
      if (etaxAnswerKept(*last).done && last->request.key == outcome.key) {
        outcome = outcomeOf(*last);
        outcome.resultText = QStringLiteral("이전 연동취소 확인: ") + outcome.resultText;
        return outcome;
      }
    }
  }
  if (std::optional<JournalEntry> last = journal.last(etaxServiceName(), document);
      last && last->isSettled() && journal.trusted(*last) && last->request.kind == QStringView(kEtaxDeleteKind) &&
      last->request.key == outcome.key && etaxAnswerKept(*last).done) {
    // The service no longer holds this key: another PC withdrew it while
    // this run read the invoice, or the invoice was put back to before the
    // withdrawal. It is booked from the journal, never sent again.
    journal.bookAgain(*last, places(*last, etaxAnswerKept(*last)));
    outcome = outcomeOf(*last);
    outcome.resultText = QStringLiteral("이전 연동취소가 서비스에 있어 다시 보내지 않고 장부에 다시 반영: ") + outcome.resultText;
    return outcome;
  }
  JournalEntry entry = journal.open({etaxServiceName(), document, QString::fromUtf16(kEtaxDeleteKind), outcome.key, 0,
                                     under.isEmpty() ? etaxRequestIdentity(link.settings()) : under});
  if (!journal.sending(entry)) {
    outcome.resultText = entry.readableNote();
    return outcome;
  }
  QString key, result, issueDate;
  std::optional<Failure> failed;
  try {
    link.DeleteInvoice(dataFolder, outcome.key, key, result, issueDate);
  } catch (const Failure& failure) {
    if (failure.kind() != Failure::Kind::IoError) throw;
    failed = failure;
  }
  journal.reached(entry, "sent");
  AnswerOutcome said = failed ? AnswerOutcome::Unknown : etaxAnswerOutcome(EtaxCall::Delete, link.lastAnswer());
  if ((registered || !document.startsWith(u"KEY|")) && link.lastAnswer().value == kEtaxNothingHeld) {
    // The journal holds the key registered, or an invoice holds it: the
    // service not knowing it withdrew nothing, and the invoice stays as it
    // is (registered under another number than asked, it is still live).
    said = AnswerOutcome::NotDone;
    result = u"서비스에 등록된 문서가 없다는 응답 ("_s + QString::number(kEtaxNothingHeld) + u"): 등록한 기록이 있어 연동취소하지 않음"_s;
  }
  if (said == AnswerOutcome::NotDone && link.lastAnswer().notSent) {
    journal.closeUnsent(entry, QStringLiteral("보내지 않음 ") + result);
    outcome.resultText = result;
    outcome.refused = true;
    return outcome;
  }
  if (said == AnswerOutcome::Unknown) {
    if (!askAfter(journal, entry, dataFolder, link)) {
      if (failed) throw *failed;
      outcome.resultText = QStringLiteral("연동취소 결과를 알 수 없음 - 다시 취소하면 먼저 확인");
      return outcome;
    }
  } else {
    journal.answer(entry, keepEtaxAnswer({said == AnswerOutcome::Done, result, outcome.key}));
  }
  book(entry);
  return outcomeOf(entry);
}
