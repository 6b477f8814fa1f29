#pragma once

#include "cms/members/member/member_account_lookup.h"
#include "cms/members/member/member_opener.h"
#include "office/callbacks/record_callbacks.h"

#include <QList>
#include <QWidget>

#include <functional>

class CollectionTabModel;
struct CollectionRow;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TFormSLCashData;

// TFormSLCashBill (" CMS수납관리"): the bills of one month in four tabs, one
// per collection method, joined with their members (collection_list.h);
// month navigation, state filters with their counts, search, the exclusion
// ticks, manual collection and cancellation, and the manager mode that
// shows account numbers whole. Showing it decides whether the month is
// editable and builds its bills when it is (bill_month.h). Created once
// for the run, hidden when closed; a tool window on top. Position key
// "SLCashBillx12". User-interface thread only.
class TFormSLCashBill : public QWidget, public MemberScreenOpener {
  Q_OBJECT
 public:
  explicit TFormSLCashBill(QWidget* parent = nullptr);

  // Lent by the host before it shows the screen.
  JumpToRecordCallback JumpToRecord;
  LookupSeekerAddressCallback LookupSeekerAddress;
  // " 계좌정보[F3]": the texts of the member with a unique id (SLCMS91) and
  // the member screen to show them in; without either the command tells
  // that there is no account.
  MemberAccountLookup AccountLookup;
  std::function<TFormSLCashData*()> MemberScreen;

  // Shows the payment history of all members on a tab ("1" to "4"); none
  // installed, the command does nothing.
  std::function<void(const QString& tabCode)> ShowPaymentHistory;

  QString CollectionMonth;  // "yyyy.mm"

  // Judges the shown month (building it when editable) and enables the
  // commands by the result.
  void CheckMonth();
  // CheckMonth, then the reload of the active tab.
  void ReloadMonth();
  // Fills the active tab from the shown month, keeping the remembered row.
  void ReloadTab();
  void reloadAfterMemberSave() override { ReloadMonth(); }

  // Moves the shown month by months (-1, +1) or back to today's (0).
  void StepMonth(int months);
  // Searches the active tab from the first row, or from the row after the
  // current one; selects the match (or the last row) and colours the label.
  bool Search(bool next);
  void SetManagerMode(bool on);
  void CollectClick();
  void AdjustClick();
  void MemoClick();
  void SummaryClick();
  // The extra withdrawals: add beside the row, change or delete the row's.
  void AddExtraClick();
  void ChangeExtraClick(bool remove);
  void InfoClick();
  void BankClick();

  bool editable() const { return m_editable; }
  bool managerMode() const { return m_manager; }
  QTabWidget* tabs() const { return m_tabs; }
  QTableView* grid(int tab) const;
  CollectionTabModel* model(int tab) const;
  QButtonGroup* filters(int tab) const;
  QLineEdit* searchBox() const { return m_search; }
  QLabel* searchLabel() const { return m_seekLabel; }
  QLabel* yearLabel() const { return m_year; }
  QLabel* monthLabel() const { return m_month; }
  QPushButton* collectButton(int tab) const;
  QPushButton* adjustButton(int tab) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Page {
    QButtonGroup* filters = nullptr;
    QTableView* grid = nullptr;
    CollectionTabModel* model = nullptr;
    QPushButton* info = nullptr;
    QPushButton* bank = nullptr;
    QPushButton* collect = nullptr;
    QPushButton* adjust = nullptr;
    int rememberedRow = 0;
    int sortColumn = 2;
  };
  QWidget* header();
  QWidget* page(int tab);
  void showMonth();
  void setEditCommands(bool on);
  void rememberRow();
  void writeExclusion(int tab, int row, bool excluded);
  void openMenu(int tab, const QPoint& at);
  // The selected row of the active tab, remembered for the reload; null
  // without one.
  const CollectionRow* selectedRow();
  int activeTab() const;
  const Page& active() const { return m_pages[activeTab()]; }

  QTabWidget* m_tabs;
  QList<Page> m_pages;
  QLineEdit* m_search;
  QLabel* m_seekLabel;
  QLabel* m_year;
  QLabel* m_month;
  QList<QWidget*> m_monthButtons;
  bool m_editable = false;
  bool m_manager = false;
};

// The screen of a program's run, owned by owner; while it lives, the member
// state dialogs close it when it is shown (collection_screen_hook.h).
TFormSLCashBill* createCollectionScreen(QWidget* owner);
