#pragma once

#include "cms/billing/receipts/receipt_batch.h"
#include "office/callbacks/record_callbacks.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

// TFormSLCashSend (" 전자세금계산서/현금영수증 발행"): for the collected
// bills of one month, issues in one batch an electronic tax invoice or a
// cash receipt per bill and cancels issued ones in a second
// (receipt_batch.h). Tab 1 lists the bills to issue (receipt_rows.h) with
// their "제외" ticks, tab 2 the issued bills with their "취소" ticks, tab 3
// edits the goods settings (receipt_goods.h). F3, F5, F12 and Esc press the
// buttons of the active tab; the space bar toggles the tick of the row and
// moves to the next. Created once for the run, hidden when closed; a tool
// window on top. Position key "SLCashSend". User-interface thread only.
class TFormSLCashSend : public QWidget {
  Q_OBJECT
 public:
  explicit TFormSLCashSend(QWidget* parent = nullptr);

  // Lent by the opener (the collection screen's " 영수증[F7]") before it
  // shows the screen: the record jump of " 거래처정보[F3]", the two receipt
  // hooks (the host leaves them empty), and the bill month "YYYYMM".
  JumpToRecordCallback JumpToRecord;
  ReceiptSaleHook SaleHook;
  ReceiptCancelHook CancelHook;
  QString yyyymm;

  // Reads the goods settings and fills tabs 1 and 2 from the month.
  void LoadMonth();
  // Fills the grid of the active tab again (tabs 1 and 2).
  void RefreshClick();
  // " 승인작업[F12]": issues tab 1's unticked rows.
  void IssueClick();
  // " 승인취소[F12]": cancels tab 2's ticked rows.
  void CancelClick();
  // " 거래처정보[F3]": hands the selected row's customer number to
  // JumpToRecord.
  void CustomerClick();
  // " 저장[F12]" of tab 3.
  void SaveGoodsClick();
  // The grid pop-up: the active tab's grid to a spreadsheet.
  void ExportClick();

  QTabWidget* tabs() const { return m_tabs; }
  QTableView* grid(int tab) const { return m_pages[tab].grid; }
  QStandardItemModel* model(int tab) const { return m_pages[tab].model; }
  // Tab 3: 제품코드, 제 품 명, 제품규격, 제품분류 (0 to 3) and the date box.
  QLineEdit* goodsEdit(int field) const { return m_goods[field]; }
  QCheckBox* dateBox() const { return m_dateBox; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Page {
    QTableView* grid = nullptr;
    QStandardItemModel* model = nullptr;
    QList<ReceiptRow> rows;
  };
  QWidget* listPage(int tab);
  QWidget* goodsPage();
  void fill(int tab);
  // The rows of tab with the ticks as the grid shows them.
  QList<ReceiptRow> tickedRows(int tab) const;

  QTabWidget* m_tabs;
  Page m_pages[2];
  QList<QLineEdit*> m_goods;
  QCheckBox* m_dateBox;
};

// The screen of a program's run, owned by owner.
TFormSLCashSend* createReceiptBatchScreen(QWidget* owner);
