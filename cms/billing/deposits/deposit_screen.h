#pragma once

#include "cms/billing/deposits/deposit_lists.h"
#include "cms/members/member/member_account_lookup.h"
#include "cms/members/member/member_opener.h"
#include "office/callbacks/record_callbacks.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class SmsHandover;
class TFormSLCashData;

// TFormSLVirtStat (" 가상계좌 입금관리"): the virtual-account deposits in
// two tabs, the applied deposits of the shown month and every deposit not
// applied yet (deposit_lists.h); fetching the pending deposits and
// applying them, fetching those of one date, completing one by hand,
// confirmation SMS, search, export and the notice history. Created once
// for the run, hidden when closed; a tool window on top. Position key
// "SLVirtStat". User-interface thread only.
class TFormSLVirtStat : public QWidget, public MemberScreenOpener {
  Q_OBJECT
 public:
  explicit TFormSLVirtStat(QWidget* parent = nullptr);

  // Handed over by the opener before it shows the screen.
  JumpToRecordCallback JumpToRecord;
  // The member of a unique id for "계좌정보[F3]"; none: the command tells
  // that there is no account.
  MemberAccountLookup AccountLookup;

  // Set by the factory: the member screen, the SMS hand-over, and what to
  // do after deposits were applied (reload the collection screen when it
  // is shown).
  std::function<TFormSLCashData*()> MemberScreen;
  std::function<SmsHandover*()> Sms;
  std::function<void()> BillsChanged;

  QString ShownMonth;  // "yyyy.mm"

  // Reloads the grid of the active tab, back on the remembered row.
  void ReloadTab();
  void reloadAfterMemberSave() override { ReloadTab(); }

  // Moves the shown month by months (-1, +1) or back to today's (0).
  void StepMonth(int months);
  void QueryClick();
  void DateQueryClick();
  void HandyClick();
  void NoticeClick();
  void InfoClick();
  void BankClick();
  void ExportClick();
  void NoticeHistoryClick();
  // Searches the active tab from the first row, or from the row after the
  // current one; selects the match (or the last row) and colours the label.
  bool Search(bool next);

  QTabWidget* tabs() const { return m_tabs; }
  QTableWidget* grid(int tab) const;
  QLineEdit* searchBox() const { return m_search; }
  QLabel* searchLabel() const { return m_seekLabel; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Page {
    QTableWidget* grid = nullptr;
    QList<DepositRow> rows;
    QPushButton* info = nullptr;
    QPushButton* bank = nullptr;
    QPushButton* query = nullptr;
    int rememberedRow = -1;
  };
  QWidget* page(int tab);
  void showCaptions();
  void fill(int tab, const DepositList& list);
  int activeTab() const;
  // The current data row of the active tab, remembered; null without one.
  const DepositRow* currentRow();
  void afterQuery(const QString& message, bool changed, bool applied);

  QTabWidget* m_tabs;
  QList<Page> m_pages;
  QLineEdit* m_search;
  QLabel* m_seekLabel;
};

// The screen of a program's run, owned by owner. screenByName finds the
// program's screens (the member screen, the collection screen); sms is the
// SMS hand-over of the confirmation notices.
TFormSLVirtStat* createDepositScreen(QWidget* owner, std::function<QWidget*(const QString& className)> screenByName,
                                     std::function<SmsHandover*()> sms);
