/*
 * Each command first checks the active tab, so one that arrives by key or menu on another tab does
 * nothing; many also require their button to be enabled, the month to be editable or the CMS
 * right. A command that opens a form copies the month, the selected bill's keys and the lent
 * callbacks into the form's public fields and only then shows it. A command that runs a service
 * does so inside runShowingFailure and acts afterwards on a result declared outside it, which
 * keeps its starting value after a failure. Bills that may have changed are brought back by
 * ReloadMonth, which also judges the month again, or by the lighter ReloadTab.
 */
#include "cms/billing/collection/collection_screen.h"

#include "foundation/widgets/dialog_owner.h"
#include "cms/billing/cards/card_bill_auto_screen.h"
#include "cms/billing/cards/card_charge_run.h"
#include "cms/billing/collection/collection_list.h"
#include "cms/billing/deposits/deposit_queries.h"
#include "cms/billing/deposits/deposit_screen.h"
#include "cms/billing/deposits/virt_bill_auto_screen.h"
#include "cms/billing/giro/giro_print.h"
#include "cms/billing/receipts/receipt_send_screen.h"
#include "cms/billing/results/batch_screen.h"
#include "cms/billing/results/result_import.h"
#include "cms/billing/settings/collection_settings.h"
#include "cms/members/link/bank_link_boxes.h"
#include "cms/members/link/virtual_account_client.h"
#include "cms/members/member/virtual_account_steps.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QDate>
#include <QPushButton>
#include <QTableView>

// The commands of the collection screen that hand over to the forms and
// services of the other billing rooms: the receipts, the withdrawal batch
// form, the card run, query and cancel, the deposit screen and query, the
// account check, the reminders, the giro slips and the imports.

using namespace Qt::StringLiterals;

void TFormSLCashBill::DepositQueryClick() {
  if (activeTab() != kVirtualTab || !button(kVirtualTab, u"Send"_s)->isEnabled()) return;
  // Declared outside the guarded block so that the message and the reload come after the wait
  // cursor and the connection object have been destroyed.
  DepositQueryOutcome outcome;
  runShowingFailure([&] {
    const WaitCursor wait;
    TVirtComm comm(bankLinkBoxes());
    comm.Init();
    outcome = queryPendingDeposits(comm);
  });
  if (!outcome.message.isEmpty()) xShowMsg(outcome.message);
  // Independent of the message: a query can report something without having changed a bill, and
  // then the grid is left as it is.
  if (outcome.changed) ReloadMonth();
}

void TFormSLCashBill::AccountCheckClick() {
  // The transfer tab's item does nothing.
  if (activeTab() != kVirtualTab) return;
  const CollectionRow* row = selectedRow();
  if (!row) return;
  // The member's own bank: an extra withdrawal's bank cell carries its mark.
  MemberCaller caller;
  caller.uniqueId = row->BCMS91;
  MemberEntry entry;
  entry.virtBank = row->SLCMS63;
  entry.virtHolder = row->SLCMS65;
  entry.virtAccount = row->SLCMS64;
  QString message;
  runShowingFailure([&] {
    const WaitCursor wait;
    TVirtComm comm(bankLinkBoxes());
    comm.Init();
    message = checkVirtualAccount(comm, caller, entry);
  });
  // Stays empty when the check failed, so the failure is not followed by a second, blank box.
  if (!message.isEmpty()) xShowMsg(message);
}

template <typename Form>
Form* TFormSLCashBill::form(const QString& className) const {
  // Null in three cases alike: no finder installed, no form of that name, or a form of another
  // class, which the cast rejects. Callers need just one test.
  return ScreenByName ? dynamic_cast<Form*>(ScreenByName(className)) : nullptr;
}

void TFormSLCashBill::closeBatchForm() {
  // Qt delivers a close event to a hidden widget too, so the form is closed only while it is
  // visible.
  if (BatchForm && BatchForm->isVisible()) BatchForm->close();
}

// Handed to other forms as their reload callback. A hidden screen skips the work, because showing
// it judges the month again.
void TFormSLCashBill::reloadWhenShown() {
  if (isVisible()) ReloadMonth();
}

void TFormSLCashBill::ReceiptsClick() {
  if (activeTab() != kTransferTab || !button(kTransferTab, u"Taxs"_s)->isEnabled()) return;
  auto* receipts = form<TFormSLCashSend>(u"TFormSLCashSend"_s);
  if (!receipts) return;
  receipts->JumpToRecord = JumpToRecord;
  // remove() changes the string it is called on, so it works on a copy: "2024.05" goes out as
  // "202405" while CollectionMonth keeps its dot.
  receipts->yyyymm = QString(CollectionMonth).remove(u'.');
  // Showing loads the month.
  showAfresh(receipts);
}

