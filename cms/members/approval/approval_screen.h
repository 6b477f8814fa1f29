#pragma once

#include "office/callbacks/record_callbacks.h"

#include <QString>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TFormSLCashBankShow;
struct ApprovalHooks;

// TFormSLCashBankQuery (" 효성CMS", group " 계좌승인관리 "): the members
// waiting for their account request, with the tick that excludes one from
// the next send (stored at once), the request date, the request history per
// date, and the four exchanges with the CMS service: " 접수하기[F6]" sends
// the date's requests, " 결과받기[F5]", " 접수취소[F7]" and " 접수확인[F8]"
// work on the selected history row. Sending, results, cancel and the tick
// need the right to change records. While an exchange runs the screen is
// busy: its progress bar shows and the buttons that start one are off.
// A non-modal tool window on top, living for the whole run; its request-row
// viewer is its child. The place is kept under "SLCashBankQx2".
// User-interface thread only.
class TFormSLCashBankQuery : public QWidget {
 public:
  explicit TFormSLCashBankQuery(QWidget* parent = nullptr);
  ~TFormSLCashBankQuery() override;

  JumpToRecordCallback JumpToRecord;     // handed on to the viewer
  std::function<void()> ReloadRegister;  // the member register's, when it is shown
  std::function<void()> FocusRegister;   // on close

  void EnableButtons();
  void DisableButtons();
  void LoadMembers();
  void LoadHistory();
  void ReloadHistory();
  void ShowDayRows(const QString& date, const QString& filter);

  void SendClick();
  void ResultsClick();
  void CancelClick();
  void ReceiptClick();

  QLineEdit* dateField() const { return m_date; }
  QTableWidget* memberGrid() const { return m_members; }
  QTableWidget* historyGrid() const { return m_history; }
  QPushButton* button(int key) const;  // Qt::Key_F5 .. Qt::Key_F8
  TFormSLCashBankShow* viewer() const { return m_viewer; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ApprovalHooks hooks();
  // The 처리 and 접수일자 of the selected history row; false when none.
  bool selectedDay(QString& date, QString& state) const;
  void memberTicked(QTableWidgetItem* item);
  void reloadAll();

  QGroupBox* m_group;
  QLineEdit* m_date;
  QLabel* m_hints[2];
  QProgressBar* m_progress;
  QTableWidget* m_members;
  QTableWidget* m_history;
  QPushButton* m_results;
  QPushButton* m_send;
  QPushButton* m_cancel;
  QPushButton* m_receipt;
  QPushButton* m_close;
  TFormSLCashBankShow* m_viewer;
  bool m_loading = false;
};
