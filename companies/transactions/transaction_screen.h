#pragma once

#include "foundation/screens/data_screen.h"

#include <memory>

class CrossCompanyPage;
class QLabel;
class QPushButton;
class QShortcut;
class QTabWidget;
class TransactionLedger;
class TransactionPanel;
class TxEdit;

// TFormSLLstMain (" 거래내역"): the transactions of one company with their
// running receivable balance, on three pages:
// - " 자료관리 ": the company's rows (SLLST.DBF, tag SLLST01: date, then
//   entry order) on the shared data-screen frame, with the record panel
//   (TransactionPanel), "신규입력[F2]", "자료수정[F3]", "자료삭제[F4]",
//   "잔액계산[F7]" (every balance of the company again), "보 고 서[F9]"
//   (the transaction statement: TFormSLScope01, then TSLPrtR0),
//   "환경설정" (TFormSLLstSet), "자료저장[F12]", "취소[Esc]" and
//   "완료[Esc]". Saving and deleting recalculate the balances from the
//   row on (TransactionLedger).
// - " 업체별 미수잔액 ": every company whose last row leaves a balance;
// - " 기간별 거래내역 ": the company rows of a date range.
// Each cross-company page lists its rows when it becomes active and on
// F4, saves its grid to a spreadsheet on F5 and closes the screen on Esc.
//
// The owner (the company screen) sets OwnerNo, OwnerName and OwnerKind,
// then exec()s and frees it. The switches of the record panel are this
// PC's (section LSTMAIN of SLSTRING.INI), read on show and written on
// close; the window's place is kept under "LstMain", the grid's layout
// under "SLLstMain". Commands follow the session's rights (add, modify,
// delete, print; the statement settings need the administrator's).
// Failures of the engine end the command with their message.
// User-interface thread only.
class TFormSLLstMain : public DataScreen {
  Q_OBJECT

 public:
  explicit TFormSLLstMain(QWidget* parent = nullptr);
  ~TFormSLLstMain() override;

  QString OwnerNo;    // the company number SLM05 as stored
  QString OwnerName;  // the company name SLM01
  QString OwnerKind = QStringLiteral("C");

  // "잔액계산[F7]": recalculates every balance of the company.
  void RecalcBalance();
  // "환경설정": the statement settings.
  void ShowStatementSettings();
  // The cross-company pages, as when they become active.
  void FillCompanyBalances();
  void FillPeriodList();

  QTabWidget* pages() const { return m_pages; }
  TransactionPanel* fields() const { return m_fields; }
  CrossCompanyPage* balancesPage() const { return m_balances; }
  CrossCompanyPage* periodPage() const { return m_period; }
  TxEdit* periodFromEdit() const { return m_periodFrom; }
  TxEdit* periodToEdit() const { return m_periodTo; }
  QPushButton* balanceButton() const { return m_recalc; }
  QPushButton* settingsButton() const { return m_settings; }

 protected:
  void openTables() override;
  void closeTables() override;
  void loadRecord() override;
  void prepareNew() override;
  void prepareModify() override;
  bool saveRecord(ScreenMode mode) override;
  QString deleteQuestion() const override;
  void deleteRecord() override;
  void printRecords() override;
  void modeChanged(ScreenMode mode) override;
  int orderColumn() const override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildPages();
  QWidget* buildLedgerPage();
  QWidget* buildPeriodPage();
  void buildExtraCommands();
  void fitNumberColumns();
  void pageChosen(int page);
  void pickPeriodDate(TxEdit* edit);

  std::unique_ptr<TransactionLedger> m_ledger;
  QTabWidget* m_pages = nullptr;
  TransactionPanel* m_fields = nullptr;
  CrossCompanyPage* m_balances = nullptr;
  CrossCompanyPage* m_period = nullptr;
  QLabel* m_name = nullptr;
  TxEdit* m_periodFrom = nullptr;
  TxEdit* m_periodTo = nullptr;
  QPushButton* m_recalc = nullptr;
  QPushButton* m_settings = nullptr;
  QShortcut* m_recalcKey = nullptr;
};
