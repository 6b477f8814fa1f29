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

  QTabWidget* m_tabs;
  QLineEdit* m_search;
  QLabel* m_searchLabel;
  QWidget* m_progress;
  QPushButton* m_stop;
  QList<TabState> m_tabsState;
  ImportLayoutSettings m_layouts;
  bool m_showing = false;
};
