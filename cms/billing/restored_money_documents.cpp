/*
 * Builds one rule set for each of four journal services (card charges, cash receipts, e-tax
 * invoices and virtual accounts) and registers a step that runs each set on a data folder. A step
 * passes its rules to bringToLastState, and restoredByTheJournal turns the returned document lists
 * into findings worded for the user. The rule sets hold only a service name and functions without
 * state of their own, so a step can keep a copy and run again at any time. Bank members do not use
 * these rules; their step is restoredBankMembers itself.
 */
#include "cms/billing/restored_money_documents.h"

#include "cms/billing/cards/card_requests.h"
#include "cms/billing/receipts/receipt_bookings.h"
#include "cms/members/approval/approval_tables.h"
#include "cms/members/approval/restored_bank_members.h"
#include "cms/members/records/card_bills.h"
#include "foundation/journal/last_state.h"
#include "foundation/journal/manual_settlement.h"
#include "foundation/journal/request_journal.h"
#include "foundation/journal/sent_under.h"
#include "foundation/tables/table_openers.h"
#include "office/backup/restored_documents.h"
#include "platform/dbf/table.h"
#include "tax/cash_receipts/cash_receipt_requests.h"
#include "tax/cash_receipts/cash_receipt_send_run.h"
#include "tax/etax/etax_requests.h"

