#pragma once

#include "messaging/sms/recipient_table.h"
#include "messaging/sms/sender/sms_kept_texts.h"
#include "messaging/sms/sender/sms_provider_link.h"
#include "messaging/sms/sender/sms_send_command.h"

#include <QMap>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QListView;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class RecipientListModel;
class SmsMessagePane;
class TxEdit;
struct ExcelRow;
struct TxSMS;

// The SMS sender screen, one class for every provider: the provider's link
// (sms_provider_link.h) gives its profile (captions, the parts it has, the
// counter's limit, the keys of its kept texts) and carries out what is the
// provider's own. Created once at program start per provider screen (the
// screen of providers 1 and 2 serves both), it lives for the whole run, is
// shown non-modally, stays on top, and is filled again by every request.
//
// The screen holds a title line, the reservation and the balance, the
// recipient list (a view over its RecipientTable), the message pane with
// its byte counter, "PACK" and picture keys, the right pane for a second
// person, the symbol pad, the phrase book, the spreadsheet list and the
// provider commands.
//
// Showing: the link's own first step, colour, the kept check boxes, date
// and time now, the provider commands disabled until a login (made
// without a success message) succeeds, the balance, then the kept message
// and title when "keep" is ticked and the pane is blank. Closing stores
// the kept texts.
//
// Messages go through the program's boxes (xShowMsg, xAsk) and are all
// suppressed while the screen is quiet: for the length of a send-at-once
// (from its filling to the end of its send). For the length of a request
// a background task sends (TxSMS::UnattendedReport), the screen comes up
// without taking the keyboard, every question is answered yes unasked and
// every message goes to the request's report. A command that fails shows
// the failure and ends. User-interface thread only.
class SmsSenderScreen : public QWidget, private SmsSendHost {
  Q_OBJECT

 public:
  explicit SmsSenderScreen(std::unique_ptr<SmsProviderLink> link, QWidget* parent = nullptr);
  ~SmsSenderScreen() override;

  SmsProviderLink& link() const { return *m_link; }
  const SmsScreenProfile& profile() const { return m_profile; }

  // --- Requests ------------------------------------------------------------

  // Fills the screen from request for providerNo, shows it (unattended:
  // without the keyboard) and, with request.SendNow, sends at once
  // (quietly). defaultSender stands in for a blank request.Sender. Mode
  // "N" empties the recipient; "P" gives one
  // recipient (or the personal list of three where the profile has it, and
  // the right pane for a second person); "A" builds the group list from
  // request.DataSet with a progress window; any other mode leaves the list
  // empty. True when the screen was shown (with SendNow: and the send
  // succeeded). Throws the engine's Failure while the group list is read.
  bool Fill(const TxSMS& request, const QString& defaultSender, const QString& providerNo);
  // Brings the screen to the front as it stands.
  void ShowAgain();
  // Puts the office's sender number (the settings' default; empty for none)
  // into a blank sender box: a screen opened without a request starts with
  // it, as a request without a sender of its own does.
  void offerDefaultSender(const QString& defaultSender);

  const RecipientTable& Recipients() const;
  bool TwoPane() const { return m_twoPane; }
  QString ProviderNo() const { return m_providerNo; }
  bool Quiet() const { return m_quiet; }

  // --- Commands, as their buttons run them ------------------------------------

  // "전송": the send command (sms_send_command.h). True when everything
  // that was to go out went out.
  bool Send();
  // The send command with every message suppressed; the provider's
  // questions are still asked.
  bool SendAtOnce();
  // "로 그 인": a login that says so when it succeeds.
  bool Login();
  // "잔액조회": reads the balance and shows the link's report of it.
  void ShowBalance();
  // A page command of the link (Payment, Result, Manage, System, Home).
  void RunCommand(SmsCommand command);
  // "취소": empties the left message and the recipient field.
  void ClearMessage();
  // "문장가져오기" / "문장저장하기" (right: the right pane's keys).
  void LoadPhrase(bool right = false);
  void KeepPhrase(bool right = false);
  // A symbol key: the left pane's trimmed text + symbol.
  void AppendSymbol(const QString& symbol);
  // "PACK": rewraps a pane at 16 bytes.
  void Pack(bool right = false);
  // "사진첨부": asks for a picture; a cancelled choice takes it away.
  void ChoosePicture();
  // Attaches the picture at path (empty: none).
  void AttachPicture(const QString& path);
  // "엑셀불러오기": the spreadsheet list window; its rows become the list.
  void LoadSpreadsheet();
  void TakeSpreadsheetRows(const QList<ExcelRow>& rows);
  // F4 in the list: excludes or re-admits the selected recipient.
  void ToggleExclusion();

  // --- Parts, for the provider screens' own needs and for tests --------------

