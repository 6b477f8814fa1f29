#pragma once

#include "cms/members/member/member_history.h"
#include "cms/members/member/member_record.h"
#include "cms/members/member/virtual_account_steps.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class SmsHandover;
class TVirtComm;

// TFormSLCashData (" 자동이체CMS"): the collection record of one member
// (contract, collection method, bank account, virtual account, credit card,
// notice addressee) beside the member's history in five tabs, with the
// virtual-account issue, cancel and check, the state dialogs, the business
// record, the virtual-account notice, the SMS history and the account
// sheet. Created once for the run; a non-modal tool window on top.
//
// Callers fill the public fields, show the screen and call ShowMember().
// Browse mode locks every field; " 수납정보수정[F3]" (change right)
// unlocks those that may be typed, " 저장[F12]" writes the member and
// " 취소[Esc]" drops the typing. Closing after a save reloads the opener
// when it is a MemberScreenOpener and still shown; otherwise a shown opener
// gets the focus. The place and the two view filters are kept under
// "SLCashData". User-interface thread only.
class TFormSLCashData : public QWidget {
 public:
  explicit TFormSLCashData(QWidget* parent = nullptr);
  ~TFormSLCashData() override;

  // --- Set by the caller before ShowMember() --------------------------------
  QPointer<QWidget> OpenerForm;
  QString CallerMethod;  // "1" to "4", kept
  QString UniqueId, CustomerNo, MemberName, CustomerInfo, ManagerName, Extra;
  QString Address1, Address2, Mobile, Mail;
  // The SMS hand-over of the virtual-account notice; none: nothing is sent.
  std::function<SmsHandover*()> Sms;

  void ShowMember();
  void LoadMember();
  void UnlockFields();
  void LockFields();
  void SaveClick();
  void CancelClick();
  void IssueVirtAccount();
  void CancelVirtAccount();
  void CheckVirtAccount();
  void FillHistory();
  void DeleteHistoryRow();
  void ExportHistory();
  void StateClick();
  void BusinessClick();
  void NoticeClick();
  void SmsHistoryClick();
  void ReportClick();

  bool editing() const { return m_editing; }
  bool saved() const { return m_saved; }
  // The entry field of a column of SLCMS.DBF by its name ("xEditCMS42").
  QLineEdit* field(const char* objectName) const;
  QComboBox* methodBox() const { return m_method; }
  QComboBox* receiptBox() const { return m_receipt; }
  QCheckBox* virtualBox() const { return m_virtual; }
  QCheckBox* amountsBox() const { return m_amountsOnly; }
  QCheckBox* completedBox() const { return m_completedOnly; }
  QLabel* virtualMessage() const { return m_virtualMessage; }
  QTabWidget* tabs() const { return m_tabs; }
  QTableWidget* grid(int tab) const;
  QPushButton* button(int key) const;  // F3, F6, F7, F8, F12, Esc (cancel), 0 (close)
  QGroupBox* collectionGroup() const { return m_collection; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The member's unique id: as read (stored, or the one a new member will
  // be saved with), else the one handed in.
  QString memberKey() const;
  // What the member is read and saved with; its unique id is memberKey().
  MemberCaller caller() const;
  MemberEntry typedEntry() const;
  void showEntry(const MemberEntry& entry);
  void browseButtons();
  void editButtons();
  void methodChosen(int index);
  void fieldLeft(QLineEdit* edit);
  void fieldClicked(QLineEdit* edit);
  void historyMenu(const QPoint& at);
  void showVirtual(const MemberEntry& entry);
  // Runs a virtual-account step under the wait cursor; its message goes to
  // the message line and its fields to the screen.
  void runVirtual(const std::function<QString(TVirtComm&, MemberEntry&)>& step);
  HistoryView view() const;
  void rememberRow();

  MemberEntry m_shown;  // as loaded, for what the fields do not show
  QGroupBox* m_collection;
  QComboBox* m_method;
  QComboBox* m_receipt;
  QCheckBox* m_virtual;
  QCheckBox* m_amountsOnly;
  QCheckBox* m_completedOnly;
  QLabel* m_approvalLabel;
  QLabel* m_virtualMessage;
  QTabWidget* m_tabs;
  QList<QTableWidget*> m_grids;
  QList<QPushButton*> m_buttons;
  QList<int> m_remembered;
  QList<HistoryList> m_lists;  // what each tab lists
  QList<VirtualBank> m_banks;
  VirtualBankDefault m_virtDefault;
  bool m_editing = false;
  bool m_saved = false;
  bool m_filling = false;
};
