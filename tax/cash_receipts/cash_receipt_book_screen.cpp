/*
 * Joins the cash-receipt book's grid to its commands. One book cursor, opened and closed with the
 * screen, feeds the grid and most commands, so a command acts on the row the grid stands on; a
 * second table serves deletion. Commands from buttons, keys and the pop-up menu run mostly through
 * the base class's runCommand and test the user's rights themselves where one is needed.
 * Cancelling is the exception in its data path: it settles open requests, then looks the receipt
 * up again through a cursor of its own before sending, and the grid's row is read again
 * afterwards.
 */
#include "tax/cash_receipts/cash_receipt_book_screen.h"

#include "foundation/journal/document_marks.h"
#include "foundation/widgets/dialog_owner.h"
#include "foundation/audit/audit_log.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/journal/booking_place.h"
#include "foundation/journal/same_service_offer.h"
#include "foundation/settings/session_rights.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"
#include "tax/cash_receipts/cash_receipt_approval.h"
#include "tax/cash_receipts/cash_receipt_approval_screen.h"
#include "tax/cash_receipts/cash_receipt_columns.h"
#include "tax/cash_receipts/cash_receipt_dialogs.h"
#include "tax/cash_receipts/cash_receipt_entry_dialog.h"
#include "tax/cash_receipts/cash_receipt_history.h"
#include "tax/cash_receipts/cash_receipt_lists.h"
#include "tax/cash_receipts/cash_receipt_print.h"
#include "tax/cash_receipts/cash_receipt_records.h"
#include "tax/cash_receipts/cash_receipt_reports.h"
#include "tax/cash_receipts/cash_receipt_requests.h"
#include "tax/cash_receipts/cash_receipt_scope_dialog.h"
#include "tax/cash_receipts/cash_receipt_send_run.h"
#include "tax/cash_receipts/cash_receipt_settings_dialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QModelIndex>
#include <QLabel>
#include <QMenu>
#include <QTableView>

namespace {

// Goes both to the base screen and to the grid menu's entries, so the two must keep sharing one
// key to work on the same stored layout.
const QString kLayoutKey = QStringLiteral("SLECash7");
const QString kMarkField = QStringLiteral("SLEC99");

// The order here is the order of the grid's columns. stateColours looks up its column in this
// list, so fields can be moved without touching the colouring.
const QStringList& bookFields() {
  static const QStringList fields = {"SLEC18", "SLEC01", "SLEC02", "SLEC14", "SLEC15", "SLEC03", "SLEC04",
                                     "SLEC10", "SLEC05", "SLEC06", "SLEC07", "SLEC09", "SLEC13", "SLEC17",
                                     "SLEC21", "SLEC22", "SLEC23", "SLEC11", "SLEC12", "SLEC24"};
  return fields;
}

// The text colour of a row by its state: cancelled red, failed blue.
RegisterScreen::CellColourSource stateColours() {
  // SLEC10 has index 7 in bookFields, and the mark column in front makes it grid column 8. Adding
  // another column before the book's fields would need this offset changed too.
  const int stateColumn = int(bookFields().indexOf(QStringLiteral("SLEC10"))) + 1;  // after the mark column
  // Asked per cell, but it reads the state cell of the same row, so every cell of a row gets the
  // same colour. A row in another state returns nothing and gets no colours from here.
  return [stateColumn](const QModelIndex& cell) -> std::optional<RegisterScreen::CellColours> {
    const QString state = cell.siblingAtColumn(stateColumn).data().toString().trimmed();
    if (state == cash_receipt::kCancelled) return RegisterScreen::CellColours{QColor(), Qt::red};
    if (state == cash_receipt::kFailed) return RegisterScreen::CellColours{QColor(), Qt::blue};
    return std::nullopt;
  };
}

// Cancels the book's receipt numbered number at the service for reason,
// the book's open requests settled first; what the office is told of each.
QStringList cancelBookReceipt(const QString& number, const QString& reason) {
  // The document key tells this receipt's request apart from the other open ones that settle may
  // bring up.
  const QString document = cashReceiptDocument(number);
  // Used for settling and for sending alike. The typed reason belongs to this receipt alone, so
  // any other document settled on the way gets kSendRunReason instead. It captures by reference
  // and is valid only while this function runs.
  const auto places = [&](const QString& of, bool cancel, const CashAnswer& answer) {
    return cashReceiptBookPlaces(xDataPath(), of, cancel, of == document ? reason : kSendRunReason, answer);
  };
  CashReceiptApprovalLink link;
  CashReceiptRequests requests(xDataPath(), link);
  // Set before the first settle or send, so that a request left without an answer in either step
  // is noted in the book.
  requests.showUnanswered([](const QString& of, bool cancel) { writeCashReceiptNoAnswer(xDataPath(), of, cancel); });
  // The book's requests earlier runs left open are settled first: an
  // earlier cancel of this receipt may have been made.
  QStringList said = requests.settle(cashReceiptDocument(QString()), places);
  // Opened after the settling, so that the row is read as the settled requests left it.
  dbf::Table book;
  xOpenSLECASH(xDataPath(), book, true, false);
  // The seek below looks for a receipt number, so the SLEC18 order has to be active first.
  book.setOrder(book.orderOf(u"SLEC18"));
  // The caller passes the number trimmed, while the key is ten wide: "123" is sought as "123" and
  // seven blanks. The state is tested again here although cancelReceipt did so before, because
  // settling may have changed it. If an earlier cancel turns out to have been made, the receipt is
  // no longer cancellable and no second request goes out.
  if (book.seek(xPadRight(number, 10)) && cashReceiptCancellable(book.text(u"SLEC10"))) {
    // The request repeats the identification number, kind, amounts, approval number and issue date
    // from the stored row, not from anything on the screen.
    const CashAnswer answer =
        requests.send({document, true, book.text(u"SLEC04"), book.text(u"SLEC03"), qint64(book.number(u"SLEC06")),
                       qint64(book.number(u"SLEC07")), book.text(u"SLEC05").trimmed(), book.text(u"SLEC01"), reason},
                      places);
    // An accepted cancel adds no line, so an empty result means there is nothing to tell and the
    // caller shows no message.
    if (answer.result != CashAnswer::Result::Accepted)
      said.append(CashReceiptRequests::line(document, CashReceiptRequests::describe(answer)));
  }
  return said;
}

}  // namespace

