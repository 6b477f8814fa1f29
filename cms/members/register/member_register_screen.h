#pragma once

#include "cms/members/member/member_account_lookup.h"
#include "cms/members/member/member_opener.h"
#include "cms/members/register/import_layout_settings.h"
#include "office/callbacks/record_callbacks.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class SmsHandover;
class TFormSLCashBankQuery;
class TFormSLCashData;

// TFormSLCashGuestRep (" CMS계좌관리"): the register of every CMS member on
// four tabs, one per collection method (register_tabs.h), with state
// buttons counting each state, the search, the member screen, one SMS and
// the SMS history, the export, the account-list reports, the summary and
// settings dialogs and the account-approval screen. Created once for the
// run; a non-modal tool window on top that closing hides.
//
// The host sets the public fields before every show. Every show starts
// afresh: saved rows and sort columns cleared, layouts re-read, the two
// history tables' indexes rebuilt, tab 1 loaded. A tab's saved row is the
// row of its last customer or account button; its sort column the heading
// last clicked on it. The place is kept under "CashGuestRep".
// User-interface thread only.
class TFormSLCashGuestRep : public QWidget, public MemberScreenOpener {
 public:
  explicit TFormSLCashGuestRep(QWidget* parent = nullptr);
  ~TFormSLCashGuestRep() override;

  // --- Set by the host before every show -------------------------------------
  QString HostTable, HostKeyField, HostSearchField;
  LookupSeekerAddressCallback OnLookupAddress;
  JumpToRecordCallback OnJump;
  MemberAccountLookup OnAccountInfo;
  std::function<SmsHandover*()> Sms;
  std::function<TFormSLCashData*()> MemberScreen;
  std::function<TFormSLCashBankQuery*()> ApprovalScreen;

  // "YYYY.MM" of the last show: rows of tab 1 ending before it are marked.
  QString CurrentMonth;

  // Reloads the active tab, keeping its saved row when it still exists.
  void ReloadActiveTab();
  void reloadAfterMemberSave() override { ReloadActiveTab(); }
  void LoadTab(int tab);
  // Finds the search text from the first row or from the row after the
  // current one; false (last row current, label red) when nothing matches.
  bool FindInTab(bool fromFirst);

  void InfoClick();
  void BankClick();
  void MobiClick();
  void TransClick();
  void ExcelClick();
  void RepoClick();
  void EndMonthReportClick();
  void SumClick();
  void SetClick();
  void QuerClick();

  // The member imports of the "&5." sub-menu: 0 members (layout CELL),
  // 1 past withdrawals (PELL), 2 contract data (DELL), 3 members on hold.
  void ImportClick(int which);
  // The jobs over many members (member_register_jobs.cpp). While one runs,
  // the register's other commands are disabled and "중지" stops it.
  void AdvSmoothButton1VirtClick();  // bulk virtual-account issue
  void PopUp1ClearClick();           // bulk virtual-account cancel
  void PopUpVerifyClick();           // the current row's virtual account
  void PopUp1GetClick();             // customer data from the host table
  void PopUp1CountClick();           // paid totals
  void PopUp1CheckClick();           // duplicate customer and payer numbers
  // Whether the host table has what the customer-data refresh reads.
  bool refreshOffered() const { return m_refreshOffered; }
  QPushButton* stopButton() const { return m_stop; }
  QWidget* progressBar() const { return m_progress; }

  QTabWidget* tabs() const { return m_tabs; }
  QTableWidget* grid(int tab) const { return m_tabsState[tab].grid; }
  QAbstractButton* stateButton(int tab, int index) const;
  // Qt::Key_F2, F3, F5, F7, F8, Escape; 0 the single SMS.
  QPushButton* button(int tab, int key) const;
  QLineEdit* searchBox() const { return m_search; }
  QLabel* searchLabel() const { return m_searchLabel; }
  const ImportLayoutSettings& layouts() const { return m_layouts; }
  int savedRow(int tab) const { return m_tabsState[tab].savedRow; }
  int sortColumn(int tab) const { return m_tabsState[tab].sortColumn; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct TabState {
    QTableWidget* grid = nullptr;
    QButtonGroup* states = nullptr;
    QList<QPushButton*> buttons;  // keyed as button()
    int savedRow = 0;             // 1-based
    int sortColumn = 1;
  };
  QWidget* makePage(int tab);
  void makeMenu(int tab);
  void pressIfEnabled(int key);
  void LoadSettings();
  void ResetButtons();
  void setSearchHint();
  void sortTab(int tab);
  void colourRows(int tab);
  int active() const;
  // The current row (1-based) of the active tab, 0 for none; stored as the
  // tab's saved row when remember is set.
  int currentRow(bool remember);
  QString cell(int row, int column) const;  // of the active tab, trimmed right
  QString uniqueIdAt(int row) const;
  // Runs job with the progress bar and "중지" shown and the other commands
  // disabled; job gets the step that moves the bar and reads the stop.
  bool runBulkJob(const std::function<void(const std::function<bool(qint64, qint64)>& step)>& job);

  QTabWidget* m_tabs;
  QLineEdit* m_search;
  QLabel* m_searchLabel;
  QWidget* m_progress;
  QPushButton* m_stop;
  QList<TabState> m_tabsState;
  ImportLayoutSettings m_layouts;
  bool m_showing = false;
  bool m_refreshOffered = false;
  QList<QAction*> m_refreshActions;
};