namespace {

using namespace Qt::StringLiterals;

// The cash receipt and e-tax rules test this prefix first, because their journals name both bills
// and documents of their own, and each is looked up in a different place.
bool isBillDocument(const QString& document) { return document.startsWith(u"BILL|"); }

bool billHeld(const QString& dataFolder, const QString& document) {
  dbf::Table bills;
  return seekReceiptBill(dataFolder, document, bills);
}

// The kinds are compared exactly, case included, and an empty list matches nothing.
bool ofKind(const JournalEntry& entry, std::initializer_list<QStringView> kinds) {
  return std::any_of(kinds.begin(), kinds.end(), [&](QStringView kind) { return entry.request.kind == kind; });
}

// --- What each service's documents are brought to the journal's last state by

LastStateRules cashRules() {
  LastStateRules rules;
  rules.service = QString::fromUtf16(kCashService);
  // Entries of any other kind do not count as changing the document's state, so a new kind that
  // does must be added here.
  rules.setsState = [](const JournalEntry& entry) { return ofKind(entry, {u"issue", u"cancel"}); };
  rules.begins = [](const JournalEntry& entry) { return entry.request.kind == u"issue"; };
  rules.exists = [](const QString& dataFolder, const QString& document) {
    return isBillDocument(document) ? billHeld(dataFolder, document) : cashReceiptHeld(dataFolder, document);
  };
  rules.differs = cashReceiptDiffers;
  // Gives the words for the state the service holds, or an empty string when the last answer was
  // not an acceptance. An accepted cancel with approval number 123 gives "승인취소 123".
  rules.held = [](const JournalEntry& last) {
    const CashAnswer answer = cashAnswerKept(last);
    if (answer.result != CashAnswer::Result::Accepted) return QString();
    return (last.request.kind == u"cancel" ? u"승인취소 "_s : u"승인 "_s) + answer.approvalNo;
  };
  return rules;
}

LastStateRules etaxRules() {
  LastStateRules rules;
  rules.service = etaxServiceName();
  rules.setsState = [](const JournalEntry& entry) {
    return ofKind(entry, {kEtaxRegisterKind, kEtaxUpdateKind, kEtaxDeleteKind});
  };
  rules.begins = [](const JournalEntry& entry) { return entry.request.kind == QStringView(kEtaxRegisterKind); };
  rules.exists = [](const QString& dataFolder, const QString& document) {
    if (isBillDocument(document)) return billHeld(dataFolder, document);
    // "SLTAX|57" is looked up by its second part, "57", and row 0 means not found. A document with
    // neither prefix counts as existing without a lookup.
    return !document.startsWith(u"SLTAX|") || etaxInvoiceRow(dataFolder, document.section(u'|', 1)) != 0;
  };
  rules.differs = etaxInvoiceDiffers;
  // Only the e-tax rules set this function; the other three services leave it at its default.
  rules.shows = etaxInvoiceShowsWithdrawal;

  rules.held = [](const JournalEntry& last) {
    const EtaxAnswer answer = etaxAnswerKept(last);
    if (!answer.done) return QString();
    return (last.request.kind == QStringView(kEtaxDeleteKind) ? u"연동취소 "_s : u"연동완료 "_s) + answer.key;
  };
  return rules;
}

// Charges and cancels share one lookup by seekCardBill, with no prefix to sort out, and differs is
// left at its default.
LastStateRules cardRules() {
  LastStateRules rules;
  rules.service = cardServiceName();
  rules.setsState = [](const JournalEntry& entry) { return ofKind(entry, {kCardChargeKind, kCardCancelKind}); };
  rules.begins = [](const JournalEntry& entry) { return entry.request.kind == QStringView(kCardChargeKind); };
  rules.exists = [](const QString& dataFolder, const QString& document) {
    dbf::Table bills;
    return seekCardBill(dataFolder, document, bills);
  };
  rules.held = [](const JournalEntry& last) {
    if (!cardAnswerKept(last).done) return QString();
    // The text ends with the key of the request, whereas the e-tax text takes its key from the
    // answer.
    return (last.request.kind == QStringView(kCardCancelKind) ? u"출금취소 "_s : u"출금 "_s) + last.request.key;
  };
  return rules;
}

LastStateRules virtualRules() {
  LastStateRules rules;
  rules.service = u"VIRT"_s;
  rules.setsState = [](const JournalEntry& entry) { return ofKind(entry, {u"issue", u"cancel"}); };
  rules.begins = [](const JournalEntry& entry) { return entry.request.kind == u"issue"; };
  rules.exists = [](const QString& dataFolder, const QString& document) {
    dbf::Table members;
    xOpenSLCMS(dataFolder, members, true, false);
    // The member number is the second part of the document name, after the first "|".
    return approval::seekMember(members, u"SLCMS01"_s, document.section(u'|', 1));
  };
  // Reads the answer by its parts: "발급|a|b|123" gives "가상계좌 123", from the fourth part. A first
  // word other than 발급 or 해지 gives an empty string.
  rules.held = [](const JournalEntry& last) {
    const QString word = last.answer.section(u'|', 0, 0);
    if (word == u"발급") return u"가상계좌 "_s + last.answer.section(u'|', 3, 3);
    return word == u"해지" ? u"가상계좌 해지"_s : QString();
  };
  return rules;
}

// The findings of rules' documents brought to the journal's last state,
// and of those that went out under an identity the folder never used.
QList<RestoredFinding> restoredByTheJournal(const QString& dataFolder, LastStateRules rules) {
  // rules is a copy, so filling in places here leaves the set kept by the registered step
  // unchanged.
  rules.places = manualBookingPlaces;
  const LastState state = bringToLastState(dataFolder, rules);
  QList<RestoredFinding> found;
  if (!state.booked.isEmpty())
    found.append({u"자금 요청 기록에 따라 다음 %1건을 백업파일을 만든 뒤에 서비스에서 처리된 대로 맞추었습니다."_s.arg(
                      state.booked.size()),
                  state.booked, {}});
  // Passed on even when the list is empty; unlike the lists around it, it is not tested here.
  found += lackedFinding(requestServiceWord(rules.service), state.lacked);
  if (!state.differing.isEmpty())
    found.append({u"다음 %1건은 복구한 문서가 같은 번호로 서비스에 보낸 것과 달라 요청 기록대로 맞추지 않았습니다."_s.arg(
                      state.differing.size()),
                  state.differing,
                  u"서비스에는 요청 기록의 것이 있습니다. 복구한 문서는 새 문서로 보내지니, 필요 없으면 보내기 전에 "
                  u"지우거나 고치십시오."_s});
  if (!state.held.isEmpty())
    found.append({u"다음 %1건은 다른 PC의 작업이 쓰고 있거나 요청이 진행 중이어서 맞추지 않았습니다."_s.arg(
                      state.held.size()),
                  state.held, u"그 작업이 끝난 뒤 같은 백업을 다시 복구하면 맞춥니다."_s});
  // This check goes by the service name alone, so it runs even when all the lists above are empty.
  return found + neverUsedFinding(codesNeverUsed(dataFolder, rules.service));
}

}  // namespace

void registerRestoredMoneyDocuments() {
  // The step captures rules by value because the list in this loop is gone once the loop ends,
  // while the registered step is called later.
  for (const LastStateRules& rules : {cardRules(), cashRules(), etaxRules(), virtualRules()})
    registerRestoredDocumentsStep(requestServiceWord(rules.service), [rules](const QString& dataFolder) {
      return restoredByTheJournal(dataFolder, rules);
    });
  registerRestoredDocumentsStep(requestServiceWord(u"BANK"_s), restoredBankMembers);
}
