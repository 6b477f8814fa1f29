#pragma once

#include "cms/billing/collection/collection_commands.h"
#include "cms/members/member/member_account_lookup.h"
#include "cms/members/member/member_opener.h"
#include "office/callbacks/record_callbacks.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class CollectionTabModel;
struct CollectionRow;
class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class SmsHandover;
class TFormSLCashBillAuto;
class TFormSLCashData;

// TFormSLCashBill (" CMS수납관리"): the bills of one month in four tabs, one
// per collection method, joined with their members (collection_list.h);
// month navigation, state filters with their counts, search, and the
// commands of the bottom bars, the function keys and the pop-up menus
// (collection_commands.h): the member, manual collection and cancellation,
// the adjustment, memo and extra withdrawals, the exclusion ticks, the
// report, the export, the single SMS and its history, the virtual-account
// deposit query and account check, the summary, the settings and the
// manager mode that shows account numbers whole. Showing it decides
// whether the month is editable and builds its bills when it is
// (bill_month.h); the commands that change bills follow that judgement.
// Created once for the run, hidden when closed; a tool window on top.
// Position key "SLCashBillx12". User-interface thread only.
//
// Buttons are named as their commands: "Info", "Bank", "Repo", "Gets",
// "Zoes", "Taxs", "Quer", "Solo", "Send", "Auto", "Mobi", "Giro", "Exit";
// each tab has those of its method.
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
  // The SMS hand-over of " 개별문자"; none: nothing can be sent.
  std::function<SmsHandover*()> Sms;
  // The program's forms by class name: the receipts, the deposit screen and
  // the agreed-day forms; a form not found leaves its command doing nothing.
  std::function<QWidget*(const QString& className)> ScreenByName;
  // The withdrawal batch form of the run; none: its commands do nothing.
  TFormSLCashBillAuto* BatchForm = nullptr;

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

  // The commands, on the active tab and its selected row.
  void InfoClick();
  void BankClick();
  void ReportClick();
  void CollectClick();
  void AdjustClick();
  void SmsClick();
  void DepositQueryClick();
  void SettingsClick();
  void AddExtraClick();
  void ChangeExtraClick(bool remove);
  void MemoClick();
  void ExcelClick();
  void HistoryClick();
  void NoticesClick();
  void SummaryClick();
  // Ticks (or clears) the exclusion box of every row from the selected one
  // to the last, writing each bill.
  void TickBelow(bool tick);
  void ManagerClick();
  void AccountCheckClick();
  void ReceiptsClick();
  // The withdrawal batch form (transfer tab) or the card run (card tab), of
  // the selected bill alone or of the agreed days.
  void ChargeClick(bool single);
  void DepositsClick();
  void RemindersClick();
  void GiroClick();
  // 1: the collection results, 2: the due amounts.
  void ImportClick(int which);
  void CardQueryClick();
  void CardCancelClick();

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
  // A button of a tab by its name; null when the tab has none.
  QPushButton* button(int tab, const QString& name) const;
  QPushButton* collectButton(int tab) const { return button(tab, QStringLiteral("Gets")); }
  QPushButton* adjustButton(int tab) const { return button(tab, QStringLiteral("Zoes")); }
  // The pop-up menu of a tab with its items enabled as it opens now; the
  // item of a command, null when the tab has none.
  QMenu* menu(int tab);
  QAction* menuAction(int tab, CollectionCommand command) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Page {
    QButtonGroup* filters = nullptr;
    QTableView* grid = nullptr;
    CollectionTabModel* model = nullptr;
    QHash<QString, QPushButton*> buttons;
    QMenu* menu = nullptr;
    QHash<CollectionCommand, QAction*> items;
    int rememberedRow = 0;
    int sortColumn = 2;
  };
  QWidget* header();
  QWidget* page(int tab);
  void buildMenu(int tab, Page& page);
  void runMenuCommand(CollectionCommand command);
  void showMonth();
  void setEditCommands(bool on);
  void rememberRow();
  // The form of className among the program's, shown again when showing.
  template <typename Form>
  Form* form(const QString& className) const;
  void closeBatchForm();
  void reloadWhenShown();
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
  bool m_walkingTicks = false;
};

// The screen of a program's run, owned by owner, finding the program's forms
// through screenByName, with its withdrawal batch form (whose result list is
// the program's); while it lives, the member state dialogs close it when it
// is shown (collection_screen_hook.h).
TFormSLCashBill* createCollectionScreen(QWidget* owner,
                                        std::function<QWidget*(const QString& className)> screenByName = {});
