#pragma once

#include "foundation/screens/data_screen.h"
#include "placement/seekers/seeker_commands.h"
#include "placement/seekers/seeker_services.h"
#include "placement/seekers/seeker_settings.h"
#include "placement/views/editor_windows.h"

#include <QHash>
#include <QPointer>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class TxEdit;

// TFormIKSupMain (" 구직 원장관리"): one job seeker of ILM.DBF at a time, on
// the data-screen frame (whose grid stays hidden: the navigator and Page
// Up / Page Down move), with the photo, the memo, and the seeker's
// consultation history and placements in two grids below the record. It
// lives for the whole run and is shown without waiting.
//
// The record's life is the ledger's (records/): new proposes the next code,
// save asks before renumbering a code another PC took meanwhile, delete
// removes the photo files and the dependants and keeps the placements. New,
// modify and delete need the add, change and delete rights. While a new
// seeker is typed, Enter in the name or a telephone edit warns of a seeker
// already holding it (TFormIKSupDupe). The command buttons follow the mode
// and the rights (seeker_commands.h); those whose screen is not in the
// program stay disabled.
//
// Other screens bring it to a seeker by GoToSeeker right after showing it.
// User-interface thread only.
class TFormIKSupMain : public DataScreen, public JumpableScreen {
  Q_OBJECT

 public:
  static inline const QString kDeleteQuestion =
      QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 개인신상과 관련된 모든 자료가 삭제됩니다");
  static inline const QString kCancelQuestion =
      QStringLiteral("확실히 저장을 취소하시겠습니까 ?\r\r\"예\"를 선택하면 저장이 취소됩니다");
  static inline const QString kClearPhotoQuestion = QStringLiteral("확실히 사진을 지우겠습니까 ?\r\r");

  explicit TFormIKSupMain(QWidget* owner = nullptr);
  ~TFormIKSupMain() override;

  // Saves a pending input first (with its duplicate question; refused, the
  // jump stops), goes to the seeker of code (as stored; stays when there is
  // none) and colours the first telephone edit whose digits are phone's.
  // callerNote is kept for the caller.
  void GoToSeeker(QWidget* caller, const QString& phone, const QString& code, const QString& callerNote);
  bool JumpOpened() const override { return m_jumpOpened; }
  QString CallerNote() const { return m_callerNote; }
  // A new seeker for a call: a pending entry is saved first (refused, the
  // new entry is not started), then the caller's number goes, formatted,
  // into the mobile edit when it begins with "01", else the telephone
  // edit, and callKey is kept as the caller note (the save links the call).
  void NewRecordFromCall(const QString& number, const QString& callKey);

  void setServices(const SeekerScreenServices& services) { m_services = services; }

  // Re-reads iKSup.INI: labels, input languages, memo and picture options,
  // the transport list.
  void ApplySettings();

  // "취소[Esc]" (its button, Esc while editing): asks, and on Yes leaves the
  // input or modification unsaved.
  void cancelInput();

  // The commands of the buttons above the record and the photo.
  void runCommand(SeekerCommand command);
  bool commandEnabled(SeekerCommand command) const;

  TxEdit* edit(const QString& field) const { return m_edits.value(field); }
  QComboBox* transport() const { return m_transport; }
  QPlainTextEdit* memo() const { return m_memo; }
  QLabel* photo() const { return m_photo; }
  QTableView* historyGrid() const { return m_historyGrid; }
  QTableView* placementGrid() const { return m_placementGrid; }
  dbf::Table& historyDataSet() { return m_history; }
  dbf::Table& placementDataSet() { return m_placements; }

 protected:
  void openTables() override;
  void closeTables() override;
  void loadRecord() override;
  void prepareNew() override;
  void prepareModify() override;
  bool saveRecord(ScreenMode mode) override;
  void deleteRecord() override;
  void findRecord() override;
  void chooseOrder() override;
  void showAll() override;
  void printRecords() override;
  void modeChanged(ScreenMode mode) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Layout (seeker_screen_layout.cpp).
  void buildLayout();
  QWidget* buildCommandBar();
  QWidget* buildFields();
  QWidget* buildSide();
  QWidget* buildGrids();

  // The record (seeker_screen.cpp).
  static bool keepingInput(const std::function<void()>& work);
  void showOwnerRows(const QString& code);
  void showPhoto(const QString& code);
  void showAttachmentCaptions(const QString& code);
  void paintEdits(bool editing);
  void clearFields();
  void checkDuplicates(QObject* watched);
  void offerDuplicates(const QString& text);
  void fieldLeft(QObject* watched);
  bool enterPressed(QObject* watched);
  void openPicker(const QString& field);
  void lookUpAddress(bool byPostcode);
  void updateCommands();
  void goToMemo();

  // The commands (seeker_screen_commands.cpp).
  void uploadPhoto();
  void clearPhoto();
  void historyCommand(int command);
  void placementCommand(int command);
  bool commandAvailable(SeekerCommand command) const;

  dbf::Table m_history;     // ILH.DBF, the seeker's rows
  dbf::Table m_placements;  // ILS.DBF, the placements naming the seeker
  dbf::Table m_audit;       // SLEVENT.DBF
  dbf::Table m_documents;   // SLDOC.DBF, only to learn whether the seeker has documents
  SeekerSettings m_settings;
  SeekerScreenServices m_services;
  bool m_jumpOpened = false;
  QPointer<QWidget> m_caller;
  QString m_callerNote;

  QHash<QString, TxEdit*> m_edits;
  QHash<QString, QLabel*> m_labels;
  // The picker a starred caption opens: a lookup table's number, -1 the
  // calendar, -2 the sex choice.
  QHash<QString, int> m_pickers;
  QHash<SeekerCommand, QAbstractButton*> m_commands;
  QComboBox* m_transport = nullptr;
  QCheckBox* m_mailing = nullptr;
  QCheckBox* m_sms = nullptr;
  QPlainTextEdit* m_memo = nullptr;
  QLabel* m_photo = nullptr;
  QLabel* m_orderCaption = nullptr;  // "정렬순서", or "LastNo" while a new code is proposed
  QLabel* m_orderLabel = nullptr;
  QGroupBox* m_jobGroup = nullptr;
  dbf::TableModel* m_historyModel = nullptr;
  dbf::TableModel* m_placementModel = nullptr;
  QTableView* m_historyGrid = nullptr;
  QTableView* m_placementGrid = nullptr;
};

// The factory both programs call (placeon's and callmark's registries).
QWidget* createSeekerScreen(QWidget* owner);
