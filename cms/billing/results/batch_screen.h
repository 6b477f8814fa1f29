#pragma once

#include "cms/members/member/member_account_lookup.h"
#include "office/callbacks/record_callbacks.h"

#include <QWidget>

#include <functional>

class QPushButton;
class QTableWidget;
class TFormSLCashBillShow;

// TFormSLCashBillAuto (" 자동이체 출금관리"): the withdrawal batches of
// SLCMSB.DBF (CashBillBatchList) with their remembered row, and the result
// list of the selected batch. Submitting bills to the bank is not part of
// it. Created once for the run, hidden when closed; a tool window on top.
// Place kept under "SLCashBillAuto". User-interface thread only.
class TFormSLCashBillAuto : public QWidget {
 public:
  explicit TFormSLCashBillAuto(QWidget* parent = nullptr);

  // --- Set by the collection screen before it shows the form ------------------
  bool SingleBill = false;  // one bill (PayerNo, Discriminator) rather than all
  QString PayerNo, Discriminator;
  QString BillMonth;  // "yyyymm"
  MemberAccountLookup AccountLookup;
  LookupSeekerAddressCallback LookupSeekerAddress;
  JumpToRecordCallback JumpToRecord;
  // The result list of the run.
  std::function<TFormSLCashBillShow*()> ResultList;

  // Fills the grid from SLCMSB.DBF and selects the remembered row again.
  void ReloadBatches();
  // " 자료보기[F2]": the result list of the selected batch, listing all.
  void ShowResults();

  QTableWidget* grid() const { return m_grid; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QTableWidget* m_grid;
  QPushButton* m_show;
  int m_rememberedRow = 0;
};