// For a single charge the selected bill is copied into bill; for the agreed days bill stays
// default-constructed, so the form receives an empty payer number and discriminator. Both ways
// then share the same hand-over.
void TFormSLCashBill::ChargeClick(bool single) {
  const int tab = activeTab();
  if (tab != kTransferTab && tab != kCardTab) return;
  if (QPushButton* b = button(tab, single ? u"Solo"_s : u"Auto"_s); !b->isEnabled()) return;
  CollectionRow bill;
  if (single) {
    const CollectionRow* row = selectedRow();
    if (!row) return;
    // The refusal is decided by the state word the grid shows, not by the state code, so a changed
    // word in collectionGridStateWord also affects which bills can be charged alone.
    if (const QString refusal = singleChargeRefusal(collectionGridStateWord(tab, row->BCMS21)); !refusal.isEmpty()) {
      xShowMsg(refusal);
      return;
    }
    bill = *row;
  }
  const QString period = QString(CollectionMonth).remove(u'.');
  if (tab == kTransferTab) {
    TFormSLCashBillAuto* batch = BatchForm;
    if (!batch) return;
    // The batch form is one object for the whole run. Every field is set in both modes, or the
    // payer of an earlier single charge would remain in a later run of the agreed days.
    batch->SingleBill = single;
    batch->PayerNo = bill.BCMS02;
    batch->Discriminator = bill.BCMS23;
    batch->BillMonth = period;
    batch->AccountLookup = AccountLookup;
    batch->LookupSeekerAddress = LookupSeekerAddress;
    batch->JumpToRecord = JumpToRecord;
    showAfresh(batch);
    return;
  }
  auto* cards = form<TFormSLCardBillAuto>(u"TFormSLCardBillAuto"_s);
  if (!cards) return;
  const QString today = QDate::currentDate().toString(u"yyyy.MM.dd"_s);
  int last = 0;
  // The form is not opened when the last sequence cannot be read. A last sequence of 12 is handed
  // over as "12", and 0 as an empty text.
  if (!runShowingFailure([&] { last = lastCardSequence(openerDataFolder(), period, today); })) return;
  cards->ChargeDate = today;
  cards->LastSequence = last > 0 ? QString::number(last) : QString();
  cards->Period = period;
  cards->Single = single;
  cards->PayerNo = bill.BCMS02;
  cards->Discriminator = bill.BCMS23;
  cards->LookupSeekerAddress = LookupSeekerAddress;
  cards->JumpToRecord = JumpToRecord;
  // The form keeps this callback after the command has returned, so this screen must live for as
  // long as the form can call it.
  cards->ReloadOpener = [this] { reloadWhenShown(); };
  showAfresh(cards);
}

void TFormSLCashBill::DepositsClick() {
  if (activeTab() != kVirtualTab || !button(kVirtualTab, u"Quer"_s)->isEnabled()) return;
  auto* deposits = form<TFormSLVirtStat>(u"TFormSLVirtStat"_s);
  if (!deposits) return;
  deposits->JumpToRecord = JumpToRecord;
  deposits->AccountLookup = AccountLookup;
  showAfresh(deposits);
}

void TFormSLCashBill::RemindersClick() {
  if (activeTab() != kVirtualTab || !button(kVirtualTab, u"Auto"_s)->isEnabled()) return;
  auto* reminders = form<TFormSLVirtBillAuto>(u"TFormSLVirtBillAuto"_s);
  if (!reminders) return;
  reminders->Period = QString(CollectionMonth).remove(u'.');
  reminders->LookupSeekerAddress = LookupSeekerAddress;
  reminders->JumpToRecord = JumpToRecord;
  reminders->ReloadOpener = [this] { reloadWhenShown(); };
  showAfresh(reminders);
}

void TFormSLCashBill::GiroClick() {
  if (activeTab() != kCashTab) return;
  const Page& page = m_pages[kCashTab];
  runShowingFailure([&] {
    TWWPrtB0 slips;
    slips.DataFolder = openerDataFolder();
    slips.Month = CollectionMonth;
    slips.Grid = page.model;
    // Without a current cell row() is -1, which becomes row 0, the first bill.
    slips.SelectedRow = std::max(page.grid->currentIndex().row(), 0);
    slips.LookupAddress = LookupSeekerAddress;
    slips.Print(u"고지서 출력"_s);
  });
}

// Only 1 selects the results; any other value imports the due amounts.
void TFormSLCashBill::ImportClick(int which) {
  if (activeTab() != kTransferTab || !m_editable) return;
  runShowingFailure([&] {
    if (which == 1) {
      TSLCashBILLimport results;
      results.Layout = readCashBillSettings(CollectionMonth).CELL;
      results.Month = CollectionMonth;
      results.Run(this);
    } else {
      TSLCashBillNapImport dues;
      dues.Month = CollectionMonth;
      dues.Run(this);
    }
  });
  // Runs after a failed import as well, so the grid shows whatever the bills hold by then.
  ReloadTab();
}

void TFormSLCashBill::CardQueryClick() {
  if (activeTab() != kCardTab || !xCanCMS()) return;
  const CollectionRow* row = selectedRow();
  if (!row) return;
  const QString date = row->BCMS22, sequence = row->BCMS92;
  runShowingFailure([&] {
    const WaitCursor wait;
    TFormSLCardBillAuto::QueryCharge(date, sequence);
  });
}

void TFormSLCashBill::CardCancelClick() {
  if (activeTab() != kCardTab || !xCanCMS()) return;
  const CollectionRow* selected = selectedRow();
  if (!selected) return;
  // Copied whole because the row is needed again after the question; a reload while the question
  // is open could leave the pointer dangling.
  const CollectionRow row = *selected;
  if (!xAsk(row.SLCMS03 + u" 고객의 카드출금을 취소하겠습니까 ?"_s)) return;
  bool cancelled = false;
  runShowingFailure([&] {
    cancelled = TFormSLCardBillAuto::CancelCharge(CollectionMonth, row.BCMS01, row.BCMS02, row.BCMS23, row.BCMS22,
                                                  row.BCMS92);
  });
  // Still false when the cancellation threw, so only a confirmed one reloads the tab.
  if (cancelled) ReloadTab();
}