  SmsMessagePane* messagePane(bool right = false) const { return right ? m_messageRight : m_message; }
  QLabel* counterLabel(bool right = false) const { return right ? m_counterRight : m_counter; }
  TxEdit* toEdit(bool right = false) const { return right ? m_toRight : m_to; }
  TxEdit* fromEdit(bool right = false) const { return right ? m_fromRight : m_from; }
  TxEdit* titleEdit() const { return m_title; }
  TxEdit* dateEdit() const { return m_date; }
  TxEdit* timeEdit() const { return m_time; }
  QListView* recipientList() const { return m_list; }
  QRadioButton* kindButton(SmsKind kind) const { return kind == SmsKind::Sms ? m_sms : m_mms; }
  QRadioButton* reservedButton() const { return m_reserved; }
  QCheckBox* closeAfterSendBox() const { return m_closeAfterSend; }
  QCheckBox* keepMessageBox() const { return m_keepMessage; }
  QCheckBox* skipRepeatsBox() const { return m_skipRepeats; }
  QPushButton* pictureKey() const { return m_pictureKey; }
  QGroupBox* accountBox() const { return m_accountBox; }
  QLabel* balanceLabel(int which) const;  // 0 cost, 1 price, 2 count
  // The button of a command; nullptr when the profile has none.
  QPushButton* commandButton(SmsCommand command) const { return m_commands.value(command); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // SmsSendHost
  void tell(const QString& text) override;
  bool ask(const QString& question) override;
  bool quiet() const override { return m_quiet; }
  void focusTitle() override;
  void selectReserved() override;
  void showBalance(const SmsBalance& balance) override;
  std::unique_ptr<SmsProgress> startProgress(const QString& title, int maximum) override;
  void refreshBalance() override;
  void closeScreen() override;

  void buildParts();
  QWidget* buildLeftColumn();
  QWidget* buildMessageColumn();
  QWidget* buildRightPane();
  // A message pane, its counter and its "PACK" key in the first two rows
  // of layout.
  void buildPane(QWidget* box, QGridLayout* layout, bool right);
  QWidget* buildCommandBar();
  QPushButton* addCommand(SmsCommand command, const QString& caption, const QString& hint);

  void showUnattended();
  void prepareShowing();
  void storeKeptTexts();
  bool login(bool announce);
  void setGatedCommands(bool enabled);
  void updateCounter(bool right);
  void fillRecipients(const TxSMS& request);
  void setTwoPane(bool on);
  // Shows the picture at path (empty: none) and keeps it for the sends;
  // false, and nothing changed, when it cannot be read (the user is told).
  bool setPicture(const QString& path);
  bool skipRepeats() const;
  SmsSendForm currentForm() const;
  bool runSend();
  // Runs a command inside the screen's boundary: a Failure is shown
  // (unless quiet) and ends it. Returns whether it ran through.
  bool guarded(const std::function<void()>& command);

  std::unique_ptr<SmsProviderLink> m_link;
  SmsScreenProfile m_profile;
  SmsKeptTextStore m_kept;
  RecipientListModel* m_model;

  bool m_quiet = false;
  bool m_twoPane = false;
  bool m_keepFrom = false;       // a group request's sender is neither restored nor kept
  bool m_keepFromRight = false;  // likewise the right pane's sender of a two-person request
  bool m_sending = false;
  bool m_placed = false;         // centred on the screen at the first showing
  bool m_groupShown = false;     // the last request was a group
  QString m_providerNo;
  QString m_picture;
  SmsMessageOfKey m_onMessage;
  std::function<void(const QString&)> m_unattendedReport;  // set while a background task's request runs

  QGroupBox* m_titleBox = nullptr;
  TxEdit* m_title = nullptr;
  QGroupBox* m_accountBox = nullptr;
  QRadioButton* m_immediate = nullptr;
  QRadioButton* m_reserved = nullptr;
  TxEdit* m_date = nullptr;
  TxEdit* m_time = nullptr;
  QLabel* m_cost = nullptr;
  QLabel* m_price = nullptr;
  QLabel* m_count = nullptr;
  QCheckBox* m_closeAfterSend = nullptr;
  QCheckBox* m_keepMessage = nullptr;
  QCheckBox* m_skipRepeats = nullptr;
  QStackedWidget* m_pages = nullptr;
  QListView* m_list = nullptr;
  QLabel* m_image = nullptr;
  SmsMessagePane* m_message = nullptr;
  QLabel* m_counter = nullptr;
  QPushButton* m_pictureKey = nullptr;
  TxEdit* m_to = nullptr;
  TxEdit* m_from = nullptr;
  QRadioButton* m_sms = nullptr;
  QRadioButton* m_mms = nullptr;
  QPushButton* m_send = nullptr;
  QWidget* m_rightPane = nullptr;
  SmsMessagePane* m_messageRight = nullptr;
  QLabel* m_counterRight = nullptr;
  TxEdit* m_toRight = nullptr;
  TxEdit* m_fromRight = nullptr;
  QMap<SmsCommand, QPushButton*> m_commands;
};
