#pragma once

#include "foundation/screens/register_screen.h"
#include "office/callbacks/record_callbacks.h"

#include <memory>

namespace dbf {
class Table;
}

// TFormSLECash (" 현금영수증 관리"): the cash-receipt book, every row of
// SLECASH.DBF in a read-only grid (cancelled rows in red, failed ones in
// blue) in the order kept under "SLECash7"/"SORT" (1 receipt number, 2
// issue date). Each showing starts a new selection: Space marks or unmarks
// the current row (SLEC99) and moves on.
//
// Commands: "신규입력[F2]" (add right) and "자료수정[F3]" or a double click
// (modify right) open the entry dialog TFormSLECashData; "검색[F5]" the quick
// search, after which the book stands on the chosen row; "정렬[F6]" the sort
// order; "현금영수증 인쇄[F7]" (print right) prints the current row of the
// marked rows, or of all rows when none is marked (TFormSLECashPrint);
// "KT 현금영수증" shows the approval screen TFormSLECashKT with the
// selection and then reads the rows again; "개인이력" the current
// customer's history TFormSLECashPri (not modal); "환경설정" the settings
// dialog; "완료[Esc]" closes. The grid's pop-up menu cancels the current
// approved (or cancellation-planned) receipt at the service (modify right,
// Ctrl+A; after asking the reason), deletes the current row (delete right,
// Ctrl+D; asked; the audit row first; the approval service is not told),
// prints the period list and the per-customer list over the range of
// TFormSLScope46 (print right), changes the grid's font or resets its
// layout.
//
// Created once by the host, shown non-modally and on top. BusinessLookup is
// the host's business search, lent to the entry dialog. User-interface
// thread only.
class TFormSLECash : public RegisterScreen {
  Q_OBJECT

 public:
  static inline const QString kNothingToDeleteMessage =
      QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.");
  static inline const QString kDeleteQuestion = QStringLiteral(
      "확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 발행정보도 모두 삭제됩니다.\r"
      "삭제를 하더라도 승인완료된 자료가 승인취소가 되는것은 아닙니다");

  static inline const QString kNotCancellableMessage =
      QStringLiteral("승인완료 또는 취소예정인 자료에 한해서 승인취소가 가능합니다");

  explicit TFormSLECash(QWidget* parent = nullptr);
  ~TFormSLECash() override;

  QuickBusinessSearchCallback BusinessLookup;

  // The commands, as their buttons, keys and menu items run them.
  void newReceipt();
  void changeReceipt();
  void seekReceipt();
  void chooseOrder();
  void showHistory();
  void showSettings();
  // TFormSLECash.PopUpDeleClick.
  void deleteReceipt();
  // TFormSLECash.PopUpCancelClick.
  void cancelReceipt();
  void printReceipt();
  void showApproval();
  // The period list, or the per-customer list.
  void printList(bool perCustomer);

 protected:
  void openTables() override;
  void closeTables() override;

 private:
  void buildCommands();
  void buildGridMenu();
  void openEntry(const QString& mode);

  std::unique_ptr<dbf::Table> m_events;
};

// The book and the history as the hosts create them at start, owned by
// owner; the book borrows businessLookup.
QWidget* createCashReceiptBook(QWidget* owner, QuickBusinessSearchCallback businessLookup);
QWidget* createCashReceiptHistory(QWidget* owner);

// The same for a host window that lends its record callbacks (the main
// window of either program), as the screen registries take them.
template <typename Host>
QWidget* newCashReceiptBook(Host& host) {
  return createCashReceiptBook(&host, host.recordCallbacks().quickBusinessSearchCallback());
}
template <typename Host>
QWidget* newCashReceiptHistory(Host& host) {
  return createCashReceiptHistory(&host);
}
