#include "tax/etax/etax_cancel.h"

#include "foundation/journal/request_journal.h"
#include "platform/failure.h"
#include "tax/etax/etax_link.h"

#include <optional>

namespace {

const QString kEtaxCancelService = QStringLiteral("ETAX");
const QString kDeleteKind = QStringLiteral("delete");
const QString kWithdrawn = QStringLiteral("연동취소");

// Whether the service holds nothing under key; none when it cannot say.
std::optional<bool> keyFree(const QString& dataFolder, const QString& key, EtaxLink& link) {
  try {
    return link.KeyIsFree(dataFolder, key);
  } catch (const Failure& failure) {
    if (failure.kind() != Failure::Kind::IoError) throw;
    return std::nullopt;
  }
}

}  // namespace

EtaxCancelOutcome cancelEtaxRegistration(const QString& dataFolder, const QString& storedKey, EtaxLink& link) {
  EtaxCancelOutcome outcome{false, storedKey.trimmed(), {}};
  const QString document = QStringLiteral("KEY|") + outcome.key;
  DocumentLock lock(dataFolder, kEtaxCancelService, document);
  if (!lock.isHeld()) {
    outcome.resultText = heldElsewhereNote();
    return outcome;
  }
  RequestJournal journal(dataFolder);
  if (std::optional<JournalEntry> last = journal.last(kEtaxCancelService, document); last && !last->isSettled()) {
    const std::optional<bool> free = keyFree(dataFolder, outcome.key, link);
    if (!free) {
      journal.leaveOpen(*last, QStringLiteral("연동취소 여부 확인 불가"));
      outcome.resultText = QStringLiteral("이전 연동취소의 결과를 확인하지 못하여 보내지 않음");
      return outcome;
    }
    journal.answer(*last, *free ? kWithdrawn : QStringLiteral("연동유지"));
    journal.close(*last, *free ? kWithdrawn : QStringLiteral("취소되지 않음"));
    if (*free) {
      outcome.cancelled = true;
      outcome.resultText = QStringLiteral("이전 연동취소 확인: ") + kWithdrawn;
      return outcome;
    }
  }
  JournalEntry entry = journal.open({kEtaxCancelService, document, kDeleteKind, outcome.key, 0});
  QString key, issueDate;
  try {
    outcome.cancelled = link.DeleteInvoice(dataFolder, outcome.key, key, outcome.resultText, issueDate);
  } catch (const Failure& failure) {
    journal.leaveOpen(entry, failure.text().left(60));
    throw;
  }
  journal.reached(entry, "sent");
  journal.answer(entry, outcome.cancelled ? kWithdrawn : outcome.resultText);
  journal.close(entry, outcome.cancelled ? kWithdrawn : QStringLiteral("취소 실패"));
  return outcome;
}
