#pragma once

#include "organiser/front/front_entries.h"
#include "organiser/front/front_filters.h"
#include "office/callbacks/record_callbacks.h"
#include "placement/search/seek_routines.h"
#include "foundation/screens/data_screen.h"

#include <QList>
#include <QString>

class QAction;
class QButtonGroup;
class QCheckBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class SmsHandover;
class TxEdit;

// TFormSLFront (" 상담관리"): the consultation log of the front desk over
// SLFRONT.DBF, on the shared data-screen frame: a grid of the entries over
// the entry panel and its memo. The program creates it at start and shows
// it without waiting; it stays on top.
//
// Commands: "신규[F2]", "수정[F3]" (or a double click), "삭제[F4]" (after
// "확실히 삭제하겠습니까 ?"), "검색[F5]" (TFormSLFrontSeek), "정렬[F6]"
// (TFormSLFrontSort), "보고서[F9]" (TSLPrt3F, "상담관리대장"), "다중선택[F11]"
// (TFormSLFrontScope), "환경설정" (TFormSLFrontSet), "저장[F12]" and
// "취소/닫기[Esc]" (cancels an edit, closes while browsing); the five view
// buttons "전체자료", "상담진행 자료만", "상담완료 자료만", "동일한 고객번호"
// and "동일한 전화번호" (exactly one pressed); the clock button. The grid's
// pop-up menu jumps to the customer (OnJump with kind "M"), sends SMS to
// one or all shown entries (through the host's hand-over; disabled
// without one), bulk-deletes by day, prints the receipt (TSLPrt3L),
// exports and imports the spreadsheet and sets the grid's font and layout.
// Rights (xCanAdd, xCanChange, xCanDelete, xCanPrint) are applied on
// every return to browse mode.
//
// Every 3000 ms while browsing the clock shows the time and, unless it was
// stopped, a changed row count of the table (deleted rows included) moves
// the grid to the last row: entries other PCs add show up, deletions do
// not move the grid.
//
// Settings: "SORT", "FRONT77" and "Name" of SLSTRING.INI section
// "SLFrontx2"; "RFORM" and "WIDTH" of SLFRONT.INI (front_settings.h). A
// close stores them, with the grid layout and position ("SLFrontx2").
// Failures of the engine end the command with their message. User-interface
// thread only.
class TFormSLFront : public DataScreen {
  Q_OBJECT

 public:
  explicit TFormSLFront(QWidget* parent = nullptr);
  ~TFormSLFront() override;

  // The log both programs create at start, owned by owner, sending its SMS
  // through sms (not owned; nullptr: the SMS items stay disabled).
  static TFormSLFront* create(QWidget* owner, SmsHandover* sms);

  // --- Set by the host ---------------------------------------------------------
  SeekRoutine OnPickCustomer = nullptr;
  JumpToRecordCallback OnJump;
  void setSmsHandover(SmsHandover* handover);
  // The caller a later new entry starts from (callmark).
  void SetCallerInfo(const QString& customerNo, const QString& name, const QString& number);

  // --- Commands ----------------------------------------------------------------
  void ShowView(FrontView view);
  void ShowSameCustomer();
  void ShowSamePhone();
  void ChooseFilter();     // F11
  void EditSettings();
  void ToggleClock();
  void CheckForNewRows();  // the timer's tick
  void PickCustomer();
  void JumpToCustomer();
  void SendSmsToOne();
  void SendSmsToAll();
  void DeleteDays();
  void PrintReceipt();
  void ExportToExcel();
  void ImportFromExcel();

  // --- State and parts ---------------------------------------------------------
  const QString& viewFilter() const { return m_viewFilter; }
  qint64 viewCount() const { return m_viewCount; }
  qint64 rememberedRows() const { return m_rows; }
  bool clockRunning() const { return m_clockRunning; }
  QPushButton* viewButton(int index) const;  // 0 all ... 4 same number
  QPushButton* clockButton() const { return m_clock; }
  QMenu* popupMenu() const { return m_popup; }
  QAction* popupAction(int index) const { return m_actions.value(index); }
  TxEdit* dateEdit() const { return m_date; }
  TxEdit* timeEdit() const { return m_time; }
  TxEdit* counsellorEdit() const { return m_counsellor; }
  TxEdit* customerEdit() const { return m_customer; }
  TxEdit* customerNoEdit() const { return m_customerNo; }
  TxEdit* phoneEdit() const { return m_phone; }
  TxEdit* mobileEdit() const { return m_mobile; }
  TxEdit* subjectEdit() const { return m_subject; }
  TxEdit* doneDateEdit() const { return m_doneDate; }
  TxEdit* doneTimeEdit() const { return m_doneTime; }
  TxEdit* handlerEdit() const { return m_handler; }
  TxEdit* furtherEdit(int index) const { return m_further.value(index); }
  QCheckBox* doneBox() const { return m_done; }
  QPlainTextEdit* memoEdit() const { return m_memo; }
  QPushButton* customerLabel() const { return m_customerLabel; }

 protected:
  void openTables() override;
  void closeTables() override;
  void loadRecord() override;
  void prepareNew() override;
  void prepareModify() override;
  bool saveRecord(ScreenMode mode) override;
  void findRecord() override;
  void chooseOrder() override;
  void printRecords() override;
  void modeChanged(ScreenMode mode) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildPanel();
  void buildCommands();
  void buildPopup();
  QPushButton* aidButton(const QString& caption, const std::function<void()>& aid);
  FrontEntry panelEntry() const;
  void showEntry(const FrontEntry& entry);
  void applyFilter(const QString& filter);
  void backToAll(qint64 recNo, const QString& message);
  void pressView(int index);
  void readReportSettings();
  void pickDate(TxEdit* edit);
  void pickList(TxEdit* edit, const QString& code);
  void pickHandler();
  void stampHandling();
  void applyRights();
  bool enterAid(QObject* watched);

  SmsHandover* m_sms = nullptr;
  FrontCaller m_caller;
  QString m_counsellorName;
  QString m_viewFilter;
  qint64 m_viewCount = 0;
  qint64 m_rows = 0;
  QString m_reportForm = QStringLiteral("1");
  QString m_clockPrefix;
  bool m_clockRunning = true;
  int m_width = 1022;

  TxEdit* m_date;
  TxEdit* m_time;
  TxEdit* m_counsellor;
  TxEdit* m_customer;
  TxEdit* m_customerNo;
  TxEdit* m_phone;
  TxEdit* m_mobile;
  TxEdit* m_subject;
  TxEdit* m_doneDate;
  TxEdit* m_doneTime;
  TxEdit* m_handler;
  QList<TxEdit*> m_further;
  QCheckBox* m_done;
  QPlainTextEdit* m_memo;
  QPushButton* m_customerLabel = nullptr;
  QList<QPushButton*> m_extra;  // the commands beside the frame's
  QPushButton* m_filter = nullptr;
  QPushButton* m_settings = nullptr;
  QPushButton* m_cancelClose = nullptr;
  QButtonGroup* m_views;
  QPushButton* m_clock;
  QTimer* m_timer;
  QMenu* m_popup = nullptr;
  QList<QAction*> m_actions;
};