// The event table object is made here but stays closed until openTables. BusinessLookup is still
// empty after construction; the factory sets it.
TFormSLECash::TFormSLECash(QWidget* parent)
    : RegisterScreen(kLayoutKey, kMarkField, 130, 12, parent), m_events(std::make_unique<dbf::Table>()) {
  setObjectName(QStringLiteral("TFormSLECash"));
  setWindowTitle(QStringLiteral(" 현금영수증 관리"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setColumns(QList<dbf::GridColumn>{markColumn()} + cashReceiptColumns(bookFields()), 1);
  setCellColours(stateColours());
  // A double click thus takes the same way as F3, including the test of the modify right in
  // changeReceipt.
  setDoubleClickKey(Qt::Key_F3);
  addToNavigation(new QLabel(QStringLiteral("마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다"), this));
  buildCommands();
  buildGridMenu();
}

// Defined here because the header only declares dbf::Table, and destroying the unique_ptr needs
// the complete type.
TFormSLECash::~TFormSLECash() = default;

// An entry without a right function is open to every user. The rights named here are tested again
// inside newReceipt, changeReceipt and printReceipt, which are public and can be called without
// their buttons.
void TFormSLECash::buildCommands() {
  addCommandRow({
      {Qt::Key_F2, "BitBtnNew", QStringLiteral("신규입력[F2]"), xCanAdd, [this] { newReceipt(); }},
      {Qt::Key_F3, "BitBtnEdit", QStringLiteral("자료수정[F3]"), xCanChange, [this] { changeReceipt(); }},
      {Qt::Key_F5, "BitBtnSeek", QStringLiteral("검색[F5]"), {}, [this] { seekReceipt(); }},
      {Qt::Key_F6, "BitBtnSort", QStringLiteral("정렬[F6]"), {}, [this] { chooseOrder(); }},
      {Qt::Key_F7, "BitBtnPrint", QStringLiteral("현금영수증 인쇄[F7]"), xCanPrint, [this] { printReceipt(); }},
      {0, "BitBtnKT", QStringLiteral("KT 현금영수증"), {}, [this] { showApproval(); }},
      {0, "BitBtnHistory", QStringLiteral("개인이력"), {}, [this] { showHistory(); }},
      {0, "BitBtnSet", QStringLiteral("환경설정"), {}, [this] { showSettings(); }},
      {0, nullptr, {}, {}, {}},
      {Qt::Key_Escape, "BitBtnClose", QStringLiteral("완료[Esc]"), {}, [this] { reject(); }},
  });
}

void TFormSLECash::buildGridMenu() {
  auto* menu = new QMenu(grid());
  QAction* cancel = menu->addAction(
      QStringLiteral("&1. 승인취소 - 현재위치의 자료를 승인취소합니다 ( 승인자료만 해당 )"), this, [this] { cancelReceipt(); });
  cancel->setShortcut(Qt::CTRL | Qt::Key_A);
  QAction* remove = menu->addAction(QStringLiteral("&2. 자료삭제 - 현재위치의 현금영수증 자료를 삭제합니다"), this,
                                    [this] { deleteReceipt(); });
  remove->setShortcut(Qt::CTRL | Qt::Key_D);
  QAction* periodList =
      menu->addAction(QStringLiteral("&3. 기간별 발행내역 - 일별,월별,기간별 발행내역을 보고서로 인쇄합니다"), this,
                      [this] { printList(false); });
  QAction* customerList =
      menu->addAction(QStringLiteral("&4. 고객별 발행내역 - 고객별로 발행내역 소계를 보고서로 인쇄합니다"), this,
                      [this] { printList(true); });
  addGridMenuEntries(menu, grid(), kLayoutKey);
  // An action that sits only in a closed pop-up menu does not answer its shortcut. Adding the two
  // to the screen as well lets Ctrl+A and Ctrl+D work while the focus is on the screen or one of
  // its children.
  for (QAction* keyed : {cancel, remove}) {
    keyed->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(keyed);
  }
  // Works out the enabled entries from the open state and the user's rights. The commands behind
  // them test the rights again, so they do not rest on this state alone.
  setGridMenu(menu, [this, cancel, remove, periodList, customerList] {
    cancel->setEnabled(isOpen() && xCanChange());
    remove->setEnabled(isOpen() && xCanDelete());
    periodList->setEnabled(isOpen() && xCanPrint());
    customerList->setEnabled(isOpen() && xCanPrint());
  });
}

// --- Showing ---------------------------------------------------------------------------

void TFormSLECash::openTables() {
  // table() is the base screen's cursor that the grid shows; m_events is needed by deleteReceipt,
  // which passes both on together.
  const QString dataFolder = xDataPath();
  xOpenSLECASH(dataFolder, table(), false, false);
  xOpenSLEVENT(dataFolder, *m_events, false, false);
}

// The test covers a close that comes when the event table was never opened. The book itself is
// left to the base class.
void TFormSLECash::closeTables() {
  if (m_events->isOpen()) m_events->close();
  RegisterScreen::closeTables();
}

// --- Commands ----------------------------------------------------------------------------

void TFormSLECash::openEntry(const QString& mode) {
  runCommand([this, mode] {
    // Changing needs a current row, so it ends quietly on an empty book; a new receipt can be
    // entered there.
    if (mode == TFormSLECashData::kChangeMode && table().eof()) return;
    TFormSLECashData entry(this);
    entry.Mode = mode;
    // The dialog borrows the screen's own cursor, so its reads and saves go through the book the
    // grid shows. The pointer stays good because the dialog lives only inside this call.
    entry.DataSet = &table();
    entry.BusinessLookup = BusinessLookup;
    entry.exec();
  });
}

void TFormSLECash::newReceipt() {
  if (xCanAdd()) openEntry(TFormSLECashData::kNewMode);
}

void TFormSLECash::changeReceipt() {
  if (xCanChange()) openEntry(TFormSLECashData::kChangeMode);
}

void TFormSLECash::seekReceipt() {
  runCommand([this] {
    TFormSLECashSeek seek(this);
    // Both tests are needed: an accepted search may still carry no record number, and the book
    // then stays where it is.
    if (seek.exec() == QDialog::Accepted && seek.ChosenRecNo > 0) table().go(seek.ChosenRecNo);
  });
}

void TFormSLECash::chooseOrder() { chooseOrderWith<TFormSLECashSort>(); }

void TFormSLECash::showHistory() {
  TFormSLECashPri* history = TFormSLECashPri::instance();
  // This command runs outside runCommand and therefore checks for itself that the table is open,
  // that a history window exists and that there is a row.
  if (!isOpen() || !history || table().eof()) return;
  history->CustomerName = table().text(u"SLEC15");
  history->CustomerNo = table().text(u"SLEC14");
  showInFront(history);
  // Loading comes last because it needs the customer's name and number set above.
  history->LoadHistory();
}

void TFormSLECash::showSettings() {
  runCommand([this] {
    TFormSLECashSet settings(this);
    settings.exec();
  });
}

void TFormSLECash::deleteReceipt() {
  if (!xCanDelete()) return;
  runCommand([this] {
    if (table().eof() || model()->rowCount() == 0) {
      xShowMsg(kNothingToDeleteMessage);
      return;
    }
    // The key is "SLEC|" and the trimmed number, such as "SLEC|123". The entry dialog builds the
    // same key before saving a change, so one pending request holds back both deleting and
    // changing.
    if (const QString inFlight = inFlightRefusal(xDataPath(), QStringLiteral("SLEC|") + table().text(u"SLEC18").trimmed());
        !inFlight.isEmpty()) {
      xShowMsg(inFlight);
      return;
    }
    if (!xAsk(kDeleteQuestion)) return;
    // The grid leaves the row only when the deletion went through; otherwise it stays on it.
    if (deleteCashReceipt(table(), *m_events)) leaveDeletedRow();
  });
}

void TFormSLECash::cancelReceipt() {
  if (!xCanChange()) return;
  runCommand([this] {
    if (table().eof()) return;
    // Tested before the dialog opens, so that no reason is asked for a receipt that cannot be
    // cancelled.
    if (!cashReceiptCancellable(table().text(u"SLEC10"))) {
      xShowMsg(kNotCancellableMessage);
      return;
    }
    TFormSLECashCancel reasonDialog(this);
    if (reasonDialog.exec() != QDialog::Accepted) return;
    const QString reason = reasonDialog.Reason;
    // Number and reason are copied before the request starts, as cancelBookReceipt finds the row
    // by number and not by this cursor's place.
    const QString number = table().text(u"SLEC18").trimmed();
    runOfferingSameService(xDataPath(), [&](SameServiceOffer& offer) {
      const QStringList said = cancelBookReceipt(number, reason);
      table().cancel();  // read the row again as the cancel left it
      if (!said.isEmpty()) offer.show(said.join(u'\n'));
    });
  });
}

void TFormSLECash::printReceipt() {
  if (!xCanPrint()) return;
  runOnSelection([this] {
    TFormSLECashPrint printing;
    printing.DataSet = &table();
    printing.PrintReceipt();
  });
}

void TFormSLECash::showApproval() {
  runCommand([this] {
    TFormSLECashKT approval(this);
    approval.SelectionMark = selection().mark();
    approval.MarkedCount = selection().markedCount();
    approval.exec();
  });
  // Runs however the approval screen was closed, since sending there may have changed rows the
  // grid still shows as before.
  runCommand([this] { refresh(); });
}

void TFormSLECash::printList(bool perCustomer) {
  if (!xCanPrint()) return;
  runCommand([this, perCustomer] {
    TFormSLScope46 scope(this);
    // The current row only supplies suggestions for the scope; on an empty book the fields stay
    // unset.
    if (!table().eof()) {
      scope.PresetIdNo = table().text(u"SLEC04");
      scope.PresetItem = table().text(u"SLEC17");
      scope.PresetCustomerNo = table().text(u"SLEC14");
    }
    // Mode 0 counts as no range chosen and ends the command even after OK.
    if (scope.exec() != QDialog::Accepted || scope.ScopeMode == 0) return;
    // Lets Qt handle waiting events, such as repainting where the dialog stood, before the
    // printing occupies the thread.
    QCoreApplication::processEvents();
    const QString word = perCustomer ? QStringLiteral("고객별 발행내역서") : QStringLiteral("기간별 발행내역서");
    const QString title = cashReceiptListTitle(word, scope.Range);
    const QString condition = cashReceiptListCondition(scope.Range);
    if (perCustomer) {
      TSLPrt55 list;
      list.Condition = condition;
      list.Print(title);
    } else {
      TSLPrt54 list;
      // The period list follows the order the book is sorted in at the moment; the per-customer
      // list is given none.
      list.Order = table().order();
      list.Condition = condition;
      list.Print(title);
    }
  });
}

// --- Factories ----------------------------------------------------------------------------

QWidget* createCashReceiptBook(QWidget* owner, QuickBusinessSearchCallback businessLookup) {
  // The owner frees the book as its Qt parent. Setting the callback after construction is early
  // enough, because it is read only when the entry dialog is opened.
  auto* book = new TFormSLECash(owner);
  book->BusinessLookup = std::move(businessLookup);
  return book;
}

// showHistory reaches the history window through TFormSLECashPri::instance() and does nothing
// while there is none.
QWidget* createCashReceiptHistory(QWidget* owner) { return new TFormSLECashPri(owner); }
